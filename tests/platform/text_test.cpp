// Text rasterising: every language of the app's table drawn with a font that has its characters, Arabic joined
// and right to left with its numbers left to right, wrapping, alignment, and bad input. Needs the fonts of
// scripts/install-deps (DejaVu Sans, WenQuanYi Micro Hei, Loma). Also writes one PNG per language and a sheet of
// them into the build directory (tests/text_samples/) for a person to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/core/debug.h"
#include "platform/text/script_info.h"
#include "platform/text/text_rasterizer.h"
#include "platform/text/utf8.h"

namespace {

using platform::Image;
using platform::TextAlign;
using platform::TextLayoutInfo;
using platform::TextRasterizer;
using platform::TextRunInfo;
using platform::TextStyle;
using platform::Utf8;

constexpr const char* kLatinFamily = "DejaVu Sans";
constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";
constexpr const char* kThaiFamily = "Loma";
constexpr const char* kJapaneseFamily = "IPAPGothic";
constexpr const char* kTraditionalFamily = "AR PL UMing TW";

struct LanguageSample {
  const char* code;  // the language's name in the app's table
  const char* text;
  const char* family;  // the family that must draw the language's own letters
  bool rightToLeft;
};

// One sample per language of the table. "My" is taken to be Malay (Latin script).
const std::vector<LanguageSample>& Samples() {
  static const std::vector<LanguageSample> samples = {
      {"En", "English: Choose a level!", kLatinFamily, false},
      {"PT", "Português: Escolha um nível", kLatinFamily, false},
      {"JP", "日本語: レベルを選んでください。", kJapaneseFamily, false},
      {"Thai", "ภาษาไทย: เลือกระดับ ที่นี่ ผู้ใหญ่ น้ำ", kThaiFamily, false},
      {"Ru", "Русский: Выберите уровень", kLatinFamily, false},
      {"My", "Bahasa Melayu: Pilih tahap", kLatinFamily, false},
      {"Vi", "Tiếng Việt: Chọn cấp độ, Ở Ặ Ế", kLatinFamily, false},
      {"Ar", "العربية: اختر المستوى 12", kLatinFamily, true},
      {"Tr", "Türkçe: Bir seviye seçin ğış", kLatinFamily, false},
      {"Phi", "Filipino: Pumili ng antas", kLatinFamily, false},
      {"CN", "中文：选择关卡", kCjkFamily, false},
      {"De", "Deutsch: Wähle ein Level, Größe", kLatinFamily, false},
      {"IDN", "Bahasa Indonesia: Pilih level", kLatinFamily, false},
      {"Es", "Español: ¿Elige un nivel? ¡Sí!", kLatinFamily, false},
      {"Fr", "Français : « Choisissez un niveau »", kLatinFamily, false},
      {"TW", "繁體中文：選擇關卡", kTraditionalFamily, false},
      {"Kr", "한국어: 레벨을 선택하세요", kCjkFamily, false},
      {"Br", "Português (Brasil): Escolha uma fase", kLatinFamily, false},
      {"MX", "Español (México): Elige un nivel, año", kLatinFamily, false},
  };
  return samples;
}

TextStyle Style(float size = 32, TextAlign align = TextAlign::Center, float maxWidth = 0) {
  TextStyle style;
  style.fontSize = size;
  style.align = align;
  style.maxWidth = maxWidth;
  return style;
}

int Ink(const Image& image, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = image.width;
  if (y1 < 0) y1 = image.height;
  int ink = 0;
  for (int y = std::max(0, y0); y < std::min(y1, image.height); ++y) {
    for (int x = std::max(0, x0); x < std::min(x1, image.width); ++x) ink += image.Pixel(x, y)[3] > 0;
  }
  return ink;
}

// Leftmost and rightmost inked columns in rows [y0, y1); {-1, -1} if none.
std::pair<int, int> InkColumns(const Image& image, int y0, int y1) {
  int left = -1, right = -1;
  for (int x = 0; x < image.width; ++x) {
    if (Ink(image, x, y0, x + 1, y1) > 0) {
      if (left < 0) left = x;
      right = x;
    }
  }
  return {left, right};
}

std::vector<const TextRunInfo*> AllRuns(const TextLayoutInfo& layout) {
  std::vector<const TextRunInfo*> runs;
  for (const auto& line : layout.lines) {
    for (const auto& run : line.runs) runs.push_back(&run);
  }
  return runs;
}

// Opens the run's font file on its own, so the check does not trust the rasteriser's answer.
class CoverageChecker {
 public:
  ~CoverageChecker() {
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
  }
  // Characters of the layout whose run's font has no glyph for them, as "U+XXXX in <family>".
  std::vector<std::string> Missing(const TextLayoutInfo& layout) {
    std::vector<std::string> missing;
    for (const TextRunInfo* run : AllRuns(layout)) {
      TTF_Font* font = Open(run->file, run->faceIndex, layout.pixelSize);
      if (!font) {
        missing.push_back("cannot open " + run->file);
        continue;
      }
      for (char32_t cp : Utf8::Decode(run->text)) {
        if (platform::ScriptInfo::IsDefaultIgnorable(cp) || TTF_GlyphIsProvided32(font, cp)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "U+%04X in ", static_cast<unsigned>(cp));
        missing.push_back(name + run->family);
      }
    }
    return missing;
  }

 private:
  TTF_Font* Open(const std::string& file, int index, int size) {
    auto key = std::make_tuple(file, index, size);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), size, index);
    _fonts[key] = font;
    return font;
  }
  std::map<std::tuple<std::string, int, int>, TTF_Font*> _fonts;
};

