/*
 * Writes JSON strings, numbers and object members by appending to the caller's string. Members
 * puts the comma and the quoted key in front through Key, then each typed method appends its value
 * and returns the writer for chaining. Strings are escaped here in one pass, and only text with
 * broken UTF-8 goes through a temporary JSON value.
 */
#include "platform/core/json_text.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace platform::json_text {
namespace {

// Length of the well-formed UTF-8 sequence at `s[i]`, or 0 when it is not one (overlong forms, surrogates and
// code points past U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  const std::size_t left = s.size() - i;
  auto cont = [&](std::size_t k) { return (b(k) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  // C0 and C1 could only start overlong forms, so the range begins at C2. The length test comes
  // before the continuation test, which keeps a sequence cut off at the end from being read past.
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  // Reached by a stray continuation byte (80-BF) and by lead bytes that UTF-8 does not use.
  return 0;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out += '"';
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t n = Utf8SequenceLength(text, i);
      if (n == 0) {
        // Rare: leave the replacement of broken sequences to the library, which defines the exact output.
        out.resize(start);
        out += nlohmann::ordered_json(std::string(text))
                   .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
      }
      out.append(text.data() + i, n);
      i += n;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

void AppendNumber(std::string& out, double value) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[64];
  const char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, static_cast<std::size_t>(end - buf));
}

void AppendInt(std::string& out, int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room.
  char buf[24];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, static_cast<std::size_t>(result.ptr - buf));
}

void Members::Key(std::string_view key) {
  // _first follows this writer only, not what `out` already holds: a second Members on the same
  // buffer starts without a comma. Repeated keys are not detected.
  if (!_first) _out += ',';
  _first = false;
  AppendString(_out, key);
  _out += ':';
}

Members& Members::String(std::string_view key, std::string_view value) {
  Key(key);
  AppendString(_out, value);
  return *this;
}

Members& Members::Number(std::string_view key, double value) {
  Key(key);
  AppendNumber(_out, value);
  return *this;
}

Members& Members::Int(std::string_view key, int64_t value) {
  Key(key);
  AppendInt(_out, value);
  return *this;
}

Members& Members::Bool(std::string_view key, bool value) {
  Key(key);
  _out += value ? "true" : "false";
  return *this;
}

Members& Members::Raw(std::string_view key, std::string_view json) {
  Key(key);
  // Copied unchecked, so malformed text here makes the whole object malformed.
  _out += json;
  return *this;
}

}  // namespace platform::json_text
