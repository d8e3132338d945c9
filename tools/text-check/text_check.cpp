/*
 * Measures the shipped UI texts in each language and gathers the faults found as a list of
 * findings. Check builds one Checker, whose Run makes three passes over a shared language table
 * and report: the prefab and scene files, then the source code if a source folder is set, then the
 * table's own cells. The first two passes note where each key is first used, and the last reads
 * those notes to place its empty cells, so it has to come last. Nodes are rebuilt in a scratch
 * scene and laid out by the engine itself, while glyphs are looked up again through SDL_ttf as an
 * independent check.
 */
#include "tools/text-check/text_check.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include <SDL_ttf.h>

#include "platform/assets/assets.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/text/script_info.h"
#include "platform/text/text_rasterizer.h"
#include "platform/text/utf8.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "localisation/excel_manager.h"
#include "localisation/language_manager.h"
#include "localisation/language_type.h"

namespace text_check {
namespace {

namespace fs = std::filesystem;
using Tembrik::ToolUtil::LanguageManager;
using Tembrik::ToolUtil::LanguageType;

// The language loops run from kFirstLanguage to kLastLanguage inclusive, and the same number
// serves as the LanguageType value and as the index into a table row's Items.
constexpr int kFirstLanguage = 1;  // En; 0 is the key column
constexpr int kLastLanguage = Tembrik::ToolUtil::kLanguageTypeCount - 1;

// The name is more than a label for findings: CjkFamilyFor and CheckNode also pass it to
// LanguageFromCode to choose the rasterizer's language.
std::string ColumnName(int column) {
  return std::string(Tembrik::ToolUtil::LanguageTypeName(static_cast<LanguageType>(column)));
}

// Pads to at least four hex digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600. Even eight digits
// fit the 16-byte buffer.
std::string CodePoint(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// The family the app draws a language's Chinese and Japanese characters with.
std::string CjkFamilyFor(int column) {
  // Only Japanese and Traditional Chinese have a family of their own here; other languages, those
  // written in Latin letters included, fall to the general Cjk role.
  switch (platform::TextRasterizer::LanguageFromCode(ColumnName(column))) {
    case platform::TextLanguage::Japanese:
      return platform::TextRasterizer::DefaultFamily(platform::FontRole::Japanese);
    case platform::TextLanguage::TraditionalChinese:
      return platform::TextRasterizer::DefaultFamily(platform::FontRole::TraditionalChinese);
    default:
      return platform::TextRasterizer::DefaultFamily(platform::FontRole::Cjk);
  }
}

// Font files opened on their own, so the glyph check does not take the layout's word for it.
class Glyphs {
 public:
  ~Glyphs() {
    for (auto& [key, font] : _fonts)
      if (font) TTF_CloseFont(font);
  }
  // Opens a face at most once for each file, index and size. A font that fails to open is cached
  // as null, so it is not tried again and Has answers false for its characters, which CheckGlyphs
  // then reports as missing.
  bool Has(const std::string& file, int index, int size, char32_t cp) {
    auto key = std::make_tuple(file, index, size);
    auto it = _fonts.find(key);
    if (it == _fonts.end()) it = _fonts.emplace(key, TTF_OpenFontIndex(file.c_str(), size, index)).first;
    return it->second && TTF_GlyphIsProvided32(it->second, cp);
  }

 private:
  std::map<std::tuple<std::string, int, int>, TTF_Font*> _fonts;
};

class Checker {
 public:
  explicit Checker(const Options& options) : _options(options), _scratch("TextCheck", -7) {}

  // Pages are scanned before code, so a key used in both is placed at its page. The report is
  // moved out at the end, so a Checker is good for one Run.
  Report Run() {
    platform::TextRasterizer::Init();
    platform::Assets::SetRoot(_options.assets);
    platform::Object* holder = platform::Object::CreateRootIn(_scratch, "LanguageManager");
    _table = holder->AddComponent<LanguageManager>();
    // Awake is called by hand because the scratch scene is never loaded; a table that already has
    // rows is left as it is.
    if (_table->DicLanguageManager.empty()) _table->Awake();
    if (_table->DicLanguageManager.empty()) {
      Add({"missing key", "", "", "DataAssets/LanguageConfig", "the language table is missing or has no rows"});
    }
    ScanPages();
    if (!_options.source.empty()) ScanCode();
    CheckCells();
    // CheckNode leaves the rasterizer, whose language is shared state, on the last column it
    // measured; this sets it back to a neutral value.
    platform::TextRasterizer::SetLanguage(platform::TextLanguage::Other);
    return std::move(_report);
  }

 private:
  void Add(Finding finding) { _report.findings.push_back(std::move(finding)); }

  // try_emplace keeps the first place and ignores later ones, so the order of the scans decides
  // which place a key is reported at.
  void Use(const std::string& key, const std::string& page) { _firstUse.try_emplace(key, page); }

  bool Known(const std::string& key) const { return _table->DicLanguageManager.contains(key); }

  // [SECTION] templates and scenes

  void ScanPages() {
    std::vector<fs::path> files;
    for (const char* folder : {"Prefabs", "Scenes"}) {
      std::error_code ec;
      const fs::path dir = _options.assets / folder;
      if (!fs::is_directory(dir, ec)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".prefab.json") || name.ends_with(".scene.json")) files.push_back(entry.path());
      }
    }
    // Directory iteration has no fixed order. Sorting makes the order of findings, and the first
    // use of each key, the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::string page = fs::relative(file, _options.assets).generic_string();
      // Cuts at the first dot, which drops the double extension:
      // Prefabs/View/Vok_WinMenu.prefab.json becomes Prefabs/View/Vok_WinMenu.
      page = page.substr(0, page.find('.'));
      std::ifstream in(file);
      // With exceptions turned off, a parse failure gives a discarded value instead of throwing,
      // so one bad file becomes a finding and the scan goes on.
      const platform::Json j = platform::Json::parse(in, nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        Add({"missing key", "", "", page, "the file is not valid JSON"});
        continue;
      }
      // A file with an "objects" array holds several root nodes; without one, the whole document
      // is taken as a single root node.
      if (j.contains("objects") && j["objects"].is_array()) {
        for (const platform::Json& root : j["objects"]) Walk(root, page, "");
      } else {
        Walk(j, page, "");
      }
    }
  }