class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TTF_Init(); }
  static void TearDownTestSuite() { TTF_Quit(); }
  void SetUp() override { ASSERT_TRUE(TextRasterizer::Init()) << "fonts missing: run scripts/install-deps"; }
};

// [SECTION] Every language

TEST_F(TextTest, EveryLanguageIsDrawnWithAFontThatHasItsCharacters) {
  CoverageChecker coverage;
  for (const LanguageSample& sample : Samples()) {
    SCOPED_TRACE(sample.code);
    TextStyle style = Style(32);
    style.language = TextRasterizer::LanguageFromCode(sample.code);
    const TextLayoutInfo layout = TextRasterizer::Layout(sample.text, style);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].rightToLeft, sample.rightToLeft);
    EXPECT_EQ(coverage.Missing(layout), std::vector<std::string>{});
    // The language's own letters (the first run's script, or the Arabic run) come from the expected family.
    bool sawFamily = false;
    for (const TextRunInfo* run : AllRuns(layout)) {
      const auto script = run->script;
      if (script == platform::TextScript::Latin) {
        EXPECT_EQ(run->family, kLatinFamily) << run->text;
      }
      if (run->family == sample.family) sawFamily = true;
    }
    EXPECT_TRUE(sawFamily) << "no run drawn with " << sample.family;
    const Image image = TextRasterizer::Render(sample.text, style);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(platform::Vec2(static_cast<float>(image.width), static_cast<float>(image.height)),
              TextRasterizer::Measure(sample.text, style));
    EXPECT_GT(Ink(image), image.width * image.height / 20) << "too little ink";
    EXPECT_EQ(image.Pixel(image.width / 2, image.height / 2)[0], 255);  // white; the caller tints
  }
}

TEST_F(TextTest, MixedTextSplitsIntoRunsByScriptAndFontCoverage) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> runs;  // text and family, in visual order
  };
  const std::vector<Case> cases = {
      {"Level 3: 日本語 ไทย",
       {{"Level 3: ", kLatinFamily}, {"日本語", kCjkFamily}, {" ", kLatinFamily}, {"ไทย", kThaiFamily}}},
      // Digits and ASCII punctuation among Chinese characters are drawn like those of Latin text.
      {"日本 2024年", {{"日本", kCjkFamily}, {" 2024", kLatinFamily}, {"年", kCjkFamily}}},
      // Loma has no star: it falls back to the Latin font, and the Thai text after it returns to Loma.
      {"ภาษา ★ ไทย", {{"ภาษา ", kThaiFamily}, {"★", kLatinFamily}, {" ไทย", kThaiFamily}}},
      {"Русский한국어", {{"Русский", kLatinFamily}, {"한국어", kCjkFamily}}},
  };
  CoverageChecker coverage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextLayoutInfo layout = TextRasterizer::Layout(c.text, Style());
    std::vector<std::pair<std::string, std::string>> runs;
    for (const TextRunInfo* run : AllRuns(layout)) runs.emplace_back(run->text, run->family);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(coverage.Missing(layout), std::vector<std::string>{});
    // Runs sit side by side on one baseline.
    const auto& line = layout.lines.at(0);
    int x = line.x;
    for (const TextRunInfo& run : line.runs) {
      EXPECT_EQ(run.x, x);
      x += run.width;
    }
  }
}

TEST_F(TextTest, BoldUsesTheBoldFaceWhereTheFamilyHasOne) {
  TextStyle bold = Style();
  bold.bold = true;
  const TextLayoutInfo latin = TextRasterizer::Layout("Bold", bold);
  EXPECT_NE(latin.lines.at(0).runs.at(0).file.find("Bold"), std::string::npos) << latin.lines[0].runs[0].file;
  // WenQuanYi Micro Hei has no bold face: it is emboldened, so it is still drawn from its one file and heavier.
  const TextLayoutInfo cjk = TextRasterizer::Layout("中文", bold);
  EXPECT_EQ(cjk.lines.at(0).runs.at(0).family, kCjkFamily);
  for (const char* text : {"Bold", "中文", "ภาษาไทย"}) {
    SCOPED_TRACE(text);
    EXPECT_GT(Ink(TextRasterizer::Render(text, bold)), Ink(TextRasterizer::Render(text, Style())));
  }
}

// [SECTION] Arabic

TEST_F(TextTest, ArabicLettersJoin) {
  const std::string joined = "العربية";
  // The same letters with a zero-width non-joiner between each pair keep their isolated forms.
  std::string isolated;
  for (char32_t cp : Utf8::Decode(joined)) {
    if (!isolated.empty()) Utf8::Append(isolated, 0x200C);
    Utf8::Append(isolated, cp);
  }
  const Image a = TextRasterizer::Render(joined, Style(48));
  const Image b = TextRasterizer::Render(isolated, Style(48));
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  EXPECT_NE(a.width, b.width) << "joined and isolated forms are equally wide: the text was not shaped";
  // Joined letters touch: fewer blank columns run through the word than between isolated letters.
  auto gaps = [](const Image& image) {
    int count = 0;
    bool inInk = false;
    for (int x = 0; x < image.width; ++x) {
      const bool ink = Ink(image, x, 0, x + 1, image.height) > 0;
      if (inInk && !ink) ++count;
      inInk = ink;
    }
    return count;
  };
  EXPECT_LT(gaps(a), gaps(b));
  const TextLayoutInfo layout = TextRasterizer::Layout(joined, Style(48));
  ASSERT_EQ(AllRuns(layout).size(), 1u);
  EXPECT_TRUE(layout.lines[0].runs[0].rightToLeft);
}

