/*
 * Converts between UTF-8 and code points without keeping state. Decode gathers a sequence from its
 * lead byte and then judges it as a whole, while Encode passes each code point to Append. Both
 * replace surrogates and values past the Unicode range, so encoded output decodes again without
 * errors.
 */
#include "platform/text/utf8.h"

#include <cstdint>

namespace platform {
namespace {

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::u32string Utf8::Decode(std::string_view text, int* invalidCount) {
  std::u32string out;
  // Each pass consumes at least one byte and emits one code point, so this is enough.
  out.reserve(text.size());
  int invalid = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // `minimum` is the smallest value that needs this length; it exposes overlong forms such as C0
    // AF, which gives 0x2F, below 0x80.
    if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07, minimum = 0x10000;
    }
    if (length == 0) {  // a stray continuation byte or a lead byte no valid sequence starts with
      out.push_back(kReplacement);
      ++invalid;
      ++i;
      continue;
    }
    // Take the continuation bytes that are there; a sequence cut short is one error and the byte that cut it
    // short starts the next sequence.
    int taken = 1;
    while (taken < length && i + taken < size && IsContinuation(bytes[i + taken])) {
      // Six bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
      value = (value << 6) | (bytes[i + taken] & 0x3F);
      ++taken;
    }
    const bool complete = taken == length;
    if (!complete || value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++invalid;
    } else {
      out.push_back(value);
    }
    // At least 1, so the loop advances; a complete but invalid sequence is skipped whole and
    // counted once.
    i += taken;
  }
  if (invalidCount) *invalidCount = invalid;
  return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so U+FFFD gets its own three bytes, EF BF BD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8::Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size() * 2);
  for (char32_t cp : codePoints) Append(out, cp);
  return out;
}

}  // namespace platform
