/*
 * Checks how a text key and the current language become the text or picture shown, and how the
 * language is picked, stored and announced. The table fixture writes a JSON table into the test's
 * own content root, sets the language on the manager and reads texts back mainly through
 * LanguageMgr. A derived fixture adds a scripted device country and counts change messages. A test
 * that needs another table writes it before its first lookup, and Restart() clears the process
 * state while the stored choice survives.
 */
#include "localisation/language_manager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/sdk/services.h"
#include "framework/message_center.h"
#include "localisation/language_mgr.h"
#include "localisation_fixture.h"

using namespace Tembrik::ToolUtil;
using localisation_testing::LocalisationTest;
using platform::LogCapture;
using platform::Prefs;

namespace {

// A row of 20 cells: the key, then the given texts by column.
std::string Row(const std::string& key, const std::vector<std::pair<LanguageType, std::string>>& texts) {
  // Cells that get no text stay empty strings, which a lookup treats as missing. The enum's number
  // is the column, so a Br text lands in cells[18] and column 0 is left for the key.
  std::vector<std::string> cells(kLanguageTypeCount);
  cells[0] = key;
  for (const auto& [language, text] : texts) cells[static_cast<std::size_t>(language)] = text;
  // Dumping through a JSON array quotes and escapes the texts, so a quotation mark in one cannot
  // break the table.
  nlohmann::json items = cells;
  return R"({"Items": )" + items.dump() + "}";
}

class LanguageTableTest : public LocalisationTest {
 protected:
  void SetUp() override {
    LocalisationTest::SetUp();
    // "Dup" stands twice with different texts, "Untranslated" has a key but no text, and the star
    // rows differ in where the star stands and how many there are.
    const std::vector<std::string> rows = {
        Row("Hello", {{LanguageType::En, "Hello"}, {LanguageType::JP, "こん"}, {LanguageType::De, "Hallo"}}),
        Row("Coins", {{LanguageType::En, "You got * coins"}, {LanguageType::JP, "コ*"}}),
        Row("StarFirst", {{LanguageType::En, "* coins left"}}),
        Row("TwoStars", {{LanguageType::En, "before*between*after"}}),
        Row("NoStar", {{LanguageType::En, "Plain text"}}),
        Row("Dup", {{LanguageType::En, "first"}}),
        Row("Dup", {{LanguageType::En, "second"}}),
        Row("Untranslated", {}),
        Row("Brazil", {{LanguageType::En, "Welcome"}, {LanguageType::Br, "Bem-vindo"}}),
    };
    std::string table = R"({"type": "ExcelData.ExcelManager", "_dataArray": [)";
    // The separator goes before each row except the first, so the array never ends in a comma.
    for (std::size_t i = 0; i < rows.size(); ++i) table += (i ? ",\n" : "\n") + rows[i];
    Write("DataAssets/LanguageConfig.asset.json", table + "]}");
  }
  static LanguageManager& Manager() { return *LanguageManager::Instance(); }
  // Sets the current language directly. SetLanguage would also store the choice and send the
  // change message, which the lookup tests don't need.
  static void Use(LanguageType language) { Manager().LanguageKey = language; }
};

TEST_F(LanguageTableTest, JapaneseGetsASpaceAfterEveryCharacterOnlyThroughTheFront) {
  Use(LanguageType::JP);
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "こ ん ");  // two characters become four
  // With false the manager returns the cell as written, so this shows that the table itself holds
  // no added spaces.
  EXPECT_EQ(Manager().GetTextByKey("Hello", false), "こん");
  Use(LanguageType::De);
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "Hallo");
  Use(LanguageType::En);
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "Hello");
}

TEST_F(LanguageTableTest, StarTakesTheValueInEachOfItsShapes) {
  struct Case {
    const char* key;
    const char* expected;
  };
  // A text with two stars keeps only what surrounds the first: "before*between*after" with "20"
  // gives "before20between", and the part after the second star is dropped.
  for (const Case& c :
       {Case{"Coins", "You got 20 coins"}, Case{"StarFirst", "20 coins left"}, Case{"TwoStars", "before20between"}}) {
    EXPECT_EQ(LanguageMgr::GetValueToKey(c.key, "20"), c.expected) << c.key;
  }
  Use(LanguageType::JP);  // the spacing comes first, so the star keeps its space
  // "コ*" is first spaced to "コ * ", then the star is swapped for the value, giving "コ 5 ".
  EXPECT_EQ(LanguageMgr::GetValueToKey("Coins", "5"), "コ 5 ");
}

