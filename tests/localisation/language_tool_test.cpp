/*
 * Checks the components that keep a screen in the current language: a rewriter that translates
 * nodes by their names, a language list, and texts set from code by key. A page is instantiated
 * from a prefab, translates itself in its first frame and then reacts to each change message from
 * the language manager. The stored choice or the scripted country therefore has to be in place
 * before that frame runs. Listener counts show whether the components subscribe once and let go
 * when their node is destroyed.
 */
#include "localisation/language_tool.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/sdk/services.h"
#include "platform/text/text_rasterizer.h"
#include "platform/ui/rect_transform.h"
#include "framework/message_center.h"
#include "localisation/language_keyed_text.h"
#include "localisation/language_manager.h"
#include "localisation_fixture.h"

using namespace Tembrik::ToolUtil;
using localisation_testing::LocalisationTest;
using platform::Color;
using platform::Object;
using platform::Prefs;
namespace ui = platform::ui;

namespace {

std::string PageRow(const std::string& key, const std::vector<std::pair<LanguageType, std::string>>& texts) {
  std::vector<std::string> cells(kLanguageTypeCount);
  cells[0] = key;
  // The language's number is its column, and cells left empty make the lookup fall back to
  // English.
  for (const auto& [language, text] : texts) cells[static_cast<std::size_t>(language)] = text;
  nlohmann::json items = cells;
  return R"({"Items": )" + items.dump() + "}";
}

// A page: a rewriter on its root with one colour set over the title (En red, JP blue, Br and MX unset), a
// translated title, a hidden "=5" label, a label whose text has no star, a picture at its natural size and a
// picture name without a picture.
constexpr const char* kPage = R"({
 "name": "Page",
 "components": [{"type": "Tembrik.ToolUtil.LanguageTool", "_colorTexts": [
   {"Texts": ["Title-Play"], "En": [1, 0, 0, 1], "JP": [0, 0, 1, 1]}]}],
 "children": [
  {"name": "Title-Play", "components": [{"type": "platform.ui.Text", "text": "Play"}]},
  {"name": "Hidden", "active": false, "children": [
    {"name": "Coins-Coin +*=5", "components": [{"type": "platform.ui.Text", "text": "Coin +5"}]}]},
  {"name": "Plain-Play=5", "components": [{"type": "platform.ui.Text", "text": "Play"}]},
  {"name": "Flag-Flag#natural", "components": [{"type": "platform.ui.RectTransform", "size": [1, 1]},
                                               {"type": "platform.ui.Image"}]},
  {"name": "Logo-Missing", "components": [{"type": "platform.ui.Image", "sprite": "Imgs/En/Flag"}]}
 ]
})";

// The node names of the page carry the instructions. The key follows the dash, "=" gives the value
// for the star and "#natural" fits the node to its picture. So "Coins-Coin +*=5" looks up "Coin
// +*" and fills in 5, and "Flag-Flag#natural" shows the picture Flag at its own size.
class LanguageToolTest : public LocalisationTest {
 protected:
  void SetUp() override {
    LocalisationTest::SetUp();
    // "Coin +*" has no Arabic or Japanese text, so those languages must show the English one.
    const std::vector<std::string> rows = {
        PageRow("Play", {{LanguageType::En, "Play"},
                         {LanguageType::Fr, "Jouer"},
                         {LanguageType::JP, "プレイ"},
                         {LanguageType::Ar, "العب"},
                         {LanguageType::Br, "Jogar"}}),
        PageRow("Coin +*", {{LanguageType::En, "Coin +*"}, {LanguageType::Fr, "Pièces +*"}}),
    };
    Write("DataAssets/LanguageConfig.asset.json",
          R"({"type": "ExcelData.ExcelManager", "_dataArray": [)" + rows[0] + "," + rows[1] + "]}");
    // The two flags differ in size, so the node's size shows which one was fitted.
    Write("Imgs/En/Flag.sprite.json", R"({"size": [40, 20], "shapes": []})");
    Write("Imgs/Fr/Flag.sprite.json", R"({"size": [60, 30], "shapes": []})");
    Write("Prefabs/Page.prefab.json", kPage);
    // With nothing stored, the country decides, and US gives English. Tests that need another
    // start override this before the first frame.
    platform::sdk::Services::UseScripted().locale.country = "US";
  }
  // Load gives the shared template, so tests work on a copy of it, placed without a parent.
  static Object* Page() { return platform::Instantiate(platform::Assets::Load<Object>("Prefabs/Page"), nullptr); }
  // The path must lead to a node with a Text, as neither step is checked for null.
  static ui::Text* TextAt(Object* root, const char* path) { return root->Find(path)->GetComponent<ui::Text>(); }
  static void Frames(int n = 1) { platform::Engine::StepFrames(n); }
  // Counts rewriters and keyed texts alike, since both subscribe to the same message.
  static int Listeners() { return YX::MessageCenter::SubscriberCount(kLanguageChangedMessage); }
};

