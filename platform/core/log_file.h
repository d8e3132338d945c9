// The quiet console: in a normal run the debug log goes to a file in the player's data folder instead of the
// terminal. LogFile appends lines and rotates by size (puzzle.log -> puzzle.log.1 -> ... up to `keep` old files);
// QuietConsole hooks it to Debug: every line to the file, every line to `err` too when verbose, and otherwise
// only warnings and errors, each distinct text once per run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/debug.h"

namespace platform {

class LogFile {
 public:
  LogFile(std::filesystem::path file, std::uintmax_t maxBytes, int keep);
  // Opens for appending (creating the file); false with `error` naming the file when it cannot.
  bool Open(std::string& error);
  bool IsOpen() const { return _out.is_open(); }
  // Writes `line` and a newline; first rotates when the line would take a non-empty file past maxBytes.
  void Append(std::string_view line);
  const std::filesystem::path& Path() const { return _file; }

 private:
  void Rotate();

  std::filesystem::path _file;
  std::uintmax_t _maxBytes;
  int _keep;
  std::uintmax_t _size = 0;
  std::ofstream _out;
};

class QuietConsole {
 public:
  // Takes over the log: Debug's own echo is switched off while this lives. `file` may be closed (no file).
  QuietConsole(LogFile& file, std::ostream& err, bool verbose);
  ~QuietConsole();
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

 private:
  void Take(const LogEntry& entry);

  LogFile& _file;
  std::ostream& _err;
  bool _verbose;
  int _listener = 0;
  std::mutex _mutex;
  std::set<std::string, std::less<>> _printed;
  std::string _line;  // the file line being composed
};

}  // namespace platform
