#include "platform/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <fribidi.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include "platform/core/debug.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

constexpr uint32_t kLatinTag = 0x4C61746E;     // Latn
constexpr uint32_t kHanTag = 0x48616E69;       // Hani
constexpr uint32_t kHiraganaTag = 0x48697261;  // Hira
constexpr uint32_t kKatakanaTag = 0x4B616E61;  // Kana
constexpr uint32_t kBopomofoTag = 0x426F706F;  // Bopo

// One explicit line of the text, analysed once and then wrapped.
struct Paragraph {
  std::u32string text;              // bidirectional controls left out
  std::vector<TextScript> scripts;  // resolved: never Common or Inherited
  std::vector<uint32_t> tags;       // ISO 15924 script for the shaper, resolved the same way
  std::vector<FaceId> faces;
  std::vector<uint8_t> levels;
  int baseLevel = 0;
  TextLanguage language = TextLanguage::Other;
};

FontRole RoleOf(TextScript script, TextLanguage language) {
  switch (script) {
    case TextScript::Arabic:
      return FontRole::Arabic;
    case TextScript::Cjk:
      return language == TextLanguage::Japanese             ? FontRole::Japanese
             : language == TextLanguage::TraditionalChinese ? FontRole::TraditionalChinese
                                                            : FontRole::Cjk;
    case TextScript::Thai:
      return FontRole::Thai;
    default:
      return FontRole::Latin;
  }
}

bool IsStrongScript(TextScript s) {
  return s != TextScript::Common && s != TextScript::Inherited;
}

bool IsStrongTag(uint32_t tag) {
  return tag != ScriptInfo::kCommonTag && tag != ScriptInfo::kInheritedTag && tag != ScriptInfo::kUnknownTag;
}

// libthai's dictionary word breaker, loaded on first use; nullptr (logged once) if its data is missing.
ThBrk* ThaiBreaker() {
  static ThBrk* const breaker = [] {
    ThBrk* b = th_brk_new(nullptr);
    if (!b) {
      Debug::LogWarning(
          "text: libthai's word dictionary did not load (install the package libthai-data); Thai lines break only "
          "at spaces");
    }
    return b;
  }();
  return breaker;
}

