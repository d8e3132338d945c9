// The thin front that the rest of the app calls for translated texts and pictures. Every operation reads the
// language table of LanguageManager with Japanese spacing on. Main thread only.
//   Tembrik::ToolUtil::LanguageMgr::GetValueToKey("Please choose a road.")
#pragma once

#include <string>
#include <string_view>

#include "platform/render/sprite.h"
#include "framework/singleton.h"

namespace Tembrik::ToolUtil {

class LanguageMgr : public YX::Singleton<LanguageMgr> {
 public:
  // The translation of `Key` (the key itself when it has none).
  static std::string GetValueToKey(std::string_view Key);
  // The translation of `Key` with `value` in place of its "*" (the key when the translation has no star).
  static std::string GetValueToKey(std::string_view Key, std::string_view value);
  // The picture `name` for the current language, else the English one, else nullptr.
  static platform::Sprite* GetImg(std::string_view name);
};

}  // namespace Tembrik::ToolUtil
