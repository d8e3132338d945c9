// The shipped texts checked in every language: each key that a template or scene node names ("Prefix-Key",
// "Prefix-Key=value") or that the code passes to the language look-up exists in the language table; every cell of
// the table is filled; every node's text fits its box at the size the app draws it (best fit included), with no
// line broken inside a word; every character has a glyph in the font the app draws it with, and Chinese and
// Japanese characters come from the font of their language. Measured with the engine's own fonts and layout.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace text_check {

struct Options {
  std::filesystem::path assets;  // content root: DataAssets/LanguageConfig, Prefabs/, Scenes/
  std::filesystem::path source;  // source root whose code folders are scanned for keys; empty = no code scan
  std::vector<std::string> codeFolders = {"app", "chase", "line", "framework", "localisation", "services"};
};

struct Finding {
  std::string kind;  // "missing key", "empty cell", "overflow", "broken word", "missing glyph", "wrong font"
  std::string key;
  std::string language;  // the table's column name ("JP"); empty when the fault is the same in every language
  std::string page;      // "Prefabs/View/Vok_WinMenu: Card/Title-You Win!", or "chase/ingame_menu.cpp:84"
  std::string detail;
};

struct Report {
  std::vector<Finding> findings;
  int texts = 0;         // node texts measured (node x language)
  int codeKeys = 0;      // distinct keys found in the code
  int dynamicCalls = 0;  // look-ups whose key is computed at run time (not checked)
};

// One line per finding: "<kind>: key "<key>", language <lang>, page <page>: <detail>".
std::string Describe(const Finding& finding);

// Runs every check. Needs SDL_ttf's fonts (scripts/install-deps), not a display.
Report Check(const Options& options);

}  // namespace text_check