  // Returns the first component of that type, or null. The pointer leads into `node`, so it is
  // valid only while the parsed file is alive.
  static const platform::Json* ComponentOf(const platform::Json& node, std::string_view type) {
    if (!node.contains("components") || !node["components"].is_array()) return nullptr;
    for (const platform::Json& c : node["components"]) {
      if (c.is_object() && c.value("type", "") == type) return &c;
    }
    return nullptr;
  }

  // A node's name carries its key: the part between the first dash and the next one, split at '='
  // into key and value. "Title-You Win!" gives the key "You Win!" and no value; "Label-Level *=5"
  // gives the key "Level *" and the value "5". "Label-Level *=" still counts as having a value, an
  // empty one. A node without a dash or a Text component is not checked, but its children are
  // still visited.
  void Walk(const platform::Json& node, const std::string& page, const std::string& parentPath) {
    if (!node.is_object()) return;
    const std::string name = node.value("name", "");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::size_t dash = name.find('-');
    if (dash != std::string::npos) {
      if (const platform::Json* text = ComponentOf(node, "platform.ui.Text")) {
        std::string segment = name.substr(dash + 1);
        segment = segment.substr(0, segment.find('-'));
        const std::size_t equals = segment.find('=');
        const std::string key = segment.substr(0, equals);
        const bool hasValue = equals != std::string::npos;
        const std::string value = hasValue ? segment.substr(equals + 1) : std::string();
        CheckNode(node, *text, page + ": " + path, key, hasValue, value);
      }
    }
    if (node.contains("children") && node["children"].is_array()) {
      for (const platform::Json& child : node["children"]) Walk(child, page, path);
    }
  }

  // The node read by the engine with only its box and its text, so sizes and best fit are the app's own.
  platform::ui::Text* Build(const platform::Json& node, const platform::Json& text, const std::string& page) {
    // Children and other components are left out of the copy, so only what decides the text's size
    // is read. The object is built inside _scratch and is not removed after the check.
    platform::Json only = {{"name", node.value("name", "")}, {"components", platform::Json::array()}};
    if (const platform::Json* rect = ComponentOf(node, "platform.ui.RectTransform"))
      only["components"].push_back(*rect);
    only["components"].push_back(text);
    platform::ReadContext ctx(page);
    platform::Object* object = platform::ReadObjectTree(only, ctx, _scratch);
    if (!object) {
      Add({"overflow", "", "", page, "the node's text or box cannot be read: " + ctx.ErrorText()});
      return nullptr;
    }
    return object->GetComponent<platform::ui::Text>();
  }

