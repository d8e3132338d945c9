/*
 * Writes log lines to a file that rotates by size, and routes debug entries there while a
 * QuietConsole lives. Each entry reaches Take through the Debug listener, is stamped and appended
 * to the file, and may then be echoed to the error stream.
 */
#include "platform/core/log_file.h"

#include <cstdio>
#include <ostream>
#include <system_error>

#include "platform/core/clock.h"

namespace platform {

namespace fs = std::filesystem;

LogFile::LogFile(fs::path file, std::uintmax_t maxBytes, int keep)
    : _file(std::move(file)), _maxBytes(maxBytes), _keep(keep < 1 ? 1 : keep) {}

bool LogFile::Open(std::string& error) {
  std::error_code ec;
  _size = fs::exists(_file, ec) ? fs::file_size(_file, ec) : 0;
  // A failed size query returns a huge value, which would force a rotation at the first line.
  if (ec) _size = 0;
  _out.open(_file, std::ios::app | std::ios::binary);
  if (!_out) {
    error = "cannot write the log file " + _file.string();
    return false;
  }
  return true;
}

void LogFile::Rotate() {
  _out.close();
  std::error_code ec;
  auto old = [this](int n) { return fs::path(_file.string() + "." + std::to_string(n)); };
  // Oldest first, so that no rename lands on a file still needed. With keep = 3: .3 is removed, .2
  // becomes .3, .1 becomes .2, then the current file becomes .1.
  fs::remove(old(_keep), ec);
  for (int n = _keep - 1; n >= 1; --n)
    if (fs::exists(old(n), ec)) fs::rename(old(n), old(n + 1), ec);
  fs::rename(_file, old(1), ec);
  _out.open(_file, std::ios::trunc | std::ios::binary);
  _size = 0;
}

void LogFile::Append(std::string_view line) {
  if (!_out.is_open()) return;
  // With a limit of 100 and 90 bytes written, a 10-character line needs 11 and rotates. A line
  // longer than the limit still goes whole into an empty file.
  if (_size > 0 && _size + line.size() + 1 > _maxBytes) Rotate();
  // Rotate reopens the file, and that can fail.
  if (!_out.is_open()) return;
  _out << line << '\n';
  _out.flush();
  _size += line.size() + 1;
}

QuietConsole::QuietConsole(LogFile& file, std::ostream& err, bool verbose) : _file(file), _err(err), _verbose(verbose) {
  Debug::SetEcho(false);
  _listener = Debug::AddListener([this](const LogEntry& entry) { Take(entry); });
}

QuietConsole::~QuietConsole() {
  Debug::RemoveListener(_listener);
  Debug::SetEcho(true);
}

void QuietConsole::Take(const LogEntry& entry) {
  const char* prefix = entry.level == LogLevel::Error ? "error: " : entry.level == LogLevel::Warning ? "warning: " : "";
  std::lock_guard lock(_mutex);
  // Composed in a kept buffer: a log line allocates nothing once the buffer has grown.
  const DateTime now = Clock::Now();
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d ", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  _line.assign(time);
  _line += prefix;
  _line += entry.text;
  _file.Append(_line);
  bool print = _verbose;
  // insert reports false for a text seen before, which is what silences repeats.
  if (!print && entry.level != LogLevel::Info) print = _printed.insert(entry.text).second;
  if (print) _err << prefix << entry.text << std::endl;
}

}  // namespace platform