TEST_F(LanguageTableTest, AValueForATextWithoutAStarGivesTheKeyAndTwoLogLines) {
  LogCapture log;
  // The caller gets the key back, not the text "Plain text" that was found; the text appears only
  // in the log.
  EXPECT_EQ(LanguageMgr::GetValueToKey("NoStar", "20"), "NoStar");
  EXPECT_EQ(LanguageMgr::GetValueToKey("Unknown key", "20"), "Unknown key");
  // Two lookups at two lines each. The first line of a pair is a fixed separator, the second joins
  // the key, a fixed middle part and the text. None of them counts as an error.
  ASSERT_EQ(log.Entries().size(), 4u);
  EXPECT_EQ(log.Entries()[0].text, "-----------------------------LanguageManager--------------------------");
  EXPECT_EQ(log.Entries()[1].text, "NoStar * null !!!!!!!!!!!!!!!!!!!!!!Plain text");
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LanguageTableTest, FirstRowOfADuplicateKeyWins) {
  EXPECT_EQ(LanguageMgr::GetValueToKey("Dup"), "first");
}

TEST_F(LanguageTableTest, MissingTextsFallBackToEnglishThenToTheKey) {
  Use(LanguageType::Br);
  EXPECT_EQ(LanguageMgr::GetValueToKey("Brazil"), "Bem-vindo");
  // A row that exists but has an empty Br cell takes the same way out as a language without a
  // translation: column 1, English.
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "Hello");                // empty cell: English
  EXPECT_EQ(LanguageMgr::GetValueToKey("Untranslated"), "Untranslated");  // empty English: the key
  EXPECT_EQ(LanguageMgr::GetValueToKey("Not in the table."), "Not in the table.");
  Use(LanguageType::JP);
  // A key used as the last resort comes back without the Japanese spacing, so it still equals what
  // the caller passed.
  EXPECT_EQ(LanguageMgr::GetValueToKey("Untranslated"), "Untranslated");
}

TEST_F(LanguageTableTest, PicturesFallBackToEnglishQuietly) {
  const char* kSprite = R"({"size": [4, 4], "shapes": []})";
  Write("Imgs/En/Logo.sprite.json", kSprite);
  Write("Imgs/JP/Logo.sprite.json", kSprite);
  // Badge exists in English only, while Logo exists in both folders, so the path of the result
  // tells which folder was used.
  Write("Imgs/En/Badge.sprite.json", kSprite);
  Use(LanguageType::JP);
  LogCapture log;
  ASSERT_NE(LanguageMgr::GetImg("Logo"), nullptr);
  EXPECT_EQ(LanguageMgr::GetImg("Logo")->Path(), "Imgs/JP/Logo");
  ASSERT_NE(LanguageMgr::GetImg("Badge"), nullptr);
  EXPECT_EQ(LanguageMgr::GetImg("Badge")->Path(), "Imgs/En/Badge");
  EXPECT_EQ(LanguageMgr::GetImg("Nothing"), nullptr);
  // Covers the lookups above, including the one that found nothing: a missing picture is reported
  // by nullptr alone.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LanguageTableTest, ARowWithoutAKeyIsSkippedWithAnError) {
  // Replaces the fixture's table, which works because nothing has looked up a text yet. Row 0 has
  // no cells and so no key; the row after it must still load.
  Write("DataAssets/LanguageConfig.asset.json", R"({"type": "ExcelData.ExcelManager", "_dataArray": [
    {"Items": []}, {"Items": ["Hello", "Hi"]}]})");
  LogCapture log;
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "Hi");
  EXPECT_EQ(log.Errors("_dataArray[0] has no key"), 1);
}

