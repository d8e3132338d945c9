/*
 * Keeps a per-key "seen" flag in the stored prefs and shows or hides one translated text line.
 */
#include "framework/first_guide.h"

#include "platform/core/object.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "localisation/language_keyed_text.h"

namespace YX::FirstGuide {

bool Seen(std::string_view key) {
  return platform::Prefs::GetInt(key, 0) != 0;
}

void MarkSeen(std::string_view key) {
  platform::Prefs::SetInt(key, 1);
}

void ShowLine(platform::ui::Text* text, std::string_view languageKey) {
  if (!text) return;
  // The text is set before the object is activated, so the previous line does not appear first.
  Tembrik::ToolUtil::LanguageKeyedText::Set(text, languageKey);
  text->GetObject()->SetActive(true);
}

void HideLine(platform::ui::Text* text) {
  if (text) text->GetObject()->SetActive(false);
}

}  // namespace YX::FirstGuide