// Positions inside `text` where libthai finds a word boundary in a Thai stretch (never at its ends).
void AddThaiBreaks(const std::u32string& text, std::vector<std::size_t>& breaks) {
  for (std::size_t i = 0; i < text.size();) {
    if (!ScriptInfo::IsThai(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && ScriptInfo::IsThai(text[j])) ++j;
    if (j - i >= 2) {
      if (ThBrk* breaker = ThaiBreaker()) {
        std::vector<thwchar_t> wide(text.begin() + static_cast<std::ptrdiff_t>(i),
                                    text.begin() + static_cast<std::ptrdiff_t>(j));
        wide.push_back(0);
        std::vector<int> positions(j - i);
        const int found =
            th_brk_wc_find_breaks(breaker, wide.data(), positions.data(), static_cast<std::size_t>(j - i));
        for (int k = 0; k < found; ++k) {
          const int at = positions[static_cast<std::size_t>(k)];
          if (at > 0 && static_cast<std::size_t>(at) < j - i) breaks.push_back(i + static_cast<std::size_t>(at));
        }
      }
    }
    i = j;
  }
}

class Builder {
 public:
  Builder(FontLibrary& fonts, const TextStyle& style, int pixelSize)
      : _fonts(fonts), _style(style), _pixelSize(pixelSize) {}

  Paragraph Analyse(const std::u32string& text) const {
    Paragraph p;
    ResolveLevels(text, p);
    ResolveScripts(p);
    p.language = _style.language == TextLanguage::InEffect ? TextLanguage::Other : _style.language;
    // Kana are Japanese only: a text that has any is Japanese and takes Japanese forms for its kanji too.
    if (std::any_of(p.text.begin(), p.text.end(), ScriptInfo::IsKana)) p.language = TextLanguage::Japanese;
    AssignFaces(p);
    return p;
  }

  // Line ranges [begin, end) of the paragraph, trailing spaces at wrap points left out.
  // `brokeInsideWord` is set when a piece with no break point had to be cut between characters.
  std::vector<std::pair<std::size_t, std::size_t>> Wrap(const Paragraph& p, bool& brokeInsideWord) const {
    const std::size_t n = p.text.size();
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    if (_style.maxWidth <= 0 || n == 0) {
      lines.emplace_back(0, n);
      return lines;
    }
    const std::vector<std::size_t> breaks = BreakPositions(p.text);
    const float maxWidth = _style.maxWidth;
    std::size_t start = 0;
    while (start < n) {
      if (TrimEnd(p.text, start, n) == start) {  // only spaces are left
        if (lines.empty()) lines.emplace_back(start, n);
        break;
      }
      // The break points that end a non-empty line from `start`; a line is wider the further it reaches, so the
      // last one that fits is found by bisection (a few measurements a line, not one per break point).
      std::vector<std::size_t> candidates;
      for (auto it = std::upper_bound(breaks.begin(), breaks.end(), start); it != breaks.end(); ++it) {
        if (TrimEnd(p.text, start, *it) != start) candidates.push_back(*it);
      }
      const std::size_t firstSegmentEnd = candidates.empty() ? n : TrimEnd(p.text, start, candidates.front());
      auto fits = [&](std::size_t k) {
        return static_cast<float>(MakeLine(p, start, TrimEnd(p.text, start, candidates[k])).width) <= maxWidth;
      };
      std::size_t best = 0;
      if (!candidates.empty() && fits(0)) {
        std::size_t lo = 0, hi = candidates.size();  // candidates[lo] fits; from hi on, none is taken
        if (fits(hi - 1)) lo = hi - 1;
        while (hi - lo > 1) {
          const std::size_t mid = lo + (hi - lo) / 2;
          if (fits(mid))
            lo = mid;
          else
            hi = mid;
        }
        best = candidates[lo];
      }
      if (best != 0) {
        lines.emplace_back(start, TrimEnd(p.text, start, best));
        start = best;
        continue;
      }
      // Nothing up to the first break point fits: break inside the word, between clusters, keeping at least one.
      std::size_t cut = NextCluster(p.text, start, firstSegmentEnd);
      for (std::size_t at = cut; at < firstSegmentEnd;) {
        const std::size_t next = NextCluster(p.text, at, firstSegmentEnd);
        if (static_cast<float>(MakeLine(p, start, next).width) > maxWidth) break;
        cut = next;
        at = next;
      }
      if (cut < firstSegmentEnd) brokeInsideWord = true;
      lines.emplace_back(start, cut);
      start = cut;
    }
    return lines;
  }

  LaidLine MakeLine(const Paragraph& p, std::size_t begin, std::size_t end) const {
    LaidLine line;
    line.rightToLeft = p.baseLevel == 1;
    // Spaces that end a line take the paragraph's direction, so they stay at its end.
    std::size_t trailing = end;
    while (trailing > begin && ScriptInfo::IsSpace(p.text[trailing - 1])) --trailing;
    for (std::size_t i = begin; i < end; ++i) {
      const int level = i >= trailing ? p.baseLevel : p.levels[i];
      const Shaping shaping{(level & 1) != 0, p.tags[i]};
      if (line.runs.empty() || line.runs.back().face != p.faces[i] || line.runs.back().shaping != shaping ||
          line.runs.back().level != level) {
        LaidRun run;
        run.face = p.faces[i];
        run.shaping = shaping;
        run.level = level;
        run.script = p.scripts[i];
        line.runs.push_back(std::move(run));
      }
      line.runs.back().text.push_back(p.text[i]);
    }
    Reorder(line.runs);
    for (LaidRun& run : line.runs) {
      MeasureRun(run);
      line.width += run.width;
    }
    return line;
  }

 private:
  void ResolveScripts(Paragraph& p) const {
    const std::size_t n = p.text.size();
    p.scripts.assign(n, TextScript::Common);
    // Neutrals and marks take the script before them; leading ones the script after them.
    TextScript last = TextScript::Common;
    for (std::size_t i = 0; i < n; ++i) {
      const TextScript own = ScriptInfo::ScriptOf(p.text[i]);
      if (IsStrongScript(own)) last = own;
      p.scripts[i] = IsStrongScript(own) ? own : last;
    }
    TextScript next = TextScript::Latin;
    for (std::size_t i = n; i-- > 0;) {
      if (IsStrongScript(p.scripts[i])) {
        next = p.scripts[i];
      } else {
        p.scripts[i] = next;
      }
    }
    // The same for the shaper's script, which tells Cyrillic from Latin and kana from kanji. A digit, space or
    // punctuation mark joins the script before it when it sits at the same bidirectional level (so it shares a
    // run), else the one after it at its level; a text of such characters alone is shaped as Latin.
    const std::size_t none = n;
    std::vector<std::size_t> prevStrong(n, none), nextStrong(n, none);
    std::vector<uint32_t> own(n);
    for (std::size_t i = 0, lastAt = none; i < n; ++i) {
      own[i] = ScriptInfo::ScriptTag(p.text[i]);
      // Japanese mixes kanji, hiragana and katakana in every word: one run of Han script, as the shaper treats
      // them alike, rather than a run per character class.
      if (own[i] == kHiraganaTag || own[i] == kKatakanaTag || own[i] == kBopomofoTag) own[i] = kHanTag;
      prevStrong[i] = lastAt;
      if (IsStrongTag(own[i])) lastAt = i;
    }
    for (std::size_t i = n, nextAt = none; i-- > 0;) {
      nextStrong[i] = nextAt;
      if (IsStrongTag(own[i])) nextAt = i;
    }
    p.tags.assign(n, kLatinTag);
    for (std::size_t i = 0; i < n; ++i) {
      if (IsStrongTag(own[i])) {
        p.tags[i] = own[i];
        continue;
      }
      const std::size_t before = prevStrong[i], after = nextStrong[i];
      const bool inherited = own[i] == ScriptInfo::kInheritedTag;
      if (before != none && (inherited || after == none || p.levels[before] == p.levels[i])) {
        p.tags[i] = p.tags[before];
      } else if (after != none && (before == none || p.levels[after] == p.levels[i])) {
        p.tags[i] = own[after];
      } else if (before != none) {
        p.tags[i] = p.tags[before];
      }
    }
  }

  void AssignFaces(Paragraph& p) const {
    const std::size_t n = p.text.size();
    p.faces.assign(n, kNoFace);
    for (std::size_t i = 0; i < n; ++i) {
      const char32_t cp = p.text[i];
      // Digits, spaces and ASCII punctuation next to Chinese, Japanese or Korean take the Latin font, as they do
      // in Latin text: the same numbers everywhere, and no serif digits or wide spaces from a Ming face.
      const FontRole role =
          p.scripts[i] == TextScript::Cjk && cp < 0x80 ? FontRole::Latin : RoleOf(p.scripts[i], p.language);
      const FaceId preferred = _fonts.RoleFace(role, _style.bold);
      const bool ignorable = ScriptInfo::IsDefaultIgnorable(cp);
      // A mark stays with its base when the base's font can draw it, so the shaper can place it.
      if (i > 0 && (ignorable || ScriptInfo::IsMark(cp))) {
        if (ignorable || _fonts.Provides(p.faces[i - 1], _pixelSize, cp)) {
          p.faces[i] = p.faces[i - 1];
          continue;
        }
      }
      p.faces[i] = ignorable ? preferred : _fonts.FaceFor(cp, preferred, _style.bold, _pixelSize);
    }
  }

  // The levels of the full bidirectional algorithm (FriBidi: explicit embeddings and isolates, numbers, paired
  // brackets), the paragraph's direction from its first strong letter; the controls themselves are then left out.
  static void ResolveLevels(const std::u32string& text, Paragraph& p) {
    const std::size_t n = text.size();
    std::vector<FriBidiLevel> levels(n, 0);
    p.baseLevel = 0;
    if (n > 0) {
      const std::vector<FriBidiChar> chars(text.begin(), text.end());
      std::vector<FriBidiCharType> types(n);
      std::vector<FriBidiBracketType> brackets(n);
      const auto length = static_cast<FriBidiStrIndex>(n);
      fribidi_get_bidi_types(chars.data(), length, types.data());
      fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
      FriBidiParType base = FRIBIDI_PAR_ON;
      if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0) {
        std::fill(levels.begin(), levels.end(), FriBidiLevel{0});  // out of memory: drawn left to right
      } else {
        p.baseLevel = FRIBIDI_IS_RTL(base) ? 1 : 0;
      }
    }
    p.text.reserve(n);
    p.levels.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      if (ScriptInfo::IsBidiControl(text[i])) continue;
      p.text.push_back(text[i]);
      p.levels.push_back(static_cast<uint8_t>(levels[i]));
    }
  }

  // Reverses every maximal sequence of runs at or above each level, from the highest down to the lowest odd one,
  // so right-to-left runs read from the right and the numbers and Latin words inside them stay left to right.
  static void Reorder(std::vector<LaidRun>& runs) {
    if (runs.empty()) return;
    int highest = 0;
    int lowest = 255;
    for (const LaidRun& r : runs) {
      highest = std::max(highest, r.level);
      lowest = std::min(lowest, r.level);
    }
    const int lowestOdd = (lowest & 1) ? lowest : lowest + 1;
    for (int level = highest; level >= lowestOdd; --level) {
      for (std::size_t i = 0; i < runs.size();) {
        if (runs[i].level < level) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < runs.size() && runs[j].level >= level) ++j;
        std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
      }
    }
  }

  void MeasureRun(LaidRun& run) const {
    run.utf8 = Utf8::Encode(run.text);
    run.font = _fonts.Font(run.face, _pixelSize, run.shaping);
    run.width = run.height = run.baseline = 0;
    if (!run.font) return;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) != 0) return;
    run.width = w;
    run.height = h;
    const int ascent = TTF_FontAscent(run.font);
    const int fontHeight = TTF_FontHeight(run.font);
    int ystart = 0;
    // SDL_ttf grows the box when a glyph reaches above the ascent or below the font height, and shifts the
    // baseline down by the part above. Which side grew is not reported; the glyphs' own extents below tell it.
    if (h > fontHeight) {
      int bottom = fontHeight;
      for (char32_t cp : run.text) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(run.font, cp, &minX, &maxX, &minY, &maxY, &advance) == 0) {
          bottom = std::max(bottom, ascent - minY);
        }
      }
      ystart = std::max(0, h - bottom);
    }
    run.baseline = ascent + ystart;
  }

  static std::size_t TrimEnd(const std::u32string& text, std::size_t begin, std::size_t end) {
    while (end > begin && ScriptInfo::IsSpace(text[end - 1])) --end;
    return end;
  }

  static std::size_t NextCluster(const std::u32string& text, std::size_t at, std::size_t limit) {
    std::size_t next = at + 1;
    while (next < limit && !ScriptInfo::ClusterBoundary(text[next - 1], text[next])) ++next;
    return next;
  }

  // Where a wrapped line may start: after spaces and U+200B, between CJK characters (not before closing
  // punctuation or small kana, not after an opening bracket), between Thai words, and the paragraph's end.
  static std::vector<std::size_t> BreakPositions(const std::u32string& text) {
    std::vector<std::size_t> breaks;
    for (std::size_t i = 1; i < text.size(); ++i) {
      const char32_t a = text[i - 1], b = text[i];
      if (ScriptInfo::IsSpace(b)) continue;
      const bool afterSpace = ScriptInfo::IsSpace(a) || a == 0x200B;
      const bool ideographic = (ScriptInfo::IsIdeographic(a) || ScriptInfo::IsIdeographic(b)) &&
                               !ScriptInfo::NoBreakBefore(b) && !ScriptInfo::NoBreakAfter(a) &&
                               ScriptInfo::ClusterBoundary(a, b);
      if (afterSpace || ideographic) breaks.push_back(i);
    }
    AddThaiBreaks(text, breaks);
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    breaks.push_back(text.size());
    return breaks;
  }

  FontLibrary& _fonts;
  const TextStyle& _style;
  int _pixelSize;
};