TEST_F(LanguageTableTest, AnEmptyTableOrShortRowsAreReportedOnceAtLoad) {
  // The first row has all 20 cells, the next has 2 and the last has 1, so two rows count as short.
  Write("DataAssets/LanguageConfig.asset.json", R"({"type": "ExcelData.ExcelManager", "_dataArray": [)" +
                                                    Row("Hello", {{LanguageType::En, "Hello"}}) +
                                                    R"(, {"Items": ["Short", "Short row"]}, {"Items": ["S2"]}]})");
  {
    LogCapture log;
    Use(LanguageType::JP);
    // JP is column 3 and this row ends at column 1, so English is used. The English text is not
    // spaced out, although the language is Japanese.
    EXPECT_EQ(LanguageMgr::GetValueToKey("Short"), "Short row");  // past the end of a short row: English
    EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "Hello");
    // One error carries all of this: the number of short rows, and the index, key and cell count
    // of the first of them. That is why the total stays 1.
    EXPECT_EQ(log.Errors("2 row(s) have fewer than 20 cells"), 1);
    EXPECT_EQ(log.Errors("_dataArray[1] \"Short\" has 2 cells"), 1);
    EXPECT_EQ(log.Errors(), 1);
  }
  // The table is already loaded, so the process state must be reset before a new file at the same
  // path is read.
  Restart();
  Write("DataAssets/LanguageConfig.asset.json", R"({"type": "ExcelData.ExcelManager", "_dataArray": []})");
  LogCapture log;
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "Hello");
  EXPECT_EQ(LanguageMgr::GetValueToKey("Coins"), "Coins");
  // Two lookups but one error, since the report belongs to the load and not to the lookup.
  EXPECT_EQ(log.Errors("has no rows"), 1);
}

TEST(LanguageForCountry, FollowsTheCountryTableAndDefaultsToEnglish) {
  // The last four entries fall back to English: two unlisted countries, an empty code, and "br",
  // which shows that the match is case-sensitive.
  const std::vector<std::pair<const char*, LanguageType>> cases = {
      {"US", LanguageType::En},  {"PT", LanguageType::PT}, {"JP", LanguageType::JP},  {"TH", LanguageType::Thai},
      {"RU", LanguageType::Ru},  {"VN", LanguageType::Vi}, {"PH", LanguageType::Phi}, {"DE", LanguageType::De},
      {"ID", LanguageType::IDN}, {"ES", LanguageType::Es}, {"FR", LanguageType::Fr},  {"TW", LanguageType::TW},
      {"KR", LanguageType::Kr},  {"BR", LanguageType::Br}, {"MX", LanguageType::MX},  {"GB", LanguageType::En},
      {"CN", LanguageType::En},  {"", LanguageType::En},   {"br", LanguageType::En},
  };
  for (const auto& [country, language] : cases) EXPECT_EQ(LanguageForCountry(country), language) << country;
}

class LanguageChoiceTest : public LanguageTableTest {
 protected:
  void SetUp() override {
    LanguageTableTest::SetUp();
    // Registered after the base SetUp, because that resets the process state.
    YX::MessageCenter::AddMsgListener(std::string(kLanguageChangedMessage), &CountDispatch);
    // The counter is this test program's own static, which the process reset doesn't know about,
    // so each test must zero it.
    Dispatches() = 0;
  }
  static int& Dispatches() {
    static int count = 0;
    return count;
  }
  static void CountDispatch(const YX::MessageEntity* entity) {
    // The change message carries no data; a listener has to ask the manager for the new language.
    EXPECT_EQ(entity, nullptr);
    ++Dispatches();
  }
  static platform::sdk::ScriptedServices& Device(const std::string& country) {
    auto& services = platform::sdk::Services::UseScripted();
    services.locale.country = country;
    return services;
  }
};

TEST_F(LanguageChoiceTest, FirstStartInBrazilStores18AndShowsBrazilianTexts) {
  Device("BR");
  EXPECT_EQ(Manager().ChooseLanguageAtFirstStart(), LanguageType::Br);
  EXPECT_EQ(Prefs::GetInt("AmendInitLanguageType", -1), 18);
  EXPECT_EQ(LanguageMgr::GetValueToKey("Brazil"), "Bem-vindo");
  EXPECT_EQ(Dispatches(), 1);

  Restart();  // a later start ignores the country
  Device("US");
  // The stored 18 outlives the restart and wins over "US".
  EXPECT_EQ(Manager().ChooseLanguageAtFirstStart(), LanguageType::Br);
  EXPECT_EQ(LanguageMgr::GetValueToKey("Brazil"), "Bem-vindo");
}

