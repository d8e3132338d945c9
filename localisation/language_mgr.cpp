/*
 * Forwards each look-up to the LanguageManager instance and keeps no state here. Text look-ups
 * pass true for spacing, which takes effect only while the language is Japanese.
 */
#include "localisation/language_mgr.h"

#include "localisation/language_manager.h"

namespace Tembrik::ToolUtil {

std::string LanguageMgr::GetValueToKey(std::string_view Key) {
  return LanguageManager::Instance()->GetTextByKey(Key, true);
}

std::string LanguageMgr::GetValueToKey(std::string_view Key, std::string_view value) {
  return LanguageManager::Instance()->GetTextByKey(Key, value, true);
}

platform::Sprite* LanguageMgr::GetImg(std::string_view name) {
  return LanguageManager::Instance()->GetImgByKey(name);
}

PLATFORM_REGISTER_COMPONENT(LanguageMgr);

}  // namespace Tembrik::ToolUtil
