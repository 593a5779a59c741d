#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {

struct LogState {
  std::FILE* file = nullptr;
  bool quiet = false;
  size_t capture_max = 0;
  std::deque<std::string> captured_lines;
  std::string captured;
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

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  const char* prefix = Prefix(level);
  if (!s.quiet) {
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
  }
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    std::fflush(s.file);
  }
  if (s.capture_max > 0) {
    s.captured_lines.emplace_back(std::string(prefix) + std::string(message));
    while (s.captured_lines.size() > s.capture_max) s.captured_lines.pop_front();
    s.captured.clear();
    for (const auto& line : s.captured_lines) {
      s.captured += line;
      s.captured += '\n';
    }
  }
}

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    Error("cannot open the log file " + path);
    return false;
  }
  State().file = f;
  return true;
}

void Log::CloseFile() {
  LogState& s = State();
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
  State().captured_lines.clear();
  State().captured.clear();
}

}  // namespace engine