  // Builds the node once, then puts each language's text into it in turn. `page` already includes
  // the node's path, as in "Prefabs/View/Vok_WinMenu: Card/Title-You Win!". An unknown key is
  // reported once and not measured, since there is no text to lay out.
  void CheckNode(const platform::Json& node, const platform::Json& textJson, const std::string& page,
                 const std::string& key, bool hasValue, const std::string& value) {
    Use(key, page);
    if (!Known(key)) {
      Add({"missing key", key, "", page, "the table has no row with this key"});
      return;
    }
    platform::ui::Text* text = Build(node, textJson, page);
    if (!text) return;
    const auto* rect = text->GetComponent<platform::ui::RectTransform>();
    const platform::Vec2 box = rect ? rect->size : platform::Vec2{};
    for (int column = kFirstLanguage; column <= kLastLanguage; ++column) {
      const std::string language = ColumnName(column);
      // GetTextByKey is given no language, so the table has to be switched to this column before
      // the look-ups below.
      _table->LanguageKey = static_cast<LanguageType>(column);
      const std::string cell = _table->GetTextByKey(key, false);
      // The value replaces a '*' in the cell. Without one the value would be lost, so this
      // language is reported and not measured, and the loop goes on to the next.
      if (hasValue && cell.find('*') == std::string::npos) {
        Add({"missing star", key, language, page,
             "the node gives the value \"" + value + "\" but the text \"" + cell + "\" has no * to put it in"});
        continue;
      }
      text->text = hasValue ? _table->GetTextByKey(key, value, true) : _table->GetTextByKey(key, true);
      // Both the text and the rasterizer's language must be set before the size and layout are
      // asked for; otherwise the figures would belong to the previous column.
      platform::TextRasterizer::SetLanguage(platform::TextRasterizer::LanguageFromCode(language));
      // Counts once per language, so a node measured in five languages adds five.
      ++_report.texts;
      const int size = text->ShownFontSize();
      const platform::TextLayoutInfo layout = text->ShownLayout();
      // Half a unit of slack absorbs rounding: in a box 200 wide, 200.4 passes and 200.6 is an
      // overflow. Either direction alone is enough.
      if (layout.size.x > box.x + 0.5f || layout.size.y > box.y + 0.5f) {
        std::ostringstream detail;
        detail << "\"" << text->text << "\" is " << layout.size.x << " x " << layout.size.y << " at size " << size
               << (text->bestFit ? " (best fit down to " + std::to_string(text->minSize) + ")" : std::string())
               << ", the box " << box.x << " x " << box.y;
        Add({"overflow", key, language, page, detail.str()});
      }
      if (layout.brokeInsideWord) {
        Add({"broken word", key, language, page,
             "\"" + text->text + "\" at size " + std::to_string(size) + " breaks a line inside a word"});
      }
      CheckGlyphs(layout, key, column, page);
    }
  }

  void CheckGlyphs(const platform::TextLayoutInfo& layout, const std::string& key, int column,
                   const std::string& page) {
    const std::string language = ColumnName(column);
    for (const platform::TextLineInfo& line : layout.lines) {
      for (const platform::TextRunInfo& run : line.runs) {
        for (char32_t cp : platform::Utf8::Decode(run.text)) {
          // Spaces and default-ignorable characters draw nothing visible, so a font without a
          // glyph for them is no fault.
          if (platform::ScriptInfo::IsSpace(cp) || platform::ScriptInfo::IsDefaultIgnorable(cp)) continue;
          if (!_glyphs.Has(run.file, run.faceIndex, layout.pixelSize, cp)) {
            Add({"missing glyph", key, language, page,
                 CodePoint(cp) + " in \"" + run.text + "\": no font the app uses has it (" + run.family + ")"});
          }
        }
        const std::u32string chars = platform::Utf8::Decode(run.text);
        const bool hasCjk = std::any_of(chars.begin(), chars.end(), [](char32_t cp) {
          return platform::ScriptInfo::ScriptOf(cp) == platform::TextScript::Cjk;
        });
        // Chinese and Japanese share code points whose shapes differ by region, so a font can have
        // the glyph and still draw the wrong form. The glyph check above cannot see that;
        // comparing the family can. It is reported once per run of text, not per character.
        if (hasCjk && run.family != CjkFamilyFor(column)) {
          Add({"wrong font", key, language, page,
               "\"" + run.text + "\" is drawn with " + run.family + ", not " + CjkFamilyFor(column) +
                   ": its characters would take another language's forms"});
        }
      }
    }
  }