TEST_F(LanguageToolTest, PageTranslatesItsNamedNodesInItsFirstFrameAndAgainOnEveryChoice) {
  platform::LogCapture log;  // "Plain-Play=5" logs its missing star on every apply
  // Stored before the page exists, so the first frame uses French and doesn't ask for the country.
  Prefs::SetInt(kLanguageStoreKey, static_cast<int>(LanguageType::Fr));
  Object* page = Page();
  Frames();
  EXPECT_EQ(TextAt(page, "Title-Play")->text, "Jouer");
  EXPECT_EQ(TextAt(page, "Hidden/Coins-Coin +*=5")->text, "Pièces +5");  // inactive nodes too
  EXPECT_EQ(TextAt(page, "Plain-Play=5")->text, "Play");                 // no star: the key
  auto* flag = page->Find("Flag-Flag#natural")->GetComponent<ui::Image>();
  ASSERT_TRUE(flag->sprite);
  EXPECT_EQ(flag->sprite.Path(), "Imgs/Fr/Flag");
  EXPECT_EQ(page->Find("Flag-Flag#natural")->GetComponent<platform::ui::RectTransform>()->size,
            (platform::Vec2{60, 30}));
  // The prefab gives this image the English flag, so an empty sprite means the rewriter cleared
  // it.
  EXPECT_FALSE(page->Find("Logo-Missing")->GetComponent<ui::Image>()->sprite);  // no such picture: none
  EXPECT_EQ(TextAt(page, "Title-Play")->color, (Color{1, 0, 0, 1}));            // Fr has no colour field: En's
  EXPECT_EQ(Listeners(), 1);

  // No frame is stepped after this call, so the page must be translated by the time SetLanguage
  // returns.
  LanguageManager::Instance()->SetLanguage(LanguageType::Ar);  // live, at once
  EXPECT_EQ(TextAt(page, "Title-Play")->text, "العب");
  EXPECT_EQ(TextAt(page, "Hidden/Coins-Coin +*=5")->text, "Coin +5");  // empty cell: English
  EXPECT_EQ(page->Find("Flag-Flag#natural")->GetComponent<ui::Image>()->sprite.Path(), "Imgs/En/Flag");

  LanguageManager::Instance()->SetLanguage(LanguageType::JP);
  EXPECT_EQ(TextAt(page, "Title-Play")->color, (Color{0, 0, 1, 1}));
  Object* later = Page();  // a screen made later is translated by its own first frame
  // No frame has run since the page was made, so it still shows the prefab's text.
  EXPECT_EQ(TextAt(later, "Title-Play")->text, "Play");
  Frames();
  EXPECT_EQ(TextAt(later, "Title-Play")->text, "プ レ イ ");
  EXPECT_EQ(Listeners(), 2);

  platform::Destroy(later);
  // The listener count is read after a frame, so that the destruction has been carried out.
  Frames();
  EXPECT_EQ(Listeners(), 1);  // a removed rewriter stops listening
  // The first page applies French, Arabic and Japanese, and the later page applies Japanese once:
  // 3 + 1 = 4.
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "Play * null"), 4);
}

