// FirstGuide: what both games' first-level guidance shares: the stored mark that the player has been shown it,
// and the one line of text it puts on the in-game page (looked up in the language table). The pointer that
// shows the gesture belongs to each game.
#pragma once

#include <string_view>

namespace platform::ui {
class Text;
}

namespace YX::FirstGuide {

// True once MarkSeen(key) was stored.
bool Seen(std::string_view key);
void MarkSeen(std::string_view key);
// Shows `text` (may be null) with the translation of `languageKey`; HideLine hides it.
void ShowLine(platform::ui::Text* text, std::string_view languageKey);
void HideLine(platform::ui::Text* text);

}  // namespace YX::FirstGuide
