#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>

#include <unistd.h>

#include "engine/core/SafeFile.h"

namespace engine {
namespace {

// A message is written this many times, then only counted: an error repeated every physics step would
// otherwise fill the disk (fifty lines a second) and bury everything else.
constexpr std::uint64_t kWrittenRepeats = 3;
// How many different messages are counted at once; past it the counts are written out and started afresh.
constexpr std::size_t kTrackedMessages = 256;

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Repeats {
  std::uint64_t count = 0;
  std::uint64_t reported = 0;  ///< the count last written
};

struct LogState {
  std::FILE* file = nullptr;
  bool quiet = false;
  size_t capture_max = 0;
  std::deque<std::string> captured_lines;
  std::string captured;
  std::unordered_map<std::string, Repeats, TransparentHash, std::equal_to<>> repeats;
  std::string line;  // reused, so a counted repeat allocates nothing
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

void Emit(LogState& s, std::string_view line) {
  if (!s.quiet) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (s.file) {
    std::fprintf(s.file, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(s.file);
  }
  if (s.capture_max > 0) {
    s.captured_lines.emplace_back(line);
    while (s.captured_lines.size() > s.capture_max) s.captured_lines.pop_front();
    s.captured.clear();
    for (const auto& l : s.captured_lines) {
      s.captured += l;
      s.captured += '\n';
    }
  }
}

void EmitCount(LogState& s, const std::string& line, Repeats& r, const char* when) {
  Emit(s, line + " [" + std::to_string(r.count) + " times " + when + "]");
  r.reported = r.count;
}

bool IsPowerOfTen(std::uint64_t n) {
  while (n >= 10 && n % 10 == 0) n /= 10;
  return n == 1;
}

// Writes the count of every message that was repeated past what was written, and forgets them all.
void EmitTotals(LogState& s) {
  for (auto& [line, r] : s.repeats) {
    if (r.count > kWrittenRepeats && r.count != r.reported) EmitCount(s, line, r, "in all");
  }
  s.repeats.clear();
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  s.line.assign(Prefix(level));
  s.line.append(message);
  auto it = s.repeats.find(std::string_view(s.line));
  if (it == s.repeats.end()) {
    if (s.repeats.size() >= kTrackedMessages) EmitTotals(s);
    it = s.repeats.emplace(s.line, Repeats{}).first;
  }
  Repeats& r = it->second;
  ++r.count;
  if (r.count <= kWrittenRepeats) {
    Emit(s, it->first);
    r.reported = r.count;
  } else if (IsPowerOfTen(r.count)) {
    EmitCount(s, it->first, r, "so far");
  }
}

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  // Made new under a temporary name and renamed into place, like the saved game: whatever is under the
  // log's name (a link, a FIFO) is moved, never written through or waited on.
  const std::string temp = path + ".new";
  std::string error;
  const int fd = CreateNewFile(temp, error);
  if (fd < 0) {
    Error("cannot open the log file " + path + ": " + error);
    return false;
  }
  // The last run's log is kept beside the new one, so a crash can still be read about after a restart.
  const std::string previous = path + ".1";
  std::string kept_error;
  if (EntryExists(path) && ::rename(path.c_str(), previous.c_str()) != 0) {
    kept_error = "cannot keep the last run's log as " + previous + ": " + std::strerror(errno);
  }
  std::FILE* f = nullptr;
  if (::rename(temp.c_str(), path.c_str()) != 0 || !(f = ::fdopen(fd, "w"))) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    Error("cannot open the log file " + path + ": " + std::strerror(err));
    return false;
  }
  State().file = f;
  if (!kept_error.empty()) Warning(kept_error);
  return true;
}

void Log::CloseFile() {
  LogState& s = State();
  EmitTotals(s);
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

void Log::SetCapture(size_t max_lines) {
  LogState& s = State();
  s.capture_max = max_lines;
  if (max_lines == 0) ClearCaptured();
}

const std::string& Log::Captured() { return State().captured; }

void Log::ClearCaptured() {
  LogState& s = State();
  EmitTotals(s);
  s.captured_lines.clear();
  s.captured.clear();
}

}  // namespace engine
