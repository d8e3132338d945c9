// The text checker on small content trees made by each test: a clean tree passes, and each kind of fault is
// reported with its key, its language and its page, and only where it is.
#include "tools/text-check/text_check.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::vector<std::string> kColumns = {"En", "PT", "JP",  "Thai", "Ru", "My", "Vi", "Ar", "Tr", "Phi",
                                           "CN", "De", "IDN", "Es",   "Fr", "TW", "Kr", "Br", "MX"};

// "Play" in every language, short enough for any box here.
std::map<std::string, std::string> Play() {
  return {{"En", "Play"}, {"PT", "Jogar"},   {"JP", "プレイ"}, {"Thai", "เล่น"}, {"Ru", "Играть"},
          {"My", "Main"}, {"Vi", "Chơi"},    {"Ar", "العب"},   {"Tr", "Oyna"},  {"Phi", "Maglaro"},
          {"CN", "开始"}, {"De", "Spielen"}, {"IDN", "Main"},  {"Es", "Jugar"}, {"Fr", "Jouer"},
          {"TW", "開始"}, {"Kr", "플레이"},  {"Br", "Jogar"},  {"MX", "Jugar"}};
}

struct Fixture {
  std::map<std::string, std::map<std::string, std::string>> rows{{"Play", Play()}};
  // One page with one text node per entry: node name, box, font size, best fit.
  struct Node {
    std::string name;
    float width = 300, height = 80;
    int fontSize = 32;
    bool bestFit = false;
  };
  std::vector<Node> nodes{{"Button-Play"}};
  std::string code;  // one source file's text

  text_check::Report Run(const std::string& name) const {
    const fs::path root = fs::temp_directory_path() / ("text_check_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets" / "DataAssets");
    fs::create_directories(root / "assets" / "Scenes");
    fs::create_directories(root / "assets" / "Prefabs" / "View");
    fs::create_directories(root / "src" / "app");
    json table = {{"type", "ExcelData.ExcelManager"}, {"_dataArray", json::array()}};
    for (const auto& [key, cells] : rows) {
      json items = json::array({key});
      for (const std::string& column : kColumns) items.push_back(cells.contains(column) ? cells.at(column) : "");
      table["_dataArray"].push_back({{"Items", items}});
    }
    std::ofstream(root / "assets" / "DataAssets" / "LanguageConfig.asset.json") << table.dump();
    std::ofstream(root / "assets" / "Scenes" / "build.json") << R"({"scenes": []})";
    json page = {{"name", "Menu"}, {"components", json::array()}, {"children", json::array()}};
    for (const Node& n : nodes) {
      page["children"].push_back(
          {{"name", n.name},
           {"components", json::array({{{"type", "platform.ui.RectTransform"}, {"size", {n.width, n.height}}},
                                       {{"type", "platform.ui.Text"},
                                        {"text", "x"},
                                        {"fontSize", n.fontSize},
                                        {"bestFit", n.bestFit},
                                        {"minSize", 12}}})}});
    }
    std::ofstream(root / "assets" / "Prefabs" / "View" / "Menu.prefab.json") << page.dump();
    std::ofstream(root / "src" / "app" / "menu.cpp") << code;
    text_check::Options options;
    options.assets = root / "assets";
    options.source = root / "src";
    text_check::Report report = text_check::Check(options);
    fs::remove_all(root);
    return report;
  }
};

std::vector<std::string> Lines(const text_check::Report& report) {
  std::vector<std::string> lines;
  for (const auto& f : report.findings) lines.push_back(text_check::Describe(f));
  return lines;
}

TEST(TextCheckTest, CleanContentPassesInEveryLanguage) {
  Fixture f;
  f.code = "void F() { LanguageMgr::GetValueToKey(\"Play\"); }\n";
  const text_check::Report report = f.Run("clean");
  EXPECT_EQ(Lines(report), std::vector<std::string>{});
  EXPECT_EQ(report.texts, 19);
  EXPECT_EQ(report.codeKeys, 1);
}

