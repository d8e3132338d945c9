/*
 * Routes typed settings calls to a replaceable backend and covers for its failed writes. One
 * static PrefsState holds the backend, the owning thread, the failed changes and the problem
 * listener. Reads go through ReadValue, which looks in pending before the backend; the setters go
 * through WriteValue, which files a failed change in pending and drops an outdated entry once a
 * write succeeds. RetryPending drains that map, and Save drains it before flushing. UseBackend has
 * to come before the first access if settings are to land in a particular store, since Current
 * otherwise makes an in-memory one.
 */
#include "platform/store/prefs.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <utility>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/store/memory_prefs_backend.h"

namespace platform {
namespace {

struct PrefsState {
  std::shared_ptr<PrefsBackend> backend;
  std::thread::id owner;
  // While false, owner holds no meaningful id. A ProcessState reset leaves both alone, so the same
  // thread stays the owner afterwards.
  bool bound = false;
  // Writes that failed, by key: the value to write, or nullopt for a delete. Reads see these first.
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending;
  std::function<void(PrefsProblem, const std::string&)> listener;
  // Indexed by the PrefsProblem value (CannotSave is 0, CannotRead is 1), so another enumerator
  // needs a larger array and matching resets.
  bool told[2] = {false, false};
};

PrefsState& State() {
  static PrefsState state;
  // The backend is kept across a simulated restart; what only this process knew is not.
  static const bool kRegistered = ProcessState::OnReset([] {
    state.pending.clear();
    state.listener = nullptr;
    state.told[0] = state.told[1] = false;
  });
  (void)kRegistered;
  return state;
}

void Tell(PrefsProblem problem, const std::string& detail) {
  PrefsState& s = State();
  bool& told = s.told[static_cast<int>(problem)];
  if (told) return;
  // Set before the call, so a listener that runs into the same problem through Prefs is not called
  // again from inside itself.
  told = true;
  if (s.listener) s.listener(problem, detail);
}

// Keys come from outside (and from code); keep a log line one line and short whatever they hold.
std::string QuoteForLog(std::string_view key) {
  // Counts key bytes, not output characters: an escaped byte grows to four (a newline becomes
  // \x0a), so 80 newlines still print as 320 characters.
  constexpr std::size_t kMaxShown = 80;
  std::string out = "'";
  for (std::size_t i = 0; i < key.size() && i < kMaxShown; ++i) {
    auto c = static_cast<unsigned char>(key[i]);
    if (c < 0x20 || c == 0x7f || c == '\'' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (key.size() > kMaxShown) out += "...";
  out += "'";
  return out;
}

// The thread rule: the first thread that touches Prefs (or sets its backend) owns it.
bool OnOwnerThread(const char* operation, std::string_view key) {
  PrefsState& s = State();
  const auto self = std::this_thread::get_id();
  if (!s.bound) {
    s.owner = self;
    s.bound = true;
    return true;
  }
  if (s.owner == self) return true;
  Debug::LogError(std::string("Prefs::") + operation + "(" + QuoteForLog(key) +
                  ") called off the main thread and refused; call Prefs from the main thread only");
  return false;
}

// The reference stays good only while State() holds this backend; UseBackend may destroy it, so
// fetch it anew for each operation.
PrefsBackend& Current() {
  PrefsState& s = State();
  if (!s.backend) s.backend = std::make_shared<MemoryPrefsBackend>();
  return *s.backend;
}

std::optional<PrefValue> ReadValue(const char* operation, std::string_view key) {
  if (!OnOwnerThread(operation, key)) return std::nullopt;
  PrefsState& s = State();
  // A pending delete holds nullopt, so returning it makes the key read as absent although the
  // backend may still have the old value.
  if (auto it = s.pending.find(key); it != s.pending.end()) return it->second;
  PrefsBackend& backend = Current();
  std::optional<PrefValue> value;
  std::string error;
  if (!backend.Read(key, value, error)) {
    Debug::LogError(std::string("Prefs::") + operation + ": could not read " + QuoteForLog(key) + " from " +
                    backend.Describe() + ": " + error);
    Tell(PrefsProblem::CannotRead, error);
    return std::nullopt;
  }
  return value;
}

bool WriteValue(const char* operation, std::string_view key, const PrefValue& value) {
  if (!OnOwnerThread(operation, key)) return false;
  PrefsBackend& backend = Current();
  std::string error;
  if (!backend.Write(key, value, error)) {
    Debug::LogError(std::string("Prefs::") + operation + ": could not store " + QuoteForLog(key) + " in " +
                    backend.Describe() + ": " + error + "; the value is kept in memory and the write retried");
    // Recorded before Tell, so a listener that reads the key already sees the new value. A later
    // failure for the same key replaces the entry, whether it was a write or a delete.
    State().pending.insert_or_assign(std::string(key), value);
    Tell(PrefsProblem::CannotSave, error);
    return false;
  }
  // An older failed change must go now: if SetInt stored 2 after a failed 1, a leftover entry
  // would make reads give 1 and a retry write 1 over the 2.
  State().pending.erase(std::string(key));
  return true;
}

}  // namespace

bool Prefs::HasKey(std::string_view key) {
  return ReadValue("HasKey", key).has_value();
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  auto value = ReadValue("GetString", key);
  // The type must match exactly, with no conversion: a key stored as the integer 5 gives the
  // default here. Moving is fine because ReadValue returned a copy.
  if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(std::move(*value));
  return std::string(defaultValue);
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  auto value = ReadValue("GetInt", key);
  if (value && std::holds_alternative<std::int32_t>(*value)) return std::get<std::int32_t>(*value);
  return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  auto value = ReadValue("GetFloat", key);
  if (value && std::holds_alternative<float>(*value)) return std::get<float>(*value);
  return defaultValue;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  // The alternative is named because a string_view does not convert implicitly to std::string.
  return WriteValue("SetString", key, PrefValue(std::in_place_type<std::string>, value));
}

bool Prefs::SetInt(std::string_view key, std::int32_t value) {
  return WriteValue("SetInt", key, PrefValue(value));
}

bool Prefs::SetFloat(std::string_view key, float value) {
  // Refused before WriteValue, so nothing becomes pending: unlike a failed write, this false leads
  // to no retry.
  if (!std::isfinite(value)) {
    Debug::LogError("Prefs::SetFloat(" + QuoteForLog(key) + ") refused a value that is not finite (" +
                    std::to_string(value) + "); the old value is kept");
    return false;
  }
  return WriteValue("SetFloat", key, PrefValue(value));
}

bool Prefs::DeleteKey(std::string_view key) {
  if (!OnOwnerThread("DeleteKey", key)) return false;
  PrefsBackend& backend = Current();
  std::string error;
  if (!backend.Erase(key, error)) {
    Debug::LogError("Prefs::DeleteKey: could not delete " + QuoteForLog(key) + " from " + backend.Describe() + ": " +
                    error + "; the delete is retried");
    State().pending.insert_or_assign(std::string(key), std::nullopt);
    Tell(PrefsProblem::CannotSave, error);
    return false;
  }
  // Drops a failed write of this key, which a retry would otherwise use to bring the deleted key
  // back.
  State().pending.erase(std::string(key));
  return true;
}

bool Prefs::DeleteAll() {
  if (!OnOwnerThread("DeleteAll", {})) return false;
  PrefsBackend& backend = Current();
  std::string error;
  if (!backend.EraseAll(error)) {
    Debug::LogError("Prefs::DeleteAll: could not clear " + backend.Describe() + ": " + error);
    Tell(PrefsProblem::CannotSave, error);
    return false;
  }
  // Cleared only after the store was emptied. When EraseAll fails, the pending changes stay
  // readable and retryable, but the clear itself is not queued.
  State().pending.clear();
  return true;
}

std::size_t Prefs::PendingWrites() {
  return State().pending.size();
}

bool Prefs::RetryPending() {
  if (!OnOwnerThread("RetryPending", {})) return false;
  PrefsState& s = State();
  PrefsBackend& backend = Current();
  while (!s.pending.empty()) {
    // Works in key order from the front, and each round removes an entry or returns. With a, b and
    // c pending and b failing, a is stored while b and c stay.
    auto it = s.pending.begin();
    std::string error;
    const bool done = it->second ? backend.Write(it->first, *it->second, error) : backend.Erase(it->first, error);
    if (!done) return false;  // logged when it first failed; the next retry tries again
    Debug::Log("Prefs: the pending write of " + QuoteForLog(it->first) + " is now stored");
    s.pending.erase(it);
  }
  return true;
}

void Prefs::SetProblemListener(std::function<void(PrefsProblem, const std::string&)> listener) {
  PrefsState& s = State();
  s.listener = std::move(listener);
  s.told[0] = s.told[1] = false;  // a new listener has been told nothing yet
}

bool Prefs::Save() {
  if (!OnOwnerThread("Save", {})) return false;
  // Retried first so the flush covers these writes too; if one still fails, the flush is skipped.
  if (!RetryPending()) {
    Debug::LogError("Prefs::Save: " + std::to_string(State().pending.size()) +
                    " changed values could still not be stored in " + Current().Describe());
    return false;
  }
  PrefsBackend& backend = Current();
  std::string error;
  if (!backend.Flush(error)) {
    Debug::LogError("Prefs::Save: could not flush " + backend.Describe() + ": " + error);
    return false;
  }
  return true;
}

// Pending changes are dropped, not carried over, so call RetryPending first to keep them. The
// listener and its told flags stay: a problem kind already reported is not reported again for the
// new store.
void Prefs::UseBackend(std::shared_ptr<PrefsBackend> backend) {
  PrefsState& s = State();
  s.backend = backend ? std::move(backend) : std::make_shared<MemoryPrefsBackend>();
  s.pending.clear();  // they were meant for the old store
  s.owner = std::this_thread::get_id();
  s.bound = true;
}

const std::shared_ptr<PrefsBackend>& Prefs::Backend() {
  // Called for its side effect of filling an empty backend, so the pointer returned below is not
  // null.
  Current();
  return State().backend;
}

}  // namespace platform
