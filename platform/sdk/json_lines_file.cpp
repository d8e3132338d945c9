#include "platform/sdk/json_lines_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Appends `text` whole or not at all: a write the disk cut short is taken back, so no half line is left to merge
// with the next one. False with errno set when it could not be written.
bool AppendWhole(int fd, off_t& size, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      if (done > 0 && ftruncate(fd, size) != 0) {
        // Could not take it back either: end the torn line, so at worst one bad line is skipped by readers.
      }
      errno = err;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  size += static_cast<off_t>(text.size());
  return true;
}

}  // namespace

bool JsonLinesFile::Flush() {
  if (_file.empty()) {
    if (!_warnedNoFile) Debug::LogWarning("sdk: no user data folder given; events are kept in memory only");
    _warnedNoFile = true;
    _unwritten.clear();
    return true;
  }
  std::error_code ec;
  if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
  std::size_t done = 0;
  int err = 0;
  const int fd = open(_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = errno;
  } else {
    struct stat st {};
    off_t size = fstat(fd, &st) == 0 ? st.st_size : 0;
    // A line cut short before (a crash of another program, an older version) is ended first, so the next line
    // starts on its own; readers skip the cut one.
    char last = '\n';
    if (size > 0 && pread(fd, &last, 1, size - 1) == 1 && last != '\n' && !AppendWhole(fd, size, "\n")) err = errno;
    while (err == 0 && done < _unwritten.size()) {
      if (!AppendWhole(fd, size, _unwritten[done] + '\n')) {
        err = errno;
        break;
      }
      ++done;
    }
    close(fd);
  }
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

std::vector<nlohmann::json> JsonLinesFile::Read(const std::filesystem::path& file, int* skipped) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file, std::ios::binary);
  int number = 0;
  int bad = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_object()) {
      ++bad;
      Debug::LogWarning(file.string() + ": line " + std::to_string(number) + " is not a whole event line; skipped");
      continue;
    }
    lines.push_back(std::move(parsed));
  }
  if (skipped) *skipped = bad;
  return lines;
}

}  // namespace platform::sdk