// Splits at explicit breaks; drops carriage returns before a line feed and other control characters, and
// turns a tab into a space.
std::vector<std::u32string> SplitParagraphs(std::u32string_view text) {
  std::vector<std::u32string> paragraphs(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp == U'\r') {
      if (i + 1 < text.size() && text[i + 1] == U'\n') continue;
      cp = U'\n';
    }
    if (ScriptInfo::IsLineBreak(cp)) {
      paragraphs.emplace_back();
      continue;
    }
    if (cp == U'\t') cp = U' ';
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    paragraphs.back().push_back(cp);
  }
  return paragraphs;
}

}  // namespace

LaidText TextLayout::Build(FontLibrary& fonts, std::u32string_view text, const TextStyle& style, int pixelSize) {
  LaidText out;
  out.pixelSize = pixelSize;
  Builder builder(fonts, style, pixelSize);
  for (std::u32string& paragraphText : SplitParagraphs(text)) {
    const Paragraph p = builder.Analyse(paragraphText);
    for (auto [begin, end] : builder.Wrap(p, out.brokeInsideWord)) out.lines.push_back(builder.MakeLine(p, begin, end));
  }
  int ascent = 0, descent = 0;
  bool anyRun = false;
  for (const LaidLine& line : out.lines) {
    out.width = std::max(out.width, line.width);
    for (const LaidRun& run : line.runs) {
      if (!run.font) continue;
      anyRun = true;
      ascent = std::max(ascent, run.baseline);
      descent = std::max(descent, run.height - run.baseline);
    }
  }
  if (!anyRun || out.width <= 0) {
    out.lines.clear();
    out.width = 0;
    return out;
  }
  // One pitch for every line, so a paragraph reads evenly whichever fonts each line happens to use.
  const int lineHeight = ascent + descent;
  const int pitch = std::max(1, static_cast<int>(std::lround(static_cast<float>(lineHeight) * style.lineSpacing)));
  const int lineCount = static_cast<int>(out.lines.size());
  out.height = lineHeight + (lineCount - 1) * pitch;
  for (int i = 0; i < lineCount; ++i) {
    LaidLine& line = out.lines[static_cast<std::size_t>(i)];
    line.baseline = ascent + i * pitch;
    switch (style.align) {
      case TextAlign::Left:
        line.x = 0;
        break;
      case TextAlign::Center:
        line.x = (out.width - line.width) / 2;
        break;
      case TextAlign::Right:
        line.x = out.width - line.width;
        break;
    }
    int x = line.x;
    for (LaidRun& run : line.runs) {
      run.x = x;
      run.y = line.baseline - run.baseline;
      x += run.width;
    }
  }
  return out;
}

}  // namespace platform
