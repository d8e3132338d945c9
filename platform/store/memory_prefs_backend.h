// The in-memory settings store: what tests use, and the default before the app opens its file. Never fails;
// forgets everything with the process. Main thread only, like Prefs.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/store/prefs.h"

namespace platform {

class MemoryPrefsBackend final : public PrefsBackend {
 public:
  bool Read(std::string_view key, std::optional<PrefValue>& value, std::string& error) override;
  bool Write(std::string_view key, const PrefValue& value, std::string& error) override;
  bool Erase(std::string_view key, std::string& error) override;
  bool EraseAll(std::string& error) override;
  bool Flush(std::string& error) override;
  std::string Describe() const override { return "memory"; }
  bool List(std::vector<std::pair<std::string, PrefValue>>& out, std::string& error) override;

  // Number of keys held (for tests).
  std::size_t Size() const { return _values.size(); }

 private:
  std::map<std::string, PrefValue, std::less<>> _values;
};

}  // namespace platform
