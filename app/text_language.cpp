#include "app/text_language.h"

#include "platform/core/engine.h"
#include "platform/text/text_rasterizer.h"
#include "localisation/language_manager.h"
#include "localisation/language_type.h"

namespace app {

void InstallTextLanguageSync() {
  platform::TextRasterizer::SetLanguage(platform::TextLanguage::Other);
  // Before drawing, every frame: a language chosen in the settings list, by --lang or at first start is in effect
  // for the very frame that shows its texts. Cached texts carry the language, so a change redraws them.
  platform::Engine::AddSystem(platform::FramePhase::Tweens, [] {
    const auto language = Tembrik::ToolUtil::LanguageManager::Instance()->LanguageKey;
    const platform::TextLanguage text =
        platform::TextRasterizer::LanguageFromCode(Tembrik::ToolUtil::LanguageTypeName(language));
    if (text != platform::TextRasterizer::Language()) platform::TextRasterizer::SetLanguage(text);
  });
}

}  // namespace app
