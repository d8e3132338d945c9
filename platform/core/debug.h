// The debug log: short diagnostic lines to standard error, and to any listener (tests capture expected errors
// with LogCapture instead of printing them; the headless driver turns errors into event lines).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  using Listener = std::function<void(const LogEntry&)>;
  // Adds a listener; returns its id for RemoveListener. Listeners run on the calling thread.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // When false, nothing goes to standard error (listeners still hear everything). Default true.
  static void SetEcho(bool echo);
};

// Collects every log line written while it lives and keeps them off standard error.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return _entries; }
  // Number of lines at `level` whose text contains `fragment`.
  int Count(LogLevel level, std::string_view fragment = {}) const;
  int Errors(std::string_view fragment = {}) const { return Count(LogLevel::Error, fragment); }
  int Warnings(std::string_view fragment = {}) const { return Count(LogLevel::Warning, fragment); }
  void Clear() { _entries.clear(); }

 private:
  std::vector<LogEntry> _entries;
  int _listener;
  bool _echoWas;
};

}  // namespace platform