  // [SECTION] keys in the code

  struct Source {
    std::string file;  // relative to the source root
    std::string text;
  };

  // The colon is accepted so that a qualified name such as tips::kGo is read as one word; KeysIn
  // later strips the qualifier.
  static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'; }

  // A C++ string literal at `at` (on its opening quote): its text, simple escapes decoded; `at` moves past it.
  static std::string Literal(const std::string& s, std::size_t& at) {
    std::string out;
    for (++at; at < s.size() && s[at] != '"'; ++at) {
      // Stepping over the backslash here keeps an escaped quote from ending the literal. An escape
      // other than \n or \t yields the character after the backslash, which covers \" and \\.
      if (s[at] == '\\' && at + 1 < s.size()) {
        ++at;
        out.push_back(s[at] == 'n' ? '\n' : s[at] == 't' ? '\t' : s[at]);
      } else {
        out.push_back(s[at]);
      }
    }
    ++at;
    return out;
  }

  // `kName = "text"` (or `kName[] = "text"`) on `line`: the first such definition, if any.
  static std::optional<std::pair<std::string, std::string>> NamedLiteral(const std::string& line) {
    for (std::size_t k = line.find('k'); k != std::string::npos; k = line.find('k', k + 1)) {
      // The k must begin a word: the one in "pack" is passed over, and the search moves on to the
      // next k in the line.
      if (k > 0 && (std::isalnum(static_cast<unsigned char>(line[k - 1])) || line[k - 1] == '_')) continue;
      std::size_t i = k;
      while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_')) ++i;
      const std::string name = line.substr(k, i - k);
      auto skipSpace = [&] {
        while (i < line.size() && line[i] == ' ') ++i;
      };
      skipSpace();
      if (line.compare(i, 2, "[]") == 0) i += 2;
      skipSpace();
      // A second '=' means a comparison, not a definition, so `kMode == "x"` is not taken.
      if (i + 1 >= line.size() || line[i] != '=' || line[i + 1] == '=') continue;
      ++i;
      skipSpace();
      if (i >= line.size() || line[i] != '"') continue;
      return std::make_pair(name, Literal(line, i));
    }
    return std::nullopt;
  }