TEST_F(TextTest, LatinDrawnAfterArabicIsUnaffected) {
  const Image before = TextRasterizer::Render("Score 120 points", Style());
  TextRasterizer::Render("العربية 120", Style());
  const Image after = TextRasterizer::Render("Score 120 points", Style());
  EXPECT_EQ(before.width, after.width);
  EXPECT_EQ(before.rgba, after.rgba);
}

TEST_F(TextTest, NumbersInsideArabicRunLeftToRight) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;  // visual order, left to right
    std::vector<bool> rightToLeft;
  };
  const std::vector<Case> cases = {
      {"مرحبا 123 عالم", {" عالم", "123", "مرحبا "}, {true, false, true}},
      {"مرحبا ١٢٣ عالم", {" عالم", "١٢٣", "مرحبا "}, {true, false, true}},
      {"السعر 3.50 اليوم", {" اليوم", "3.50", "السعر "}, {true, false, true}},
      // A Latin word inside Arabic keeps its own order too.
      {"مرحبا Level عالم", {" عالم", "Level", "مرحبا "}, {true, false, true}},
      // Arabic inside a left-to-right line: the Arabic word is one right-to-left run in place.
      {"Hello العربية world", {"Hello ", "العربية", " world"}, {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextLayoutInfo layout = TextRasterizer::Layout(c.text, Style());
    ASSERT_EQ(layout.lines.size(), 1u);
    std::vector<std::string> runs;
    std::vector<bool> rtl;
    for (const TextRunInfo& run : layout.lines[0].runs) {
      runs.push_back(run.text);
      rtl.push_back(run.rightToLeft);
    }
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(rtl, c.rightToLeft);
  }
}

TEST_F(TextTest, DigitsInsideArabicAreDrawnAsTheyAreAlone) {
  // The pixels of the number inside the Arabic line equal the number drawn on its own: not mirrored, not reversed.
  const TextStyle style = Style(40);
  const TextLayoutInfo inArabic = TextRasterizer::Layout("مرحبا 1234 عالم", style);
  const TextLayoutInfo alone = TextRasterizer::Layout("1234", style);
  const TextRunInfo& digits = inArabic.lines.at(0).runs.at(1);
  const TextRunInfo& reference = alone.lines.at(0).runs.at(0);
  ASSERT_EQ(digits.text, "1234");
  ASSERT_EQ(digits.width, reference.width);
  const Image a = TextRasterizer::Render("مرحبا 1234 عالم", style);
  const Image b = TextRasterizer::Render("1234", style);
  int differing = 0;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      differing += a.Pixel(digits.x + x, digits.y + y)[3] != b.Pixel(reference.x + x, reference.y + y)[3];
    }
  }
  EXPECT_EQ(differing, 0);
  const Image reversed = TextRasterizer::Render("4321", style);
  EXPECT_NE(reversed.rgba, b.rgba);
}

// [SECTION] Scripts, directions, Thai words and CJK forms

std::vector<std::string> RunTexts(const TextLayoutInfo& layout) {
  std::vector<std::string> texts;
  for (const TextRunInfo* run : AllRuns(layout)) texts.push_back(run->text);
  return texts;
}

