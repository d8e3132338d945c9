// What the text layer needs to know about a code point without a full Unicode database: its script (which font
// family draws it), its bidirectional class (which way it runs), and whether a line may break next to it. The
// tables cover the scripts of the app's twenty languages and the punctuation around them; anything else counts
// as a left-to-right letter of no particular script, which is the safe default for drawing and breaking.
#pragma once

#include <cstdint>

namespace platform {

// The script groups that pick a font family. Common and Inherited take the script of their neighbours.
enum class TextScript { Common, Inherited, Latin, Arabic, Cjk, Thai };

// Simplified bidirectional classes: strong left-to-right, strong right-to-left, numbers (European and Arabic-Indic
// digits), number separators and terminators (only numeric next to digits), neutrals, and non-spacing marks.
enum class BidiClass { L, R, Number, NumberSeparator, NumberTerminator, Neutral, Mark };

class ScriptInfo {
 public:
  static TextScript ScriptOf(char32_t cp);
  // The Unicode script property as an ISO 15924 tag packed big-endian ('Latn', 'Cyrl', 'Hira', 'Hani', ...), from
  // HarfBuzz's Unicode data: kCommonTag for digits, spaces and punctuation, kInheritedTag for combining marks.
  static uint32_t ScriptTag(char32_t cp);
  static constexpr uint32_t kCommonTag = 0x5A797979;     // Zyyy
  static constexpr uint32_t kInheritedTag = 0x5A696E68;  // Zinh
  static constexpr uint32_t kUnknownTag = 0x5A7A7A7A;    // Zzzz
  // Hiragana and katakana: a text with any is Japanese, whatever language it is said to be in.
  static bool IsKana(char32_t cp);
  // The characters that steer the bidirectional algorithm (embeddings, overrides, isolates, direction marks).
  // They are resolved and then left out of the drawn runs.
  static bool IsBidiControl(char32_t cp);
  // Thai letters, vowels, tone marks and digits: the text libthai's word breaker reads.
  static bool IsThai(char32_t cp);
  static BidiClass BidiOf(char32_t cp);
  // Non-spacing marks and the Thai vowels and tone marks drawn above or below a consonant: they belong to the
  // character before them and never start a line or a run of their own.
  static bool IsMark(char32_t cp);
  // Zero-width formatting characters (joiners, direction marks, variation selectors, the byte order mark): the
  // shaper handles them, so they need no glyph and stay in the run around them.
  static bool IsDefaultIgnorable(char32_t cp);
  static bool IsSpace(char32_t cp);
  // Ideographs and kana: a line may break between two of them without a space. (Not Hangul: Korean breaks at
  // spaces.)
  static bool IsIdeographic(char32_t cp);
  // Closing punctuation and small kana that must not start a line; opening brackets that must not end one.
  static bool NoBreakBefore(char32_t cp);
  static bool NoBreakAfter(char32_t cp);
  // Whether a line that must break inside a word (nothing else fits) may break between `before` and `after`:
  // never inside a cluster of base and marks, never after a Thai leading vowel or before a following vowel.
  static bool ClusterBoundary(char32_t before, char32_t after);
  // Explicit line breaks: line feed, line and paragraph separators. A carriage return is dropped by the layout.
  static bool IsLineBreak(char32_t cp);
};

}  // namespace platform
