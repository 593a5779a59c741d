#pragma once
/// Debug log: every line goes to stderr and, once a file is opened, to the log file in the
/// per-application writable folder. Messages are plain text; no caller text is ever used as a format.
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  /// Writes one line at the given level.
  static void Write(LogLevel level, std::string_view message);
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  /// Starts copying lines into the file at path (truncated). Returns false, and logs why, when it cannot.
  static bool OpenFile(const std::string& path);
  static void CloseFile();

  /// Silences stderr (the file still gets every line); tests use it to keep their output readable.
  static void SetQuiet(bool quiet);

  /// Keeps the last lines in memory so tests can read what was logged. 0 turns capture off.
  static void SetCapture(size_t max_lines);
  static const std::string& Captured();
  static void ClearCaptured();
};

}  // namespace engine