TEST_F(TextTest, EveryRunTellsTheShaperItsOwnScript) {
  struct Case {
    const char* text;
    std::vector<std::string> tags;  // per run, visual order
  };
  const std::vector<Case> cases = {
      {"Tiếng Việt: Ế Ở", {"Latn"}},
      {"Выберите 12", {"Cyrl"}},
      {"Level 3 Уровень", {"Latn", "Cyrl"}},
      {"日本語です", {"Hani"}},  // kanji and kana shaped together
      {"한국어韓國", {"Hang", "Hani"}},
      {"ภาษาไทย", {"Thai"}},
      {"12 345", {"Latn"}},  // no letter at all: shaped as Latin
      // The digits inside Arabic are their own left-to-right run, still of the Arabic sentence.
      {"مرحبا 12 عالم", {"Arab", "Arab", "Arab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextLayoutInfo layout = TextRasterizer::Layout(c.text, Style());
    std::vector<std::string> tags;
    for (const TextRunInfo* run : AllRuns(layout)) tags.push_back(run->scriptTag);
    EXPECT_EQ(tags, c.tags) << ::testing::PrintToString(RunTexts(layout));
  }
  // The script reaches the font: a Vietnamese capital with stacked marks is drawn exactly as SDL_ttf draws it with
  // "Latn" set by hand.
  const std::string capitals = "ẾỞẶ";
  const TextLayoutInfo layout = TextRasterizer::Layout(capitals, Style(64, TextAlign::Left));
  ASSERT_EQ(AllRuns(layout).size(), 1u);
  TTF_Font* font = TTF_OpenFontIndex(layout.lines[0].runs[0].file.c_str(), 64, layout.lines[0].runs[0].faceIndex);
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(TTF_SetFontScriptName(font, "Latn"), 0);
  SDL_Surface* direct = TTF_RenderUTF8_Blended(font, capitals.c_str(), SDL_Color{255, 255, 255, 255});
  ASSERT_NE(direct, nullptr);
  const Image drawn = TextRasterizer::Render(capitals, Style(64, TextAlign::Left));
  ASSERT_EQ(drawn.width, direct->w);
  ASSERT_EQ(drawn.height, direct->h);
  int differing = 0;
  for (int y = 0; y < direct->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(direct->pixels) + y * direct->pitch);
    for (int x = 0; x < direct->w; ++x) differing += (row[x] >> 24) != drawn.Pixel(x, y)[3];
  }
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(direct);
  TTF_CloseFont(font);
}

TEST_F(TextTest, BidirectionalOrderFollowsTheFullAlgorithm) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;  // visual order, left to right
  };
  const std::vector<Case> cases = {
      // After an Arabic letter, digits are an Arabic number: they run left to right, but "%" and "-" next to them
      // stay with the sentence, so the sign reads after the number (to its left) and the minus before it.
      {"نسبة الفوز 75% اليوم", {"% اليوم", "75", "نسبة الفوز "}},
      {"خصم -20% الآن", {"% الآن", "20", "خصم -"}},
      // In a left-to-right sentence "%" belongs to its number.
      {"Score 75% اليوم", {"Score 75% ", "اليوم"}},
      // A Latin name of two words inside an Arabic sentence reads left to right, as one piece.
      {"فاز Tom Smith اليوم", {" اليوم", "Tom Smith", "فاز "}},
      // Without an isolate the number after an Arabic name in English joins the Arabic; isolated, it does not.
      {"Winner: عمر 5 points", {"Winner: ", "5", "عمر ", " points"}},
      {"Winner: \u2068عمر\u2069 5 points", {"Winner: ", "عمر", " 5 points"}},
      // An isolate of Latin text with a number inside an Arabic sentence keeps its own order.
      {"اللاعب \u2066Level 5\u2069 فاز", {" فاز", "Level 5", "اللاعب "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextLayoutInfo layout = TextRasterizer::Layout(c.text, Style());
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(RunTexts(layout), c.runs);
  }
}

TEST_F(TextTest, ThaiLinesBreakBetweenWords) {
  // No spaces: the dictionary finds ยินดี|ต้อนรับ|สู่|เกม|ปริศนา.
  const std::vector<std::string> words = {"ยินดี", "ต้อนรับ", "สู่", "เกม", "ปริศนา"};
  const std::string text = "ยินดีต้อนรับสู่เกมปริศนา";
  for (float width : {110.f, 160.f, 230.f}) {
    SCOPED_TRACE(width);
    const TextLayoutInfo layout = TextRasterizer::Layout(text, Style(32, TextAlign::Left, width));
    ASSERT_GT(layout.lines.size(), 1u);
    EXPECT_FALSE(layout.brokeInsideWord);
    std::size_t word = 0;
    for (const auto& line : layout.lines) {
      EXPECT_LE(line.width, width);
      std::string lineText;
      for (const auto& run : line.runs) lineText += run.text;
      // Each line is whole words, in order.
      std::string rebuilt;
      while (word < words.size() && rebuilt.size() < lineText.size()) rebuilt += words[word++];
      EXPECT_EQ(lineText, rebuilt);
    }
    EXPECT_EQ(word, words.size());
  }
  // A word wider than the line is still cut, and the layout says so.
  EXPECT_TRUE(TextRasterizer::Layout("ปริศนา", Style(32, TextAlign::Left, 40)).brokeInsideWord);
  EXPECT_FALSE(TextRasterizer::Layout("ปริศนา", Style(32, TextAlign::Left, 400)).brokeInsideWord);
}

TEST_F(TextTest, CjkFontFollowsTheLanguageOfTheText) {
  // 直 and 骨 are shared code points drawn differently in Japan, mainland China and Taiwan.
  const std::string han = "直骨";
  struct Case {
    platform::TextLanguage language;
    const char* text;
    const char* family;
  };
  using L = platform::TextLanguage;
  const std::vector<Case> cases = {
      {L::Japanese, "直骨", kJapaneseFamily},
      {L::SimplifiedChinese, "直骨", kCjkFamily},
      {L::TraditionalChinese, "直骨", kTraditionalFamily},
      {L::Korean, "직선", kCjkFamily},
      {L::Other, "直骨", kCjkFamily},
      // Kana make a text Japanese whatever it is said to be.
      {L::SimplifiedChinese, "直す", kJapaneseFamily},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextStyle style = Style(48);
    style.language = c.language;
    const TextLayoutInfo layout = TextRasterizer::Layout(c.text, style);
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_EQ(layout.lines[0].runs.at(0).family, c.family);
  }
  // The language in effect applies to a style that names none; the glyphs really differ.
  TextStyle style = Style(48);
  TextRasterizer::SetLanguage(L::Japanese);
  const Image japanese = TextRasterizer::Render(han, style);
  EXPECT_EQ(TextRasterizer::Layout(han, style).lines.at(0).runs.at(0).family, kJapaneseFamily);
  TextRasterizer::SetLanguage(L::SimplifiedChinese);
  const Image chinese = TextRasterizer::Render(han, style);
  TextRasterizer::SetLanguage(L::Other);
  EXPECT_NE(japanese.rgba, chinese.rgba);
  // Codes from the command line and the language table's column names.
  EXPECT_EQ(TextRasterizer::LanguageFromCode("JP"), L::Japanese);
  EXPECT_EQ(TextRasterizer::LanguageFromCode("zh_TW"), L::TraditionalChinese);
  EXPECT_EQ(TextRasterizer::LanguageFromCode("CN"), L::SimplifiedChinese);
  EXPECT_EQ(TextRasterizer::LanguageFromCode("Kr"), L::Korean);
  EXPECT_EQ(TextRasterizer::LanguageFromCode("pt-BR"), L::Other);
}

// [SECTION] Lines: wrapping, alignment, spacing

TEST_F(TextTest, WrapsAtMaxWidthWithoutLosingCharacters) {
  struct Case {
    const char* text;
    float maxWidth;
    bool breaksOnlyAtSpaces;
  };
  const std::vector<Case> cases = {
      {"The thief runs to the exit, so block the road before he gets there", 260, true},
      {"Выберите уровень и нажмите кнопку, чтобы начать игру", 240, true},
      {"Chọn cấp độ rồi nhấn nút để bắt đầu trò chơi", 220, true},
      {"泥棒が出口に向かって走っています。道を塞いでください。", 200, false},
      {"小偷正在跑向出口，请在他到达之前挡住道路。", 180, false},
      {"레벨을 선택한 다음 버튼을 눌러 게임을 시작하세요", 200, true},
      {"เลือกระดับ แล้วกดปุ่ม เพื่อเริ่มเกม ที่นี่", 180, true},
      {"اختر المستوى ثم اضغط على الزر لبدء اللعبة 123", 200, true},
      // One word wider than the line: broken between characters, every line still within the width.
      {"Supercalifragilisticexpialidocious", 150, false},
      {"ภาษาไทยภาษาไทยภาษาไทยภาษาไทย", 120, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextStyle style = Style(32, TextAlign::Left, c.maxWidth);
    const TextLayoutInfo wrapped = TextRasterizer::Layout(c.text, style);
    const TextLayoutInfo single = TextRasterizer::Layout(c.text, Style(32, TextAlign::Left));
    ASSERT_GT(single.size.x, c.maxWidth) << "the case must need wrapping";
    EXPECT_GT(wrapped.lines.size(), 1u);
    EXPECT_LE(wrapped.size.x, c.maxWidth);
    EXPECT_GT(wrapped.size.y, single.size.y);
    EXPECT_EQ(wrapped.size, TextRasterizer::Measure(c.text, style));
    std::u32string joined;
    for (const auto& line : wrapped.lines) {
      EXPECT_LE(line.width, c.maxWidth);
      std::u32string lineText;
      // Runs are in visual order; the characters are compared as a multiset-free sequence per line in logical
      // order, which for a right-to-left line is the runs read from the right.
      std::vector<const TextRunInfo*> runs;
      for (const auto& run : line.runs) runs.push_back(&run);
      if (line.rightToLeft) std::reverse(runs.begin(), runs.end());
      for (const TextRunInfo* run : runs) lineText += Utf8::Decode(run->text);
      ASSERT_FALSE(lineText.empty());
      EXPECT_FALSE(platform::ScriptInfo::IsSpace(lineText.front())) << "a wrapped line starts with a space";
      EXPECT_FALSE(platform::ScriptInfo::NoBreakBefore(lineText.front())) << "closing punctuation starts a line";
      if (!joined.empty() && c.breaksOnlyAtSpaces) joined += U' ';
      joined += lineText;
    }
    std::u32string expected = Utf8::Decode(c.text);
    if (!c.breaksOnlyAtSpaces) {
      std::erase_if(expected, [](char32_t cp) { return cp == U' '; });
      std::erase_if(joined, [](char32_t cp) { return cp == U' '; });
    }
    EXPECT_EQ(Utf8::Encode(joined), Utf8::Encode(expected));
  }
}

// A measurement walks sizes on one font per face (a best-fit search), and a text drawn at the size a search
// ended on is drawn with that font: the figures and the pixels must be those of a font opened at the size.
// Every language, bold, and wrapped lines, at sizes in no order.
TEST_F(TextTest, MeasuringAtSizeAfterSizeGivesTheFiguresAndPixelsOfAFreshFont) {
  std::vector<TextStyle> styles;
  for (const float size : {37.f, 19.f, 53.f, 26.f, 44.f, 23.f}) {
    styles.push_back(Style(size));
    TextStyle bold = Style(size, TextAlign::Left, 7 * size);
    bold.bold = true;
    styles.push_back(bold);
  }
  std::vector<Image> fresh;
  for (const LanguageSample& sample : Samples())
    for (const TextStyle& style : styles) fresh.push_back(TextRasterizer::Render(sample.text, style));
  TextRasterizer::Shutdown();
  ASSERT_TRUE(TextRasterizer::Init());
  std::size_t k = 0;
  for (const LanguageSample& sample : Samples()) {
    SCOPED_TRACE(sample.code);
    for (const TextStyle& style : styles) {
      SCOPED_TRACE(style.fontSize);
      const Image& expected = fresh[k++];
      TextStyle larger = style;  // the search's first try: the measuring font is then set to the size below
      larger.fontSize += 5;
      TextRasterizer::Measure(sample.text, larger);
      const platform::Vec2 measured = TextRasterizer::Measure(sample.text, style);
      EXPECT_EQ(measured, platform::Vec2(static_cast<float>(expected.width), static_cast<float>(expected.height)));
      EXPECT_EQ(TextRasterizer::Layout(sample.text, style).size, measured);
      const Image drawn = TextRasterizer::Render(sample.text, style);
      EXPECT_EQ(drawn.width, expected.width);
      EXPECT_TRUE(drawn.rgba == expected.rgba) << "drawn differently from a font opened at the size";
    }
  }
}

TEST_F(TextTest, WrapsAfterZeroWidthSpaceInThai) {
  // Thai has no spaces between words; a translator's U+200B marks where a line may break.
  const std::string text = "เลือก\u200Bระดับ\u200Bแล้ว\u200Bกดปุ่ม";
  const TextLayoutInfo layout = TextRasterizer::Layout(text, Style(32, TextAlign::Left, 120));
  ASSERT_GT(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0].runs.at(0).text.rfind("เลือก", 0), 0u);
  for (const auto& line : layout.lines) EXPECT_LE(line.width, 120);
}

TEST_F(TextTest, ExplicitBreaksAndLineSpacing) {
  struct Case {
    const char* text;
    std::size_t lines;
  };
  for (const Case& c : std::vector<Case>{{"One\nTwo", 2}, {"One\r\nTwo\nThree", 3}, {"One\n\nThree", 3}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextRasterizer::Layout(c.text, Style()).lines.size(), c.lines);
  }
  TextStyle tight = Style();
  TextStyle loose = Style();
  loose.lineSpacing = 2;
  const TextLayoutInfo one = TextRasterizer::Layout("One", tight);
  const TextLayoutInfo a = TextRasterizer::Layout("One\nTwo", tight);
  const TextLayoutInfo b = TextRasterizer::Layout("One\nTwo", loose);
  const int lineHeight = static_cast<int>(one.size.y);
  EXPECT_EQ(a.lines[1].baseline - a.lines[0].baseline, lineHeight);
  EXPECT_EQ(b.lines[1].baseline - b.lines[0].baseline, 2 * lineHeight);
  EXPECT_EQ(b.size.y, 3.f * lineHeight);
  // Lines using different fonts still have one pitch.
  const TextLayoutInfo mixed = TextRasterizer::Layout("Latin\nภาษาไทย\n日本語", tight);
  EXPECT_EQ(mixed.lines[1].baseline - mixed.lines[0].baseline, mixed.lines[2].baseline - mixed.lines[1].baseline);
}

TEST_F(TextTest, AlignsEachLineWithinTheWidest) {
  const char* text = "A much wider first line\nshort";
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    const TextLayoutInfo layout = TextRasterizer::Layout(text, Style(32, align));
    const Image image = TextRasterizer::Render(text, Style(32, align));
    ASSERT_EQ(layout.lines.size(), 2u);
    const int width = image.width;
    const auto& shortLine = layout.lines[1];
    EXPECT_EQ(layout.lines[0].x, 0);
    const int expectedX = align == TextAlign::Left     ? 0
                          : align == TextAlign::Center ? (width - shortLine.width) / 2
                                                       : width - shortLine.width;
    EXPECT_EQ(shortLine.x, expectedX);
    // The ink of the short line is where the alignment says.
    const int top = layout.lines[0].baseline + 1 + (layout.lines[1].baseline - layout.lines[0].baseline) / 3;
    const auto [left, right] = InkColumns(image, top, image.height);
    ASSERT_GE(left, 0);
    if (align == TextAlign::Left) {
      EXPECT_LE(left, 4);
    } else if (align == TextAlign::Right) {
      EXPECT_GE(right, width - 5);
    } else {
      EXPECT_LE(std::abs(left - (width - 1 - right)), 4);
    }
  }
}

