/*
 * Writes, reads and moves files through POSIX calls, reporting failure by the return value and an
 * error text. A replace fills a newly created temporary file and renames it over the target only
 * when its content is complete. A read checks the file type by name and again on the open
 * descriptor, and limits the size before it allocates. Where an error text needs errno, it is
 * copied first, because the close, unlink or string work that follows may change it.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Why(int err) { return std::strerror(err); }

// "save.dat" gives ".", "/save.dat" gives "/" and "a/b/save.dat" gives "a/b".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// write may take fewer bytes than asked: if 6 of 10 go out, the next call sends 4 from offset 6.
// EINTR means a signal came before anything was written, so the call is repeated. On false, errno
// still holds the reason for the caller.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure only warns, since the rename has already taken effect.
  if (fd < 0 || ::fsync(fd) != 0) {
    const int err = errno;
    Log::Warning("cannot flush the folder " + folder + " to disk: " + Why(err) +
                 "; the new file is in place but may not survive a power cut");
  }
  if (fd >= 0) ::close(fd);
}

}  // namespace

int CreateNewFile(const std::string& path, std::string& error) {
  // O_EXCL with O_NOFOLLOW: whatever is under that name (a leftover of an interrupted write, or anything
  // planted there) is removed and never written through.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  // The process's umask takes its bits away from 0666.
  int fd = ::open(path.c_str(), kFlags, 0666);
  if (fd < 0 && errno == EEXIST) {
    // unlink removes a link itself and not its target; a folder under this name makes it fail,
    // which is reported.
    if (::unlink(path.c_str()) != 0) {
      const int err = errno;
      error = "cannot remove the old file " + path + ": " + Why(err);
      return -1;
    }
    // Tried once more only: if the name has been taken again since the unlink, O_EXCL fails and
    // the caller gets the error.
    fd = ::open(path.c_str(), kFlags, 0666);
  }
  if (fd < 0) {
    const int err = errno;
    error = "cannot create " + path + ": " + Why(err);
  }
  return fd;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, bool sync, std::string& error) {
  // Placed beside path because rename cannot cross file systems.
  const std::string temp = path + ".tmp";
  const int fd = CreateNewFile(temp, error);
  if (fd < 0) return false;
  // Each failure keeps errno before anything else can change it, closes and removes the temporary file.
  auto abandon = [&](int err, const std::string& what, bool close_fd) {
    if (close_fd) ::close(fd);
    ::unlink(temp.c_str());
    error = what + ": " + Why(err);
    return false;
  };
  if (!WriteAll(fd, bytes)) {
    const int err = errno;
    return abandon(err, "cannot write " + temp, true);
  }
  // Flushed before the rename; otherwise a power cut could leave the new name on a file whose data
  // never reached the disk.
  if (sync && ::fsync(fd) != 0) {
    const int err = errno;
    return abandon(err, "cannot flush " + temp + " to disk", true);
  }
  // close can report a write error that was held back until now. The descriptor is not closed a
  // second time on failure, as its number may already belong to another open file.
  if (::close(fd) != 0) {
    const int err = errno;
    return abandon(err, "cannot write " + temp, false);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    return abandon(err, "cannot replace " + path, false);
  }
  if (sync) SyncFolder(FolderOf(path));
  return true;
}

namespace {

// Shared by the vector and string overloads. out is empty on every return except Ok, and an empty
// file is Ok with an empty out.
template <class Bytes>
ReadStatus ReadInto(const std::string& path, std::size_t max_bytes, Links links, Bytes& out, std::string& error) {
  out.clear();
  // Looked at before opening, so that opening never reaches a device or a FIFO; the descriptor's own
  // fstat below is what counts, since the name may change in between.
  struct stat named {};
  // stat follows links, so the S_ISLNK branch below can only be reached with Links::Refuse. With
  // Links::Follow, a link whose target is gone reads as Missing.
  const int looked = links == Links::Refuse ? ::lstat(path.c_str(), &named) : ::stat(path.c_str(), &named);
  if (looked != 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    const int err = errno;
    error = "cannot inspect " + path + ": " + Why(err);
    return ReadStatus::Failed;
  }
  if (S_ISLNK(named.st_mode)) {
    error = path + " is a symbolic link, which is not followed";
    return ReadStatus::Failed;
  }
  if (!S_ISREG(named.st_mode)) {
    error = path + " is not a regular file";
    return ReadStatus::Failed;
  }
  // O_NONBLOCK keeps open from waiting if the name has become a FIFO since the check, and
  // O_NOFOLLOW turns a link that appeared since then into ELOOP.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) return ReadStatus::Missing;
    error = err == ELOOP && links == Links::Refuse ? path + " is a symbolic link, which is not followed"
                                                   : "cannot open " + path + ": " + Why(err);
    return ReadStatus::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    error = "cannot inspect " + path + ": " + Why(err);
    ::close(fd);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
    ::close(fd);
    return ReadStatus::Failed;
  }
  // The sign is tested first so that a negative size is never cast to a huge unsigned one. A file
  // of exactly max_bytes is accepted.
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    error = path + " is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(max_bytes) +
            " such a file can be";
    ::close(fd);
    return ReadStatus::Failed;
  }
  // Sized from fstat, so a file that grows during the read is taken only up to this length and
  // max_bytes still holds.
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      error = "cannot read " + path + ": " + Why(err);
      ::close(fd);
      out.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) break;  // shrank while we read: keep what is there
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  ::close(fd);
  return ReadStatus::Ok;
}

}  // namespace

ReadStatus ReadRegularFile(const std::string& path, std::size_t max_bytes, Links links, std::vector<std::uint8_t>& out,
                           std::string& error) {
  return ReadInto(path, max_bytes, links, out, error);
}

ReadStatus ReadRegularFile(const std::string& path, std::size_t max_bytes, Links links, std::string& out,
                           std::string& error) {
  return ReadInto(path, max_bytes, links, out, error);
}

bool EntryExists(const std::string& path) {
  struct stat info {};
  // lstat does not follow a link, so one whose target is missing still counts as an entry.
  return ::lstat(path.c_str(), &info) == 0;
}

// Gives the file a second name with link and then drops the first with unlink, which together act
// as a rename that cannot replace anything. File systems or entries that do not allow this fall
// back to a check and a plain rename.
std::optional<std::string> MoveAsideUnique(const std::string& path, std::string_view suffix, std::string& error) {
  constexpr int kMaxAttempts = 10000;
  for (int n = 1; n <= kMaxAttempts; ++n) {
    // With the suffix ".bad" and "x.bad1" taken, the second round tries "x.bad2".
    const std::string target = path + std::string(suffix) + std::to_string(n);
    // link() fails when the target exists, so no earlier file can be replaced even by a race.
    if (::link(path.c_str(), target.c_str()) == 0) {
      // The content is already under the new name, so target is returned even if the old name
      // stays.
      if (::unlink(path.c_str()) != 0) {
        const int err = errno;
        Log::Warning("kept a copy of " + path + " as " + target + " but cannot remove the original: " +
                             Why(err));
      }
      return target;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) {
      error = path + " does not exist";
      return std::nullopt;
    }
    // No hard links here (a folder, or a file system without them): check, then rename.
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) continue;
    // ENOENT is the wanted answer, a free name; any other error leaves that unknown, so no rename
    // is tried.
    if (errno != ENOENT) {
      const int err = errno;
      error = "cannot inspect " + target + ": " + Why(err);
      return std::nullopt;
    }
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    const int err = errno;
    error = "cannot rename " + path + " to " + target + ": " + Why(err);
    return std::nullopt;
  }
  error = "every name from " + path + std::string(suffix) + "1 to " + std::to_string(kMaxAttempts) + " is taken";
  return std::nullopt;
}

}  // namespace engine