TEST_F(LanguageToolTest, RewriterWithoutChildrenTranslatesEveryLoadedNodeAndRecoloursNothing) {
  platform::LogCapture log;
  Object* page = Page();
  // Done before any frame, so the page's own rewriter never gets to translate or recolour it.
  page->GetComponent<LanguageTool>()->SetEnabled(false);  // only the lone rewriter below runs
  page->SetActive(false);
  Object* template_ = platform::Assets::Load<Object>("Prefabs/Page");
  Object* lone = Object::Create("Lone");
  auto* tool = lone->AddComponent<LanguageTool>();
  ColorText set;
  // French would take this green from En if the set were applied, so the white title below shows
  // that the set was ignored.
  set.En = {0, 1, 0, 1};
  set.Texts.push_back(page->Find("Title-Play")->GetComponent<ui::Text>());
  tool->_colorTexts.push_back(set);
  LanguageManager::Instance()->SetLanguage(LanguageType::Fr);
  Frames();
  EXPECT_EQ(TextAt(page, "Title-Play")->text, "Jouer");  // an inactive page of the scene
  EXPECT_EQ(TextAt(page, "Hidden/Coins-Coin +*=5")->text, "Pièces +5");
  EXPECT_EQ(TextAt(page, "Title-Play")->color, Color::White());  // recolours nothing
  // The search takes in inactive nodes but must leave the template alone, or pages made later
  // would start from translated text.
  EXPECT_EQ(TextAt(template_, "Title-Play")->text, "Play");      // templates belong to no scene
}

TEST_F(LanguageToolTest, ColoursFallBackToEnglishWhereALanguageHasNoSetColour) {
  Object* o = Object::Create("Colours");
  // Kept inactive while the set is filled, because waking is what copies En into an unset Br and
  // MX. A tool that woke earlier would find no set to complete.
  o->SetActive(false);
  auto* tool = o->AddComponent<LanguageTool>();
  ColorText set;
  set.En = {1, 0, 0, 1};
  set.PT = {0, 0.5f, 0, 1};
  tool->_colorTexts.push_back(set);
  o->SetActive(true);  // wakes: unset Br and MX take En
  struct Case {
    LanguageType language;
    Color expected;
  };
  // Es also resolves to the red of En and PT has its own colour, but an unset Ru stays clear, so
  // the fallback does not cover every language.
  for (const Case& c : {Case{LanguageType::Br, {1, 0, 0, 1}}, Case{LanguageType::MX, {1, 0, 0, 1}},
                        Case{LanguageType::Es, {1, 0, 0, 1}}, Case{LanguageType::PT, {0, 0.5f, 0, 1}},
                        Case{LanguageType::Ru, Color::Clear()}}) {
    LanguageManager::Instance()->SetLanguage(c.language);
    EXPECT_EQ(tool->GetColor(0), c.expected) << LanguageTypeName(c.language);
  }
  LanguageManager::Instance()->SetLanguage(LanguageType::En);
  EXPECT_EQ(tool->GetHtmlStringRGB(0, "x"), "<color=#FF0000>x</color>");
  LanguageManager::Instance()->SetLanguage(LanguageType::PT);
  // 0.5 of 255 is 127.5, which rounds to 128, or 80 in hexadecimal. The alpha value is left out of
  // the tag.
  EXPECT_EQ(tool->GetHtmlStringRGB(0, "x"), "<color=#008000>x</color>");
  platform::LogCapture log;
  // Only set 0 exists. An index past the end gives a clear colour and one error instead of reading
  // beyond the list.
  EXPECT_EQ(tool->GetColor(3), Color::Clear());
  EXPECT_EQ(log.Errors("GetColor(3)"), 1);
}

TEST_F(LanguageToolTest, FirstRewriterInBrazilStores18AndALaterStartKeepsIt) {
  platform::LogCapture log;
  // Replaces the US of SetUp before the page's first frame, which is when the rewriter picks and
  // stores the language.
  platform::sdk::Services::UseScripted().locale.country = "BR";
  Object* page = Page();
  Frames();
  EXPECT_EQ(Prefs::GetInt(kLanguageStoreKey, -1), 18);
  EXPECT_EQ(page->GetComponent<LanguageTool>()->LanguageType, LanguageType::Br);
  EXPECT_EQ(TextAt(page, "Title-Play")->text, "Jogar");
  EXPECT_TRUE(LanguageTool::IsLanguageToolBool);

  Restart();
  platform::sdk::Services::UseScripted().locale.country = "JP";
  // The page has to be made anew after the restart. The stored 18 then decides, and the country JP
  // is not used.
  page = Page();
  Frames();
  EXPECT_EQ(TextAt(page, "Title-Play")->text, "Jogar");
}