// [SECTION] Bad input

TEST_F(TextTest, EmptyTextGivesNothing) {
  platform::LogCapture log;
  for (const char* text : {"", "\n", "\n\n"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(TextRasterizer::Render(text, Style()).Empty());
    EXPECT_EQ(TextRasterizer::Measure(text, Style()), platform::Vec2(0, 0));
  }
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(TextTest, InvalidUtf8IsDrawnAsReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  const std::vector<Case> cases = {
      {"a\xff"
       "b",
       U"a\uFFFDb"},
      {"\x80"
       "abc",
       U"\uFFFDabc"},
      {"ab\xe3\x81", U"ab\uFFFD"},  // cut short at the end
      {"\xe3\x81"
       "z",
       U"\uFFFDz"},             // cut short by an ASCII byte, which is kept
      {"\xc0\x80", U"\uFFFD"},  // overlong
      {"\xed\xa0\x80"
       "x",
       U"\uFFFDx"},                     // a surrogate
      {"\xf4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
      {"\xf0\x9f\x98", U"\uFFFD"},      // a four-byte sequence missing its last byte
      {"ok \xd7\xa9", U"ok \u05E9"},    // valid, for contrast
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    // A heap copy of exactly the bytes, so reading one past the end is caught by AddressSanitizer.
    std::vector<char> exact(c.bytes.begin(), c.bytes.end());
    const std::string_view view(exact.data(), exact.size());
    int invalid = 0;
    EXPECT_EQ(Utf8::Decode(view, &invalid), c.decoded);
    const bool valid = c.decoded.find(U'\uFFFD') == std::u32string::npos;
    EXPECT_EQ(invalid == 0, valid);
    platform::LogCapture log;
    const Image image = TextRasterizer::Render(view, Style());
    EXPECT_FALSE(image.Empty());
    EXPECT_GT(Ink(image), 0);
    EXPECT_EQ(log.Warnings("invalid UTF-8"), valid ? 0 : 1);
  }
}

TEST_F(TextTest, BadStylesAreRejectedOrCorrectedWithAnError) {
  struct Case {
    TextStyle style;
    const char* message;
    bool drawn;
  };
  auto with = [](auto change) {
    TextStyle s = Style();
    change(s);
    return s;
  };
  const std::vector<Case> cases = {
      {with([](TextStyle& s) { s.fontSize = 0; }), "font size 0", false},
      {with([](TextStyle& s) { s.fontSize = -12; }), "font size -12", false},
      {with([](TextStyle& s) { s.fontSize = std::nanf(""); }), "font size nan", false},
      {with([](TextStyle& s) { s.maxWidth = -1; }), "maximum width -1", true},
      {with([](TextStyle& s) { s.lineSpacing = 0; }), "line spacing 0", true},
      {with([](TextStyle& s) { s.lineSpacing = INFINITY; }), "line spacing inf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    platform::LogCapture log;
    const Image image = TextRasterizer::Render("Hello", c.style);
    EXPECT_EQ(!image.Empty(), c.drawn);
    EXPECT_EQ(log.Errors(c.message), 1);
  }
  platform::LogCapture log;
  const TextLayoutInfo huge = TextRasterizer::Layout("Hi", with([](TextStyle& s) { s.fontSize = 5000; }));
  EXPECT_EQ(huge.pixelSize, 512);
  EXPECT_EQ(log.Warnings("font size 5000"), 1);
  // A text too large for any texture is refused, not allocated.
  const std::string endless(3000, 'W');
  EXPECT_TRUE(TextRasterizer::Render(endless, with([](TextStyle& s) { s.fontSize = 200; })).Empty());
  EXPECT_EQ(TextRasterizer::Measure(endless, with([](TextStyle& s) { s.fontSize = 200; })), platform::Vec2(0, 0));
  EXPECT_EQ(log.Errors("more than 8192 a side"), 2);
}

// [SECTION] Missing fonts

class MissingFontTest : public TextTest {
 protected:
  void TearDown() override {
    TextRasterizer::SetFontFamily(platform::FontRole::Thai, "");
    unsetenv("FONTCONFIG_FILE");
    TextRasterizer::Shutdown();
  }
};

TEST_F(MissingFontTest, MissingFamilyIsReportedOnceAndTextStillDrawn) {
  platform::LogCapture log;
  TextRasterizer::SetFontFamily(platform::FontRole::Thai, "Pocket Puzzles No Such Family");
  ASSERT_TRUE(TextRasterizer::Init());
  const TextLayoutInfo layout = TextRasterizer::Layout("ภาษาไทย", Style());
  EXPECT_FALSE(TextRasterizer::Render("ภาษาไทย", Style()).Empty());
  TextRasterizer::Shutdown();
  ASSERT_TRUE(TextRasterizer::Init());
  EXPECT_FALSE(TextRasterizer::Render("ภาษาไทย", Style()).Empty());
  EXPECT_EQ(log.Warnings("\"Pocket Puzzles No Such Family\""), 1);
  EXPECT_EQ(log.Warnings(TextRasterizer::PackageFor(platform::FontRole::Thai)), 1);
  // Whatever fontconfig substitutes, each Thai character is drawn by some installed font that has it.
  CoverageChecker coverage;
  EXPECT_EQ(coverage.Missing(layout), std::vector<std::string>{});
}

TEST_F(MissingFontTest, NoFontAtAllFailsInitAndDrawsNothing) {
  const std::string config = std::string(PUZZLE_TEST_DATA) + "/text/no-fonts.conf";
  TextRasterizer::Shutdown();
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  platform::LogCapture log;
  EXPECT_FALSE(TextRasterizer::Init());
  EXPECT_EQ(log.Errors("no usable font"), 1);
  EXPECT_TRUE(TextRasterizer::Render("Hello", Style()).Empty());
  EXPECT_EQ(TextRasterizer::Measure("Hello", Style()), platform::Vec2(0, 0));
  EXPECT_EQ(log.Errors(), 1) << "drawing after a failed start does not log again every call";
  unsetenv("FONTCONFIG_FILE");
  TextRasterizer::Shutdown();
  EXPECT_TRUE(TextRasterizer::Init());
  EXPECT_FALSE(TextRasterizer::Render("Hello", Style()).Empty());
}

// [SECTION] The kept font choice

class FontChoiceTest : public TextTest {
 protected:
  void SetUp() override {
    _file = std::filesystem::path(testing::TempDir()) / ("fonts-choice-" + std::to_string(::getpid()));
    std::filesystem::remove(_file);
    TextRasterizer::Shutdown();
    TextRasterizer::SetFontChoiceFile(_file);
  }
  void TearDown() override {
    TextRasterizer::SetFontChoiceFile({});
    TextRasterizer::Shutdown();
    std::filesystem::remove(_file);
  }
  // Starts the fonts anew and says whether fontconfig had to be loaded to do it.
  bool RestartLoadsFontconfig() {
    TextRasterizer::Shutdown();
    EXPECT_TRUE(TextRasterizer::Init());
    return TextRasterizer::FontConfigLoaded();
  }
  std::string ReadRecord() const {
    std::ifstream in(_file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteRecord(const std::string& text) const { std::ofstream(_file, std::ios::trunc) << text; }
  std::filesystem::path _file;
};

TEST_F(FontChoiceTest, ARecordStandsInForFontconfigUntilTheDiskOrTheFamiliesChange) {
  ASSERT_TRUE(RestartLoadsFontconfig()) << "no record yet";
  const std::string record = ReadRecord();
  ASSERT_NE(record.find("dejavu"), std::string::npos) << record;
  const TextLayoutInfo fromFontconfig = TextRasterizer::Layout("Hello ภาษาไทย", Style());

  EXPECT_FALSE(RestartLoadsFontconfig());
  const TextLayoutInfo fromRecord = TextRasterizer::Layout("Hello ภาษาไทย", Style());
  ASSERT_EQ(AllRuns(fromRecord).size(), AllRuns(fromFontconfig).size());
  for (std::size_t i = 0; i < AllRuns(fromRecord).size(); ++i)
    EXPECT_EQ(AllRuns(fromRecord)[i]->family, AllRuns(fromFontconfig)[i]->family);
  EXPECT_FALSE(TextRasterizer::Render("Hello", Style()).Empty());
  EXPECT_FALSE(TextRasterizer::FontConfigLoaded()) << "role fonts draw without fontconfig";
  // A character no role font has still finds a system font: fontconfig is loaded then.
  TextRasterizer::Layout("\u1200", Style());
  EXPECT_TRUE(TextRasterizer::FontConfigLoaded());

  // Any stamp that no longer matches (a font folder or file changed since), a cut or garbled record, or another
  // family asked for: fontconfig decides again and the record is rewritten.
  const std::size_t stamp = record.find("\nstamp\t");
  ASSERT_NE(stamp, std::string::npos);
  const std::size_t sizeAt = record.find('\t', record.find('\t', stamp + 7) + 1) + 1;
  std::string stale = record;
  stale.insert(sizeAt, "9");
  const std::vector<std::pair<const char*, std::string>> broken = {
      {"stale stamp", stale},
      {"cut short", record.substr(0, record.size() / 2)},
      {"garbled", "not a record\n"},
      {"empty", ""},
  };
  for (const auto& [what, text] : broken) {
    SCOPED_TRACE(what);
    WriteRecord(text);
    EXPECT_TRUE(RestartLoadsFontconfig());
    EXPECT_EQ(ReadRecord(), record);
    EXPECT_FALSE(RestartLoadsFontconfig());
  }
  TextRasterizer::SetFontFamily(platform::FontRole::Thai, "DejaVu Sans");
  EXPECT_TRUE(RestartLoadsFontconfig());
  TextRasterizer::SetFontFamily(platform::FontRole::Thai, "");
  EXPECT_TRUE(RestartLoadsFontconfig());
}

TEST_F(FontChoiceTest, AFamilyMissingWhenTheRecordWasMadeIsStillDrawnFromIt) {
  platform::LogCapture log;
  TextRasterizer::SetFontFamily(platform::FontRole::Thai, "Pocket Puzzles Kept Missing Family");
  ASSERT_TRUE(RestartLoadsFontconfig());
  EXPECT_EQ(log.Warnings("Kept Missing Family"), 1);
  ASSERT_NE(ReadRecord().find("missing\tPocket Puzzles Kept Missing Family"), std::string::npos);
  EXPECT_FALSE(RestartLoadsFontconfig());
  EXPECT_FALSE(TextRasterizer::Render("ภาษาไทย", Style()).Empty());
  TextRasterizer::SetFontFamily(platform::FontRole::Thai, "");
}

// [SECTION] Pictures to look at

// Draws a white-on-transparent image onto an opaque dark background, as the app would tint it.
void Composite(const Image& text, SDL_Surface* target, int x0, int y0) {
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x) {
      const int tx = x0 + x, ty = y0 + y;
      if (tx >= target->w || ty >= target->h) continue;
      uint8_t* dst = pixels + static_cast<std::size_t>(ty) * target->pitch + static_cast<std::size_t>(tx) * 4;
      const unsigned a = text.Pixel(x, y)[3];
      for (int ch = 0; ch < 3; ++ch) dst[ch] = static_cast<uint8_t>((255 * a + dst[ch] * (255 - a)) / 255);
    }
  }
}

SDL_Surface* Canvas(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 44, 60, 255));
  return s;
}

TEST_F(TextTest, WritesOneSamplePerLanguageAndASheet) {
  // Next to the test binary, in the build directory, wherever the test is started from.
  const std::filesystem::path dir = std::filesystem::canonical("/proc/self/exe").parent_path() / "text_samples";
  std::filesystem::create_directories(dir);
  std::vector<std::pair<std::string, Image>> rows;
  for (const LanguageSample& sample : Samples()) {
    TextStyle style = Style(36);
    style.language = TextRasterizer::LanguageFromCode(sample.code);
    rows.emplace_back(sample.code, TextRasterizer::Render(sample.text, style));
  }
  TextStyle wrapped = Style(30, TextAlign::Right, 420);
  rows.emplace_back("Ar-wrap", TextRasterizer::Render(
                                   "اختر المستوى ثم اضغط على الزر لبدء اللعبة، لديك 3 محاولات و ٤٥ ثانية", wrapped));
  wrapped.align = TextAlign::Center;
  rows.emplace_back("JP-wrap",
                    TextRasterizer::Render("泥棒が出口に向かって走っています。「道」を塞いでください。", wrapped));
  rows.emplace_back("Kr-wrap", TextRasterizer::Render("레벨을 선택한 다음 버튼을 눌러 게임을 시작하세요", wrapped));
  rows.emplace_back("Thai-wrap", TextRasterizer::Render(
                                     "เลือกระดับ\u200Bแล้ว\u200Bกดปุ่ม\u200Bเพื่อ\u200Bเริ่ม\u200Bเกม ที่นี่ ผู้ใหญ่ น้ำ", wrapped));
  rows.emplace_back("Mixed", TextRasterizer::Render("Level 3: 日本語 ไทย Ế مرحبا 123 ★", Style(30)));
  wrapped.bold = true;
  rows.emplace_back("bold", TextRasterizer::Render("Bold Жирный 粗体 ตัวหนา عريض", wrapped));
  int sheetW = 0, sheetH = 0;
  for (const auto& [code, image] : rows) {
    ASSERT_FALSE(image.Empty()) << code;
    SDL_Surface* one = Canvas(image.width + 16, image.height + 16);
    ASSERT_NE(one, nullptr);
    Composite(image, one, 8, 8);
    EXPECT_EQ(IMG_SavePNG(one, (dir / (code + ".png")).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(one);
    sheetW = std::max(sheetW, image.width + 120);
    sheetH += image.height + 12;
  }
  SDL_Surface* sheet = Canvas(sheetW, sheetH);
  ASSERT_NE(sheet, nullptr);
  int y = 6;
  for (const auto& [code, image] : rows) {
    Composite(TextRasterizer::Render(code, Style(18, TextAlign::Left)), sheet, 6, y);
    Composite(image, sheet, 110, y);
    y += image.height + 12;
  }
  EXPECT_EQ(IMG_SavePNG(sheet, (dir / "sheet.png").c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(sheet);
}

}  // namespace
