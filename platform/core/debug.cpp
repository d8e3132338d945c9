/*
 * Sends each log line to standard error and to the registered listeners, on the thread that logs
 * it. The level-specific calls all end in Write, which takes the echo flag and the current
 * listener list from one mutex-guarded state, then works without the lock. LogCapture is built on
 * the same calls: it turns echo off and registers a listener for as long as it lives.
 */
#include "platform/core/debug.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {
using LogListeners = std::vector<std::pair<int, Debug::Listener>>;
struct LogState {
  std::mutex mutex;
  // Replaced whole on every change, so a write walks its own snapshot without copying the list.
  std::shared_ptr<const LogListeners> listeners = std::make_shared<const LogListeners>();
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
// The entry handed to listeners, kept per thread and nesting depth (a listener may log), so that a line whose text
// fits the kept capacity allocates nothing.
struct LogEntryPool {
  std::vector<std::unique_ptr<LogEntry>> entries;
  std::size_t depth = 0;
};
thread_local LogEntryPool t_logEntries;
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
  std::shared_ptr<const LogListeners> listeners;
  bool echo;
  {
    // Held only to copy the pointer and the flag: a listener may then log, add or remove listeners
    // without deadlocking on this non-recursive mutex. Such changes take effect from the next
    // write.
    std::lock_guard lock(s.mutex);
    listeners = s.listeners;
    echo = s.echo;
  }
  if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (listeners->empty()) return;
  LogEntryPool& pool = t_logEntries;
  // A listener that logs during the outermost write gets entries[1] while entries[0] is still
  // being read; growing the vector moves only the pointers, so the outer reference stays valid.
  if (pool.depth == pool.entries.size()) pool.entries.push_back(std::make_unique<LogEntry>());
  LogEntry& entry = *pool.entries[pool.depth++];
  entry.level = level;
  entry.text.assign(text);
  // Gives the slot back even when a listener throws.
  struct Release {
    LogEntryPool& pool;
    ~Release() { --pool.depth; }
  } release{pool};
  for (auto& [id, listener] : *listeners) listener(entry);
}

int Debug::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  auto list = std::make_shared<LogListeners>(*s.listeners);
  list->emplace_back(id, std::move(listener));
  s.listeners = std::move(list);
  return id;
}

void Debug::RemoveListener(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  auto list = std::make_shared<LogListeners>(*s.listeners);
  // An unknown id removes nothing.
  std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
  s.listeners = std::move(list);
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
    // Saved before echo goes off, so nested captures unwind: the inner one restores false, the
    // outer one true.
    _echoWas = s.echo;
  }
  Debug::SetEcho(false);
  // Copies the entry, since the pool overwrites it on a later write.
  _listener = Debug::AddListener([this](const LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() {
  Debug::RemoveListener(_listener);
  Debug::SetEcho(_echoWas);
}

// An empty fragment matches every text, so it counts the whole level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const auto& e : _entries)
    if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace platform
