#include "platform/sdk/json_lines_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/sdk/secrets.h"

namespace platform::sdk {

bool JsonLinesFile::Append(const std::string& kind, const std::string& name, const nlohmann::ordered_json& params) {
  nlohmann::ordered_json line = {
      {"time", Clock::Now().ToString()},
      {"kind", kind},
      {"name", Secrets::Redact(name)},
      {"params", Secrets::RedactJson(params.is_null() ? nlohmann::ordered_json::object() : params)}};
  // Invalid UTF-8 from a caller is replaced rather than failing the whole line.
  _unwritten.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  _lines.push_back(line);
  const bool written = Flush();
  Written.Emit(_lines.back());
  return written;
}

bool JsonLinesFile::Flush() {
  if (_file.empty()) {
    if (!_warnedNoFile) Debug::LogWarning("sdk: no user data folder given; events are kept in memory only");
    _warnedNoFile = true;
    _unwritten.clear();
    return true;
  }
  std::error_code ec;
  if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
  std::ofstream out(_file, std::ios::out | std::ios::app | std::ios::binary);
  std::size_t done = 0;
  if (out) {
    for (; done < _unwritten.size(); ++done) {
      out << _unwritten[done] << '\n';
      out.flush();
      if (!out) break;
    }
  }
  const int err = errno;
  _unwritten.erase(_unwritten.begin(), _unwritten.begin() + static_cast<std::ptrdiff_t>(done));
  if (_unwritten.empty()) {
    _failing = false;
    return true;
  }
  if (!_failing)
    Debug::LogError("sdk: cannot append to " + _file.string() + " (" + std::strerror(err) + "); " +
                    std::to_string(_unwritten.size()) + " line(s) kept for the next write");
  _failing = true;
  return false;
}

}  // namespace platform::sdk
