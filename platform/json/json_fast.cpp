#include "platform/json/json_fast.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace platform::json_fast {
namespace {

using Json = nlohmann::json;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

class Reader {
 public:
  Reader(const char* p, const char* end) : _p(p), _end(end) {}

  bool Document(Json& out) {
    if (!Value(out, 0)) return false;
    SkipSpace();
    return _p == _end;
  }

 private:
  const char* _p;
  const char* _end;
  // Elements of the arrays being read, innermost last: each array is made once at its exact size.
  std::vector<Json> _elements;

  void SkipSpace() {
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }

  bool Take(char c) {
    SkipSpace();
    if (_p >= _end || *_p != c) return false;
    ++_p;
    return true;
  }

  // A string of printable ASCII without escapes; anything else is left to the full parser.
  bool String(std::string& out) {
    const char* start = ++_p;  // past the opening quote
    while (_p < _end) {
      const auto c = static_cast<unsigned char>(*_p);
      if (c == '"') {
        out.assign(start, _p);
        ++_p;
        return true;
      }
      if (c == '\\' || c < 0x20 || c >= 0x80) return false;
      ++_p;
    }
    return false;
  }

  bool Literal(std::string_view word, Json value, Json& out) {
    if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word) return false;
    _p += word.size();
    out = std::move(value);
    return true;
  }

  // JSON's number grammar; integers that fit stay integers (unsigned when not negative), as nlohmann keeps them.
  bool Number(Json& out) {
    const char* start = _p;
    const bool negative = *_p == '-';
    if (negative) ++_p;
    if (_p >= _end) return false;
    if (*_p == '0') {
      ++_p;
    } else if (IsDigit(*_p)) {
      while (_p < _end && IsDigit(*_p)) ++_p;
    } else {
      return false;
    }
    bool integral = true;
    if (_p < _end && *_p == '.') {
      integral = false;
      ++_p;
      if (_p >= _end || !IsDigit(*_p)) return false;
      while (_p < _end && IsDigit(*_p)) ++_p;
    }
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
      integral = false;
      ++_p;
      if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
      if (_p >= _end || !IsDigit(*_p)) return false;
      while (_p < _end && IsDigit(*_p)) ++_p;
    }
    if (integral) {
      if (negative) {
        std::int64_t v = 0;
        const auto r = std::from_chars(start, _p, v);
        if (r.ec == std::errc() && r.ptr == _p) {
          out = v;
          return true;
        }
      } else {
        std::uint64_t v = 0;
        const auto r = std::from_chars(start, _p, v);
        if (r.ec == std::errc() && r.ptr == _p) {
          out = v;
          return true;
        }
      }
      // Too large for an integer: a double, as the full parser reads it.
    }
    double d = 0;
    const auto r = std::from_chars(start, _p, d);
    if (r.ec != std::errc() || r.ptr != _p) return false;  // out of range (over- or underflow): the full parser
    out = d;
    return true;
  }

  bool Value(Json& out, int depth) {
    SkipSpace();
    if (_p >= _end) return false;
    switch (*_p) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        return Literal("true", true, out);
      case 'f':
        return Literal("false", false, out);
      case 'n':
        return Literal("null", nullptr, out);
      default:
        return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++_p;
    out = Json::object();
    auto& members = *out.get_ptr<Json::object_t*>();
    if (Take('}')) return true;
    std::string key;
    for (;;) {
      SkipSpace();
      if (_p >= _end || *_p != '"' || !String(key) || !Take(':')) return false;
      Json value;
      if (!Value(value, depth)) return false;
      members.insert_or_assign(std::move(key), std::move(value));  // a repeated name: the last one holds
      if (Take(',')) continue;
      return Take('}');
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++_p;
    if (Take(']')) {
      out = Json::array();
      return true;
    }
    const std::size_t first = _elements.size();
    for (;;) {
      Json value;
      if (!Value(value, depth)) return false;
      _elements.push_back(std::move(value));
      if (Take(',')) continue;
      if (!Take(']')) return false;
      break;
    }
    const auto from = _elements.begin() + static_cast<std::ptrdiff_t>(first);
    out = Json::array_t(std::make_move_iterator(from), std::make_move_iterator(_elements.end()));
    _elements.erase(from, _elements.end());
    return true;
  }
};

}  // namespace

bool TryParse(std::string_view text, nlohmann::json& out) {
  return Reader(text.data(), text.data() + text.size()).Document(out);
}

nlohmann::json Parse(std::string_view text) {
  nlohmann::json out;
  if (TryParse(text, out)) return out;
  return nlohmann::json::parse(text);
}

}  // namespace platform::json_fast