TEST_F(LanguageToolTest, LanguageListShowsEachLanguageInItsOwnWordsAndSetsThePickedOne) {
  platform::LogCapture log;
  Prefs::SetInt(kLanguageStoreKey, static_cast<int>(LanguageType::JP));
  Object* page = Page();
  Object* box = Object::Create("Languages", page);
  auto* list = box->AddComponent<ui::Dropdown>();
  box->AddComponent<LanguageDropdown>();
  Frames();
  // One option for each column of the table except the key's: 20 - 1 = 19. An option's index is
  // the language's number minus one, so JP (3) is at 2 and Br (18) at 17.
  ASSERT_EQ(list->options.size(), 19u);
  EXPECT_EQ(list->options[0], "English");
  EXPECT_EQ(list->options[2], "日本語");
  EXPECT_EQ(list->options[17], "Português (Brasil)");
  ASSERT_EQ(list->optionLanguages.size(), 19u);  // each label drawn in its own language's forms
  EXPECT_EQ(platform::TextRasterizer::LanguageFromCode(list->optionLanguages[2]), platform::TextLanguage::Japanese);
  // Both Chinese forms are checked, since the two options must not share one language code.
  EXPECT_EQ(platform::TextRasterizer::LanguageFromCode(list->optionLanguages[15]),
            platform::TextLanguage::TraditionalChinese);
  EXPECT_EQ(platform::TextRasterizer::LanguageFromCode(list->optionLanguages[10]),
            platform::TextLanguage::SimplifiedChinese);
  EXPECT_EQ(list->Value(), 2);  // JP, set without acting on it
  // Filling the list and selecting its start value must not count as a pick, so the store still
  // holds 3.
  EXPECT_EQ(Prefs::GetInt(kLanguageStoreKey, -1), 3);

  // A pick goes the whole way: index 7 becomes language 8, which is stored, made current and shown
  // on the page at once.
  list->SetValue(7);  // العربية
  EXPECT_EQ(Prefs::GetInt(kLanguageStoreKey, -1), 8);
  EXPECT_EQ(LanguageManager::Instance()->LanguageKey, LanguageType::Ar);
  EXPECT_EQ(TextAt(page, "Title-Play")->text, "العب");
}

TEST_F(LanguageToolTest, TextsBuiltInCodeFollowALanguageChangeUntilTheirNodeGoes) {
  Object* live = Object::Create("Reward");
  auto* text = live->AddComponent<ui::Text>();
  Object* hidden = Object::Create("Hidden");
  hidden->SetActive(false);  // never wakes
  auto* hiddenText = hidden->AddComponent<ui::Text>();
  LanguageKeyedText::Set(text, "Coin +*", "5");
  LanguageKeyedText::Set(text, "Coin +*", "7");  // a second call replaces the value, not the subscription
  LanguageKeyedText::Set(hiddenText, "Play");
  EXPECT_EQ(text->text, "Coin +7");
  // Three calls on two texts leave two subscriptions.
  EXPECT_EQ(Listeners(), 2);
  LanguageManager::Instance()->SetLanguage(LanguageType::Fr);
  EXPECT_EQ(text->text, "Pièces +7");
  // The change reaches this text although its node is inactive, so the subscription doesn't depend
  // on waking.
  EXPECT_EQ(hiddenText->text, "Jouer");

  platform::Destroy(live);
  platform::Destroy(hidden);
  Frames();
  EXPECT_EQ(Listeners(), 1);  // the text that never woke got no OnDestroy...
  LanguageManager::Instance()->SetLanguage(LanguageType::Ar);
  EXPECT_EQ(Listeners(), 0);  // ...and its subscription goes at the next change without reaching it
}

}  // namespace
