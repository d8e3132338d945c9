// JSON text written straight into a caller's buffer, byte for byte as nlohmann's compact dump writes it
// (dump(-1, ' ', false, replace)): events and event-file lines that must not build a JSON object on the way out.
// A buffer that is kept and cleared between uses makes writing allocation-free once it has grown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::json_text {

// `text` quoted and escaped; invalid UTF-8 is replaced by U+FFFD as the dump does.
void AppendString(std::string& out, std::string_view text);
// A number as the dump writes a double ("1800.0", "0.0008", "1e-07"); not finite: null.
void AppendNumber(std::string& out, double value);
void AppendInt(std::string& out, int64_t value);

// Appends the members of a JSON object ("key":value, comma separated, no braces) to `out`.
class Members {
 public:
  explicit Members(std::string& out) : _out(out), _first(true) {}

  Members& String(std::string_view key, std::string_view value);
  Members& Number(std::string_view key, double value);
  Members& Int(std::string_view key, int64_t value);
  Members& Bool(std::string_view key, bool value);
  // `json` is a whole JSON value already written (an object "{...}", an array, ...).
  Members& Raw(std::string_view key, std::string_view json);

 private:
  void Key(std::string_view key);
  std::string& _out;
  bool _first;
};

}  // namespace platform::json_text
