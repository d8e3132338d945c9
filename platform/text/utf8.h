// UTF-8 to code points and back, for the text layer. Decoding never reads past the end of its input and turns
// every malformed sequence (stray continuation bytes, truncated or overlong sequences, surrogates, values past
// U+10FFFF) into one U+FFFD, so the layout code only ever sees valid code points.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;
  // Decodes `text`; `invalidCount` (optional) receives how many malformed sequences were replaced.
  static std::u32string Decode(std::string_view text, int* invalidCount = nullptr);
  // Encodes code points; anything that is not a Unicode scalar value is written as U+FFFD.
  static std::string Encode(std::u32string_view codePoints);
  static void Append(std::string& out, char32_t codePoint);
};

}  // namespace platform
