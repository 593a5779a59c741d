#pragma once
/// Debug log: every line goes to stderr and, once a file is opened, to the log file in the
/// per-application writable folder. Messages are plain text; no caller text is ever used as a format.
/// The same line is written three times; further repeats are counted, the count written at 10, 100,
/// 1000... ("line [100 times so far]") and once more when the file is closed ("line [N times in all]");
/// the counts start afresh with each log file.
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

  /// Starts copying lines into a new file at path; the file there before (the last run's log) is kept as
  /// path + ".1". Nothing under the name is written through: a link or a FIFO there is moved aside like an
  /// old log. Returns false, and logs why, when it cannot.
  static bool OpenFile(const std::string& path);
  /// Writes the count of every line repeated past what was written, then closes the file.
  static void CloseFile();

  /// Silences stderr (the file still gets every line); tests use it to keep their output readable.
  static void SetQuiet(bool quiet);

  /// Keeps the last lines in memory so tests can read what was logged. 0 turns capture off.
  static void SetCapture(size_t max_lines);
  static const std::string& Captured();
  /// Forgets the captured lines, and the repeat counts (so a test sees its own lines in full).
  static void ClearCaptured();
};

}  // namespace engine
