#include "platform/sdk/json_lines_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/json_text.h"
#include "platform/sdk/secrets.h"

namespace platform::sdk {

JsonLinesFile::JsonLinesFile(std::filesystem::path file) : _file(std::move(file)) {
  // Room for a session's worth of lines, so that appending one does not allocate.
  _written.reserve(64 * 1024);
  _unwritten.reserve(4 * 1024);
  _line.reserve(512);
}

bool JsonLinesFile::Append(const std::string& kind, const std::string& name, const nlohmann::ordered_json& params) {
  nlohmann::ordered_json line = {
      {"time", Clock::Now().ToString()},
      {"kind", kind},
      {"name", Secrets::Redact(name)},
      {"params", Secrets::RedactJson(params.is_null() ? nlohmann::ordered_json::object() : params)}};
  // Invalid UTF-8 from a caller is replaced rather than failing the whole line.
  return AppendLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool JsonLinesFile::AppendPairs(std::string_view kind, std::string_view name, const StringPairs& params) {
  // Parameters whose names come out the same after redaction merge in an object; the object path keeps that rule.
  thread_local std::string key, other;
  for (std::size_t i = 0; i < params.size(); ++i)
    for (std::size_t j = i + 1; j < params.size(); ++j) {
      key.clear();
      other.clear();
      Secrets::RedactInto(key, params[i].first);
      Secrets::RedactInto(other, params[j].first);
      if (key == other) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [k, v] : params) object[k] = v;
        return Append(std::string(kind), std::string(name), object);
      }
    }
  thread_local std::string scratch;
  // A listener of Written appending again must not overwrite the line the others are still to hear.
  std::string nested;
  std::string& out = _emitting > 0 ? nested : _line;
  const DateTime now = Clock::Now();
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  out.clear();
  out += '{';
  json_text::Members line(out);
  line.String("time", time).String("kind", kind);
  scratch.clear();
  Secrets::RedactInto(scratch, name);
  line.String("name", scratch);
  out += ",\"params\":{";
  json_text::Members members(out);
  for (const auto& [k, v] : params) {
    key.clear();
    Secrets::RedactInto(key, k);
    scratch.clear();
    Secrets::RedactInto(scratch, v);
    members.String(key, scratch);
  }
  out += "}}";
  return AppendLine(out);
}

bool JsonLinesFile::AppendLine(std::string_view text) {
  _unwritten += text;
  _unwritten += '\n';
  _written += text;
  _written += '\n';
  const bool written = Flush();
  ++_emitting;
  Written.Emit(text);
  --_emitting;
  return written;
}

std::vector<nlohmann::ordered_json> JsonLinesFile::Lines() const {
  std::vector<nlohmann::ordered_json> lines;
  std::size_t begin = 0;
  for (std::size_t end = _written.find('\n'); end != std::string::npos; end = _written.find('\n', begin)) {
    lines.push_back(nlohmann::ordered_json::parse(std::string_view(_written).substr(begin, end - begin)));
    begin = end + 1;
  }
  return lines;
}

namespace {

// Appends `text` whole or not at all: a write the disk cut short is taken back, so no half line is left to merge
// with the next one. False with errno set when it could not be written.
bool AppendWhole(int fd, off_t& size, std::string_view text) {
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
  std::size_t done = 0;  // bytes of _unwritten written, whole lines only
  int err = 0;
  int fd = open(_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ENOENT && _file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    fd = open(_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }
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
      const std::size_t end = _unwritten.find('\n', done) + 1;
      if (!AppendWhole(fd, size, std::string_view(_unwritten).substr(done, end - done))) {
        err = errno;
        break;
      }
      done = end;
    }
    close(fd);
  }
  _unwritten.erase(0, done);
  if (_unwritten.empty()) {
    _failing = false;
    return true;
  }
  if (!_failing) {
    const auto kept = std::count(_unwritten.begin(), _unwritten.end(), '\n');
    Debug::LogError("sdk: cannot append to " + _file.string() + " (" + std::strerror(err) + "); " +
                    std::to_string(kept) + " line(s) kept for the next write");
  }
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
