// The values that must never be logged or written out (the build settings: SDK key, ad unit ids, app token,
// store address). The build settings register them as they load; whatever the local services write to a file
// goes through Redact first, so a secret passed along by a caller shows as the name of its setting.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::sdk {

class Secrets {
 public:
  // Registers `value` under the name of its setting ("ad_units.banner"). Values under 4 characters are ignored
  // (they would match ordinary text). Main thread only.
  static void Register(std::string_view name, std::string_view value);
  // `text` with every registered value replaced by "<name>".
  static std::string Redact(std::string_view text);
  // Appends `text`, redacted, to `out` (allocates only when `out` must grow).
  static void RedactInto(std::string& out, std::string_view text);
  // Every string inside `json` (keys and values) redacted.
  static nlohmann::ordered_json RedactJson(const nlohmann::ordered_json& json);
  static void Clear();
};

}  // namespace platform::sdk
