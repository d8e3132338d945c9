#include "platform/core/debug.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Debug::Listener>> listeners;
  int nextId = 1;
  bool echo = true;
};
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}
}  // namespace

void Debug::Log(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::vector<std::pair<int, Listener>> listeners;
  bool echo;
  {
    std::lock_guard lock(s.mutex);
    listeners = s.listeners;
    echo = s.echo;
  }
  if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (!listeners.empty()) {
    LogEntry entry{level, std::string(text)};
    for (auto& [id, listener] : listeners) listener(entry);
  }
}

int Debug::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Debug::RemoveListener(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Debug::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

LogCapture::LogCapture() {
  {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    _echoWas = s.echo;
  }
  Debug::SetEcho(false);
  _listener = Debug::AddListener([this](const LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() {
  Debug::RemoveListener(_listener);
  Debug::SetEcho(_echoWas);
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const auto& e : _entries)
    if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace platform
