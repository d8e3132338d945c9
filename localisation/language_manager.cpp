/*
 * Loads the language table into a dictionary by key and answers look-ups from the column of the
 * current language. Awake fills the dictionary once; if that fails it stays empty and each text
 * look-up falls back to its key. LanguageKey holds the choice in memory and the preferences hold
 * it between runs, with SetLanguage writing both before it tells the listeners. The look-ups read
 * LanguageKey alone, while LanguageType first refreshes it from the store.
 */
#include "localisation/language_manager.h"

#include <array>
#include <utility>

#include "platform/core/debug.h"
#include "platform/sdk/services.h"
#include "platform/store/prefs.h"
#include "framework/message_center.h"

namespace Tembrik::ToolUtil {

namespace {

constexpr std::size_t kEnglishColumn = static_cast<std::size_t>(LanguageType::En);

// A cell past the end of a short row reads as empty.
const std::string& Cell(const ExcelData::ExcelItem& row, std::size_t column) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kEmpty;
  return column < row.Items.size() ? row.Items[column] : kEmpty;
}

// "ab" -> "a b ": every character (code point) followed by one space, the last one included. The table is valid
// UTF-8 (the JSON reader refuses anything else), so a character ends where the next byte is no continuation byte.
std::string SpaceEveryCharacter(std::string_view text) {
  // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so counting the other bytes counts the
  // characters.
  auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  std::size_t characters = 0;
  for (char c : text) characters += continues(c) ? 0 : 1;
  // The result starts as all spaces at its final size, so the loop copies bytes and merely steps
  // over each gap. Two three-byte characters give 6 + 2 = 8 bytes.
  std::string spaced(text.size() + characters, ' ');
  char* out = spaced.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    *out++ = text[i];
    if (i + 1 == text.size() || !continues(text[i + 1])) ++out;  // over the space already there
  }
  return spaced;
}

// The stored choice, or -1 when there is none. A value that is no language (or not an integer) counts as none.
int StoredLanguage() {
  // A missing key is the normal state of a first start, so it is told apart from a bad value and
  // gives no warning.
  if (!platform::Prefs::HasKey(kLanguageStoreKey)) return -1;
  const int stored = platform::Prefs::GetInt(kLanguageStoreKey, -1);
  if (IsLanguageType(stored)) return stored;
  platform::Debug::LogWarning(std::string(kLanguageStoreKey) + ": the stored value is no language (expected 0 to " +
                              std::to_string(kLanguageTypeCount - 1) + "); it is ignored");
  return -1;
}

}  // namespace

// The comparison is exact and case-sensitive: "BR" gives Br and "PT" gives PT, but "br" matches
// nothing and gives En.
LanguageType LanguageForCountry(std::string_view countryCode) {
  static constexpr std::array<std::pair<std::string_view, LanguageType>, 15> kByCountry = {{
      {"US", LanguageType::En},
      {"PT", LanguageType::PT},
      {"JP", LanguageType::JP},
      {"TH", LanguageType::Thai},
      {"RU", LanguageType::Ru},
      {"VN", LanguageType::Vi},
      {"PH", LanguageType::Phi},
      {"DE", LanguageType::De},
      {"ID", LanguageType::IDN},
      {"ES", LanguageType::Es},
      {"FR", LanguageType::Fr},
      {"TW", LanguageType::TW},
      {"KR", LanguageType::Kr},
      {"BR", LanguageType::Br},
      {"MX", LanguageType::MX},
  }};
  for (const auto& [code, language] : kByCountry)
    if (code == countryCode) return language;
  return LanguageType::En;
}

void LanguageManager::Awake() {
  LoadTable();
}

void LanguageManager::LoadTable() {
  // Loading logs the file and the fault itself; without a table every text shows its key.
  const auto* table = platform::Assets::Load<ExcelData::ExcelManager>(kLanguageConfigPath);
  if (!table) {
    platform::Debug::LogError(std::string(kLanguageConfigPath) + ": no language table; texts show their keys");
    return;
  }
  if (table->_dataArray.empty()) {
    platform::Debug::LogError(std::string(kLanguageConfigPath) +
                              ": the language table has no rows; texts show their keys");
    return;
  }
  std::size_t shortRows = 0;
  std::string firstShort;
  for (std::size_t i = 0; i < table->_dataArray.size(); ++i) {
    const ExcelData::ExcelItem& row = table->_dataArray[i];
    if (row.Items.empty()) {
      platform::Debug::LogError(std::string(kLanguageConfigPath) + ": _dataArray[" + std::to_string(i) +
                                "] has no key (Items is empty); row skipped");
      continue;
    }
    // The counter moves only for short rows, because the size test comes first; its old value of 0
    // marks the first such row, whose details are kept for the summary. The row is still added,
    // since Cell copes with missing columns.
    if (row.Items.size() < static_cast<std::size_t>(kLanguageTypeCount) && shortRows++ == 0) {
      firstShort = "_dataArray[" + std::to_string(i) + "] \"" + row.Items[0] + "\" has " +
                   std::to_string(row.Items.size()) + " cells";
    }
    // A key that is already present keeps its earlier row. The dictionary stores its own copy of
    // the row, so look-ups do not reach back into the asset.
    DicLanguageManager.try_emplace(row.Items[0], row);
  }
  // One line for all of them: a table exported with a column missing would otherwise say it once per row.
  if (shortRows > 0) {
    platform::Debug::LogError(std::string(kLanguageConfigPath) + ": " + std::to_string(shortRows) +
                              " row(s) have fewer than " + std::to_string(kLanguageTypeCount) +
                              " cells (the key and one text per language), first " + firstShort +
                              "; the missing languages show English");
  }
}

