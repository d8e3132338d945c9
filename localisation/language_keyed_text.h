// Texts that code builds from a table key, such as "Level *" with the level number: shown at once in the language
// in effect and shown again whenever the language changes, so a page that stays up while the player picks a
// language follows the choice like the node-named texts of its rewriter do.
//   LanguageKeyedText::Set(LevelText.Get(), "Level *", std::to_string(level));
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace YX {
class MessageEntity;
}

namespace Tembrik::ToolUtil {

class LanguageKeyedText : public platform::Component {
 public:
  // Shows the translation of `key` on `text` (nothing when `text` is null) and keeps it translated.
  static void Set(platform::ui::Text* text, std::string_view key);
  // The same with `value` in place of the translation's "*".
  static void Set(platform::ui::Text* text, std::string_view key, std::string_view value);

  void OnDestroy() override;
  void AmendInitLanguageTool(const YX::MessageEntity* entity);

 private:
  static LanguageKeyedText* On(platform::ui::Text* text);
  void Show();
  std::string _key;
  std::string _value;
  bool _hasValue = false;
  bool _subscribed = false;
};

}  // namespace Tembrik::ToolUtil