TEST_F(LanguageChoiceTest, UnlistedCountryChoosesEnglish) {
  Device("GB");
  EXPECT_EQ(Manager().ChooseLanguageAtFirstStart(), LanguageType::En);
  // The English default is stored like a choice from the country table.
  EXPECT_EQ(Prefs::GetInt("AmendInitLanguageType", -1), 1);
  EXPECT_EQ(LanguageMgr::GetValueToKey("Brazil"), "Welcome");
}

TEST_F(LanguageChoiceTest, SetLanguageStoresTheChoiceAndTellsEveryListener) {
  Manager().SetLanguage(LanguageType::De);
  EXPECT_EQ(Manager().LanguageKey, LanguageType::De);
  EXPECT_EQ(Prefs::GetInt("AmendInitLanguageType", -1), 12);
  EXPECT_EQ(Dispatches(), 1);
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "Hallo");

  LogCapture log;
  // The table's 20 columns are numbered 0 to 19, so 20 is the first number past the end. The call
  // is refused before it changes the language, the store or the message count.
  Manager().SetLanguage(static_cast<LanguageType>(20));
  EXPECT_EQ(log.Errors("SetLanguage(20): no such language"), 1);
  EXPECT_EQ(Manager().LanguageKey, LanguageType::De);
  EXPECT_EQ(Prefs::GetInt("AmendInitLanguageType", -1), 12);
  EXPECT_EQ(Dispatches(), 1);
}

TEST_F(LanguageChoiceTest, TextsStayEnglishUntilTheStoredChoiceIsRead) {
  // Puts 3 into the store behind the manager's back. A lookup alone doesn't consult the store, so
  // the text below is still English.
  Prefs::SetInt("AmendInitLanguageType", static_cast<int>(LanguageType::JP));
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "Hello");
  EXPECT_EQ(Manager().LanguageType(), LanguageType::JP);  // reading the property adopts the stored choice
  EXPECT_EQ(LanguageMgr::GetValueToKey("Hello"), "こ ん ");
  EXPECT_EQ(Dispatches(), 0);
}

TEST_F(LanguageChoiceTest, AStoredChoiceThatIsNoLanguageIsIgnoredAndReplacedAtFirstStart) {
  for (const int stored : {20, -1, 1000}) {
    // The previous pass left Br as the current language, and the manager must start without one to
    // read the store again.
    Restart();
    Prefs::SetInt("AmendInitLanguageType", stored);
    LogCapture log;
    EXPECT_EQ(Manager().LanguageType(), LanguageType::En) << stored;
    EXPECT_EQ(log.Warnings("AmendInitLanguageType: the stored value is no language"), 1) << stored;
    // The default is -2 because -1 is one of the stored values; with -1 a deleted entry would look
    // the same as a kept one.
    EXPECT_EQ(Prefs::GetInt("AmendInitLanguageType", -2), stored);  // reading alone keeps what was stored
    Device("BR");
    EXPECT_EQ(Manager().ChooseLanguageAtFirstStart(), LanguageType::Br) << stored;
    EXPECT_EQ(Prefs::GetInt("AmendInitLanguageType", -1), 18);
  }
  Restart();
  Prefs::SetString("AmendInitLanguageType", "JP");  // not an integer at all
  LogCapture log;
  EXPECT_EQ(Manager().LanguageType(), LanguageType::En);
  EXPECT_EQ(log.Warnings("AmendInitLanguageType"), 1);
}

// Uses the base fixture, which writes no table at all.
TEST_F(LocalisationTest, WithoutATableEveryTextIsItsKey) {
  LogCapture log;
  EXPECT_EQ(LanguageMgr::GetValueToKey("Please choose a road."), "Please choose a road.");
  EXPECT_EQ(log.Errors("DataAssets/LanguageConfig"), 2);  // the failed load, and what it means
}

}  // namespace