::Tembrik::ToolUtil::LanguageType LanguageManager::LanguageType() {
  // A valid stored value overwrites LanguageKey on each call, so a choice held only in memory does
  // not survive this getter.
  if (const int stored = StoredLanguage(); stored >= 0)
    LanguageKey = static_cast<::Tembrik::ToolUtil::LanguageType>(stored);
  return LanguageKey;
}

void LanguageManager::SetLanguage(::Tembrik::ToolUtil::LanguageType _language) {
  const int value = static_cast<int>(_language);
  if (!IsLanguageType(value)) {
    platform::Debug::LogError("SetLanguage(" + std::to_string(value) + "): no such language (expected 0 to " +
                              std::to_string(kLanguageTypeCount - 1) + "); the language stays " +
                              std::string(LanguageTypeName(LanguageKey)));
    return;
  }
  // Both the member and the store must change before the dispatch. Listeners redraw from
  // LanguageKey, and those that call LanguageType read the store again, which would bring the old
  // language back if it were not yet written.
  LanguageKey = _language;
  platform::Prefs::SetInt(kLanguageStoreKey, value);
  YX::MessageCenter::DispatchMessage(kLanguageChangedMessage, nullptr);
}

std::string LanguageManager::GetTextByKey(std::string_view key, bool isSpace) const {
  const auto it = DicLanguageManager.find(key);
  if (it == DicLanguageManager.end()) return std::string(key);
  const ExcelData::ExcelItem& row = it->second;
  // The enumeration value is the column index, so the order of the enumeration must match the
  // columns of the table.
  const std::string& text = Cell(row, static_cast<std::size_t>(LanguageKey));
  std::string result =
      LanguageKey == ::Tembrik::ToolUtil::LanguageType::JP && isSpace ? SpaceEveryCharacter(text) : text;
  // Spacing an empty cell leaves it empty, so this test still works for Japanese. The English and
  // key fallbacks are returned without added spaces.
  if (result.empty()) result = Cell(row, kEnglishColumn);
  if (result.empty()) result = std::string(key);
  return result;
}

std::string LanguageManager::GetTextByKey(std::string_view key, std::string_view value, bool isSpace) const {
  // Spacing happens before the value goes in, so the value keeps its own form: a Japanese text
  // "AB*" becomes "A B * ", and with 12 it reads "A B 12 ". An unknown key is its own text, so
  // "Level *" still becomes "Level 12".
  const std::string text = GetTextByKey(key, isSpace);
  const std::size_t star = text.find('*');
  if (star == std::string::npos) {
    platform::Debug::Log("-----------------------------LanguageManager--------------------------");
    platform::Debug::Log(std::string(key) + " * null !!!!!!!!!!!!!!!!!!!!!!" + text);
    return std::string(key);
  }
  const std::size_t next = text.find('*', star + 1);
  std::string result;
  result.reserve(text.size() + value.size());
  result.append(text, 0, star);
  result.append(value);
  // Takes the piece after the first star up to the second, or to the end when there is none. For
  // "a*b*c" the stars are at 1 and 3, so the length is 3 - 1 - 1 = 1 and the value 7 gives "a7b".
  result.append(text, star + 1, next == std::string::npos ? std::string::npos : next - star - 1);
  return result;
}

platform::Sprite* LanguageManager::GetImgByKey(std::string_view key) const {
  std::string path = "Imgs/";
  path += LanguageTypeName(LanguageKey);
  path += '/';
  path += key;
  if (auto* img = platform::Assets::LoadIfPresent<platform::Sprite>(path)) return img;
  return platform::Assets::LoadIfPresent<platform::Sprite>("Imgs/En/" + std::string(key));
}

::Tembrik::ToolUtil::LanguageType LanguageManager::ChooseLanguageAtFirstStart() {
  ::Tembrik::ToolUtil::LanguageType chosen = ::Tembrik::ToolUtil::LanguageType::En;
  if (const int stored = StoredLanguage(); stored >= 0) {
    chosen = static_cast<::Tembrik::ToolUtil::LanguageType>(stored);
  } else {
    // This branch also covers a stored value that is no language, which is then replaced by the
    // country's choice.
    chosen = LanguageForCountry(platform::sdk::Services::Locale().CountryCode());
    platform::Prefs::SetInt(kLanguageStoreKey, static_cast<int>(chosen));
  }
  // A stored choice goes through SetLanguage too, so LanguageKey takes it over and components
  // already listening are told.
  SetLanguage(chosen);
  return chosen;
}

}  // namespace Tembrik::ToolUtil
