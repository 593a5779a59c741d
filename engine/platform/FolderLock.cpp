#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

struct LockState {
  int fd = -1;
  std::string dir;
};

LockState& State() {
  static LockState s;
  return s;
}

}  // namespace

LockStatus FolderLock::Acquire(const std::string& dir, std::string& reason) {
  LockState& s = State();
  if (s.fd >= 0 && s.dir == dir) return LockStatus::Held;
  Release();
#ifdef _WIN32
  reason = "folder locks are not made on this system";
  return LockStatus::Unsupported;
#else
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot open the folder " + dir + " to lock it: " + std::strerror(errno);
    return LockStatus::Unsupported;
  }
  // flock, not fcntl: its lock belongs to this open folder, so nothing else in the process (a library
  // opening and closing a file of the folder) can drop it by accident.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    ::close(fd);
    if (err == EWOULDBLOCK) return LockStatus::Busy;
    reason = "cannot lock the folder " + dir + ": " + std::strerror(err);
    return LockStatus::Unsupported;
  }
  s.fd = fd;
  s.dir = dir;
  return LockStatus::Held;
#endif
}

void FolderLock::Release() {
  LockState& s = State();
#ifndef _WIN32
  if (s.fd >= 0) ::close(s.fd);
#endif
  s.fd = -1;
  s.dir.clear();
}

}  // namespace engine
