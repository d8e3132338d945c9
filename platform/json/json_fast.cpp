/*
 * Parses JSON text into an nlohmann value with a hand-written recursive reader, and falls back to
 * nlohmann's own parser for whatever the reader declines. Reader moves one cursor, _p, through the
 * text: Value looks at the next character and hands over to the method for that kind, and Object
 * and Array call Value again for their contents. A false from any of these ends the whole read. It
 * means only that the reader gave up, not that the text is malformed; Parse leaves that verdict to
 * nlohmann.
 */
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

  // On a mismatch the white space stays skipped, so callers can try one character after another,
  // as with a comma and then a closing bracket.
  bool Take(char c) {
    SkipSpace();
    if (_p >= _end || *_p != c) return false;
    ++_p;
    return true;
  }

  // A string: its escapes, and well-formed UTF-8 by the same rules as the full parser. A \\u escape of a
  // surrogate is left to the full parser.
  bool String(std::string& out) {
    const char* start = ++_p;  // past the opening quote
    while (_p < _end) {
      const auto c = static_cast<unsigned char>(*_p);
      if (c == '"') {
        out.assign(start, _p);
        ++_p;
        return true;
      }
      // Plain ASCII is only scanned here and copied in one go; the first escape, control or
      // non-ASCII byte sends the rest through the slower loop below.
      if (c == '\\' || c < 0x20 || c >= 0x80) break;
      ++_p;
    }
    out.assign(start, _p);
    while (_p < _end) {
      const auto c = static_cast<unsigned char>(*_p);
      if (c == '"') {
        ++_p;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else if (c >= 0x80) {
        const int n = Utf8Length();
        if (n == 0) return false;
        out.append(_p, static_cast<std::size_t>(n));
        _p += n;
      } else {
        out.push_back(static_cast<char>(c));
        ++_p;
      }
    }
    return false;
  }

  bool Escape(std::string& out) {
    if (_end - _p < 2) return false;
    const char e = _p[1];
    _p += 2;
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out.push_back(e);
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    if (_end - _p < 4) return false;
    unsigned cp = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = *_p++;
      cp <<= 4;
      if (h >= '0' && h <= '9')
        cp |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f')
        cp |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        cp |= static_cast<unsigned>(h - 'A' + 10);
      else
        return false;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    // Encodes the code point as UTF-8: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC. Three
    // bytes are enough, since four hex digits reach at most 0xFFFF.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return true;
  }

  // The length of the well-formed UTF-8 sequence at _p (a byte of 0x80 or above), or 0.
  int Utf8Length() const {
    const auto* p = reinterpret_cast<const unsigned char*>(_p);
    const auto left = _end - _p;
    // Checks the bounds before reading, so a sequence cut off by the end of the text gives 0.
    auto in = [&](int i, unsigned lo, unsigned hi) { return i < left && p[i] >= lo && p[i] <= hi; };
    const unsigned c = p[0];
    if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
      // The narrowed second byte excludes overlong forms after E0 and the surrogates D800 to DFFF
      // after ED.
      const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      return in(1, lo, hi) && in(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
      // After F0 this excludes overlong forms, after F4 code points beyond 10FFFF.
      const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      return in(1, lo, hi) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
  }

  // What follows the word is not checked here: in truex the x is left for the caller, which finds
  // no comma, bracket or end there and fails.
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
      // A leading zero ends the integer part, so 01 leaves the 1 unread and the caller fails on
      // it.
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
      // -5 is stored as signed and 5 as unsigned; 18446744073709551616 is one past the unsigned
      // range and goes on to the double below.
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
    // Bounds the recursion, counting objects and arrays together with the outermost at depth 1;
    // deeper text is left to nlohmann.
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
      // After a comma the loop demands another name, so a trailing comma fails.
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
    // Nested arrays share _elements as a stack, and first marks where this one begins. For
    // [1,[2,3]] the inner array has first 1, moves 2 and 3 out and erases them, and the outer one
    // then pushes the result as its second element.
    const std::size_t first = _elements.size();
    for (;;) {
      Json value;
      if (!Value(value, depth)) return false;
      _elements.push_back(std::move(value));
      if (Take(',')) continue;
      if (!Take(']')) return false;
      break;
    }
    // Made from the index only now, because a push_back may have reallocated the list and
    // invalidated an earlier iterator.
    const auto from = _elements.begin() + static_cast<std::ptrdiff_t>(first);
    out = Json::array_t(std::make_move_iterator(from), std::make_move_iterator(_elements.end()));
    _elements.erase(from, _elements.end());
    return true;
  }
};

}  // namespace

// On false, out may hold a partly read value, so callers must not use it.
bool TryParse(std::string_view text, nlohmann::json& out) {
  return Reader(text.data(), text.data() + text.size()).Document(out);
}

nlohmann::json Parse(std::string_view text) {
  nlohmann::json out;
  if (TryParse(text, out)) return out;
  // Starts over from the beginning of the text; on malformed input nlohmann throws its parse error
  // by default.
  return nlohmann::json::parse(text);
}

}  // namespace platform::json_fast
