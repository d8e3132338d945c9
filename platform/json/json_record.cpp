#include "platform/json/json_record.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "platform/core/debug.h"

namespace platform::json_detail {
namespace {

// nlohmann's layout of a number (as printf("%g") with its limits: fixed notation while the decimal point lies
// within 15 digits of the start and no more than 4 zeros follow it, else d.ddde+XX; whole values end in ".0"),
// but with the shortest digits that read back exactly, which nlohmann's Grisu2 does not always find.
// `digits` are the significant digits, `point` the decimal point's position relative to their start.
void AppendNumber(std::string& out, std::string_view digits, int point) {
  constexpr int kMinExp = -4;
  constexpr int kMaxExp = 15;
  const int k = static_cast<int>(digits.size());
  const int n = point;
  if (k <= n && n <= kMaxExp) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= kMaxExp) {
    out += digits.substr(0, static_cast<std::size_t>(n));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(n));
  } else if (kMinExp < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    const int e = n - 1;
    out += e < 0 ? "e-" : "e+";
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  }
}

void AppendDouble(std::string& out, double value) {
  // Shortest round-trip digits in scientific form: [-]d[.ddd]e[+-]XX.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (ec != std::errc()) {
    out += "0.0";
    return;
  }
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  AppendNumber(out, digits, exponent + 1);
}

void AppendValue(std::string& out, const OrderedJson& value) {
  switch (value.type()) {
    case OrderedJson::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        out += OrderedJson(key).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
        out += ':';
        AppendValue(out, member);
      }
      out += '}';
      break;
    }
    case OrderedJson::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, element);
      }
      out += ']';
      break;
    }
    case OrderedJson::value_t::number_float:
      AppendDouble(out, value.get<double>());
      break;
    default:
      // Strings (escaped; ill-formed UTF-8 replaced by U+FFFD), integers, booleans, null.
      out += value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
      break;
  }
}

}  // namespace

OrderedJson FloatValue(double value, bool singlePrecision, const std::string& path) {
  if (!std::isfinite(value)) {
    Debug::LogError("JsonUtility::ToJson: " + path + " is not a finite number (" + std::to_string(value) +
                    "); written as 0.0. Keep record fields finite");
    return 0.0;
  }
  if (!singlePrecision) return value;
  // The double nearest to the float's shortest decimal: its own shortest form is that same decimal (any decimal
  // of at most 15 digits reads back exactly through a double), so 0.1f is written as 0.1.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
  double shortest = value;
  if (ec == std::errc()) std::from_chars(buf, end, shortest);
  return shortest;
}

std::string Dump(const OrderedJson& value) {
  std::string out;
  AppendValue(out, value);
  return out;
}

bool Parse(std::string_view text, OrderedJson& out, std::string& error) {
  try {
    out = OrderedJson::parse(text.begin(), text.end());
    return true;
  } catch (const OrderedJson::exception& e) {
    // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
    std::string_view what = e.what();
    if (auto close = what.find("] "); what.starts_with("[json.exception.") && close != std::string_view::npos) {
      what.remove_prefix(close + 2);
    }
    error = "not valid JSON: " + std::string(what);
    return false;
  }
}

std::string Kind(const OrderedJson& value) {
  switch (value.type()) {
    case OrderedJson::value_t::null:
      return "null";
    case OrderedJson::value_t::boolean:
      return "boolean";
    case OrderedJson::value_t::string:
      return "string";
    case OrderedJson::value_t::array:
      return "array";
    case OrderedJson::value_t::object:
      return "object";
    case OrderedJson::value_t::binary:
      return "binary";
    case OrderedJson::value_t::discarded:
      return "discarded";
    default:
      return "number";
  }
}

}  // namespace platform::json_detail