  void ScanCode() {
    std::vector<Source> sources;
    for (const std::string& folder : _options.codeFolders) {
      std::error_code ec;
      const fs::path dir = _options.source / folder;
      if (!fs::is_directory(dir, ec)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        sources.push_back({fs::relative(entry.path(), _options.source).generic_string(), buffer.str()});
      }
    }
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.file < b.file; });
    // Named keys: constants such as `constexpr const char* kChooseRoadTip = "Please choose a road.";`.
    std::map<std::string, std::string> constants;
    // Constants are gathered from all the sources before calls are looked at, since a call may
    // name a constant defined in a file that sorts later. If a name is defined twice, the first in
    // file order is kept.
    for (const Source& source : sources) {
      std::istringstream lines(source.text);
      for (std::string line; std::getline(lines, line);) {
        if (auto named = NamedLiteral(line)) constants.try_emplace(named->first, named->second);
      }
    }
    std::map<std::string, bool> seen;
    for (const Source& source : sources) {
      for (const auto& [at, key] : KeysIn(source.text, constants)) {
        // The line number is one more than the newlines before the call's offset, so a call on the
        // first line gives 1.
        const int line = 1 + static_cast<int>(std::count(source.text.begin(), source.text.begin() + at, '\n'));
        const std::string where = source.file + ":" + std::to_string(line);
        Use(key, where);
        // A key used in several places is counted, and reported if missing, only at the first of
        // them.
        if (!seen.emplace(key, true).second) continue;
        ++_report.codeKeys;
        if (!Known(key)) Add({"missing key", key, "", where, "the code asks for this key; the table has no row"});
      }
    }
  }

  // The keys of the look-up calls in `text`, by offset: string literals and constants named in `constants`.
  std::map<std::size_t, std::string> KeysIn(const std::string& text,
                                            const std::map<std::string, std::string>& constants) {
    // Keyed by offset so that the calls of all three functions come out in the order they stand in
    // the text, not grouped by function name.
    std::map<std::size_t, std::string> keys;
    for (const std::string name : {"GetValueToKey", "OpenTips", "SetTipsText"}) {
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size())) {
        // Together with the '(' test below, this matches whole names only: neither MyOpenTips( nor
        // OpenTipsLater( counts as OpenTips.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
        std::size_t i = at + name.size();
        auto skipSpace = [&] {
          while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        };
        skipSpace();
        if (i >= text.size() || text[i] != '(') continue;
        ++i;
        skipSpace();
        if (i < text.size() && text[i] == '"') {
          keys[at] = Literal(text, i);
          continue;
        }
        const std::size_t begin = i;
        while (i < text.size() && IsIdentChar(text[i])) ++i;
        std::string ident = text.substr(begin, i - begin);
        skipSpace();
        // Only a lone name that fills the whole first argument goes on. This passes over
        // declarations: in `OpenTips(const std::string& key)` the word read is "const" and the
        // next character is neither a comma nor a closing bracket.
        if (ident.empty() || i >= text.size() || (text[i] != ',' && text[i] != ')')) continue;
        // Constants are stored by bare name, so tips::kGo is looked up as kGo.
        if (const std::size_t colon = ident.rfind(':'); colon != std::string::npos) ident.erase(0, colon + 1);
        if (auto it = constants.find(ident); it != constants.end()) {
          keys[at] = it->second;
        } else {
          ++_report.dynamicCalls;  // a parameter or a computed key: checked where it is named, if anywhere
        }
      }
    }
    return keys;
  }

  // [SECTION] the table

  void CheckCells() {
    const auto* table = platform::Assets::Load<ExcelData::ExcelManager>(Tembrik::ToolUtil::kLanguageConfigPath);
    if (!table) return;
    std::map<std::string, bool> done;
    for (std::size_t row = 0; row < table->_dataArray.size(); ++row) {
      const auto& items = table->_dataArray[row].Items;
      if (items.empty() || !done.emplace(items[0], true).second) continue;  // the first row of a key is the one used
      const auto use = _firstUse.find(items[0]);
      const std::string page =
          use != _firstUse.end() ? use->second : "DataAssets/LanguageConfig row " + std::to_string(row + 1);
      for (int column = kFirstLanguage; column <= kLastLanguage; ++column) {
        // A row may be shorter than the list of languages; a column past its end counts as empty,
        // just like a blank cell. With three items, columns 1 and 2 are looked at and the rest are
        // reported.
        if (static_cast<std::size_t>(column) < items.size() && !items[static_cast<std::size_t>(column)].empty())
          continue;
        Add({"empty cell", items[0], ColumnName(column), page, "no translation (the app would show English)"});
      }
    }
  }

  // Held by reference, so the caller's options must outlive the Checker; Check makes sure of it by
  // finishing the run within its own call.
  const Options& _options;
  platform::Scene _scratch;  // never loaded: nothing in it wakes
  // Points to the component Run adds inside _scratch; it is null until then and is not deleted
  // here.
  LanguageManager* _table = nullptr;
  Glyphs _glyphs;
  std::map<std::string, std::string> _firstUse;  // key -> the first page or code line that uses it
  Report _report;
};

}  // namespace

// The language is left out when a fault concerns no single one, such as a missing key. The key is
// printed even when empty, as for a file that cannot be parsed.
std::string Describe(const Finding& f) {
  std::string out = f.kind + ": key \"" + f.key + "\"";
  if (!f.language.empty()) out += ", language " + f.language;
  out += ", page " + f.page + ": " + f.detail;
  return out;
}

// The Checker lives only for this statement, but the asset root it sets stays in force after the
// return.
Report Check(const Options& options) {
  return Checker(options).Run();
}

}  // namespace text_check