TEST(TextCheckTest, EachFaultNamesItsKeyLanguageAndPage) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> change;
    std::vector<std::string> expected;  // exact kinds, keys, languages and pages, in order
  };
  const std::string page = "Prefabs/View/Menu: Menu/";
  const std::vector<Case> cases = {
      {"node_key",
       [](Fixture& f) { f.nodes.push_back({"Title-Welcome"}); },
       {"missing key: key \"Welcome\", page " + page + "Title-Welcome: the table has no row with this key"}},
      {"code_keys",
       [](Fixture& f) {
         f.code =
             "constexpr const char* kNoCoinsTip = \"Not enough coins yet.\";\n"
             "void F(const std::string& computed) {\n"
             "  tips->OpenTips(kNoCoinsTip);\n"
             "  LanguageMgr::GetValueToKey(\n      \"Level *\", \"3\");\n"
             "  LanguageMgr::GetValueToKey(computed);\n}\n";
       },
       {"missing key: key \"Not enough coins yet.\", page app/menu.cpp:3: the code asks for this key; the table has "
        "no row",
        "missing key: key \"Level *\", page app/menu.cpp:4: the code asks for this key; the table has no row"}},
      {"empty_cell",
       [](Fixture& f) { f.rows["Play"].erase("Kr"); },
       {"empty cell: key \"Play\", language Kr, page " + page +
        "Button-Play: no translation (the app would show "
        "English)"}},
      {"missing_star",
       [](Fixture& f) {
         f.rows["Coins *"] = Play();
         for (auto& [column, text] : f.rows["Coins *"]) text = "* " + text;
         f.rows["Coins *"]["Fr"] = "Pièces";
         f.nodes.push_back({"Count-Coins *=5"});
       },
       {"missing star: key \"Coins *\", language Fr, page " + page +
        "Count-Coins *=5: the node gives the value \"5\" but the text \"Pièces\" has no * to put it in"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    c.change(f);
    EXPECT_EQ(Lines(f.Run(c.name)), c.expected);
  }
}

// The measured faults: only the language whose text does not fit is named.
TEST(TextCheckTest, TextsThatDoNotFitOrLackGlyphsAreFoundPerLanguage) {
  struct Case {
    const char* name;
    std::string column, text;
    Fixture::Node node;
    std::vector<std::string> kinds;  // of the findings, all for `column`
  };
  const std::vector<Case> cases = {
      // Too wide for a one-line box: overflow (wrapped lines would not fit its height).
      {"overflow", "De", "Jetzt spielen und gewinnen", {"Button-Play", 200, 60, 32, false}, {"overflow"}},
      // Best fit shrinks the same text until it fits: no fault.
      {"best_fit", "De", "Jetzt spielen und gewinnen", {"Button-Play", 200, 60, 32, true}, {}},
      // A tall narrow box: the word fits only cut in pieces.
      {"broken_word", "De", "Donaudampfschifffahrt", {"Button-Play", 160, 400, 32, false}, {"broken word"}},
      // Thai breaks between words, so a Thai sentence in the same kind of box is fine.
      {"thai_words", "Thai", "ยินดีต้อนรับสู่เกมปริศนา", {"Button-Play", 160, 400, 32, false}, {}},
      {"missing_glyph", "Ru", "Играть \U000F0041", {"Button-Play"}, {"missing glyph"}},
      // A Traditional-only character in Japanese falls back to a Chinese font: Chinese forms on a Japanese screen.
      {"wrong_font", "JP", "說明", {"Button-Play"}, {"wrong font"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.rows["Play"][c.column] = c.text;
    f.nodes = {c.node};
    const text_check::Report report = f.Run(c.name);
    std::vector<std::string> kinds;
    for (const auto& finding : report.findings) {
      kinds.push_back(finding.kind);
      EXPECT_EQ(finding.language, c.column) << text_check::Describe(finding);
      EXPECT_EQ(finding.key, "Play");
      EXPECT_EQ(finding.page, "Prefabs/View/Menu: Menu/Button-Play");
    }
    EXPECT_EQ(kinds, c.kinds) << ::testing::PrintToString(Lines(report));
  }
}

}  // namespace
