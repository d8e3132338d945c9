// The language table and the language in effect. One persistent instance (made on first use on its own object,
// kept across scene loads) loads "DataAssets/LanguageConfig" when it wakes and answers text and picture look-ups
// in the current language, falling back to English and then to the key. The choice is stored under
// "AmendInitLanguageType"; changing it dispatches "AmendInitLanguageTool" so live text rewriters re-apply.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/sprite.h"
#include "framework/singleton.h"
#include "localisation/excel_item.h"
#include "localisation/excel_manager.h"
#include "localisation/language_type.h"

namespace Tembrik::ToolUtil {

// Where the table ships, the stored choice and the message that makes rewriters re-apply.
inline constexpr std::string_view kLanguageConfigPath = "DataAssets/LanguageConfig";
inline constexpr std::string_view kLanguageStoreKey = "AmendInitLanguageType";
inline constexpr std::string_view kLanguageChangedMessage = "AmendInitLanguageTool";

// The language the first start picks for a device country code ("BR" -> Br); every other code, "" included, En.
LanguageType LanguageForCountry(std::string_view countryCode);

class LanguageManager : public YX::SingletonMono<LanguageManager> {
 public:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  // Key -> row; the first row with a key wins.
  std::unordered_map<std::string, ExcelData::ExcelItem, KeyHash, std::equal_to<>> DicLanguageManager;
  // Made empty; nothing fills or reads it.
  std::map<std::string, platform::Sprite*> ImgLanguageManager;
  // Declared only: the loaded table lives in the asset cache, not here.
  ExcelData::ExcelManager* ExcelMgr = nullptr;
  // The language in effect.
  ::Tembrik::ToolUtil::LanguageType LanguageKey = ::Tembrik::ToolUtil::LanguageType::En;

  // Loads the table.
  void Awake() override;

  // The stored choice when there is a valid one (it becomes LanguageKey), else LanguageKey. A stored value that
  // is no language is left in the store, logged and ignored.
  ::Tembrik::ToolUtil::LanguageType LanguageType();
  // Makes `_language` the language in effect, stores it and dispatches "AmendInitLanguageTool" with no payload. A
  // value outside the enumeration is refused with a logged error and changes nothing.
  void SetLanguage(::Tembrik::ToolUtil::LanguageType _language);

  // The text of `key` in LanguageKey's column; with JP and `isSpace`, every character followed by a space. An empty
  // cell gives the English text, an empty English cell or an unknown key gives the key.
  std::string GetTextByKey(std::string_view key, bool isSpace) const;
  // The text of `key` with `value` in place of its "*": what stands before the first star, `value`, and what
  // stands between the first and a second star (anything later is dropped). A text without a star gives the key,
  // with two log lines.
  std::string GetTextByKey(std::string_view key, std::string_view value, bool isSpace) const;
  // The picture "Imgs/<language name>/<key>", else "Imgs/En/<key>", else nullptr.
  platform::Sprite* GetImgByKey(std::string_view key) const;

  // The start-up choice, made once by the first text rewriter: a valid stored choice, else the language of the
  // device's country; either way it ends in SetLanguage. Returns the language it set.
  ::Tembrik::ToolUtil::LanguageType ChooseLanguageAtFirstStart();

 private:
  void LoadTable();
};

}  // namespace Tembrik::ToolUtil
