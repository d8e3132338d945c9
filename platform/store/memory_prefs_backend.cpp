/*
 * Keeps preferences in a container in memory, so they last only as long as this object. Each
 * operation returns true and leaves the error text untouched.
 */
#include "platform/store/memory_prefs_backend.h"

namespace platform {

bool MemoryPrefsBackend::List(std::vector<std::pair<std::string, PrefValue>>& out, std::string& /*error*/) {
  out.assign(_values.begin(), _values.end());
  return true;
}

bool MemoryPrefsBackend::Read(std::string_view key, std::optional<PrefValue>& value, std::string& /*error*/) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    // A missing key is a successful read with an empty value, so callers must check the optional,
    // not just the result.
    value.reset();
  } else {
    value = it->second;
  }
  return true;
}

bool MemoryPrefsBackend::Write(std::string_view key, const PrefValue& value, std::string& /*error*/) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    // The key is copied into a string only when it is new.
    _values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  return true;
}

bool MemoryPrefsBackend::Erase(std::string_view key, std::string& /*error*/) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
  return true;
}

bool MemoryPrefsBackend::EraseAll(std::string& /*error*/) {
  _values.clear();
  return true;
}

bool MemoryPrefsBackend::Flush(std::string& /*error*/) {
  return true;
}

}  // namespace platform
