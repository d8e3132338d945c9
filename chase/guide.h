// The chase game's first-level guidance: on the first normal level, until the player's first move, a hand
// pointer taps a police figure and then a node it may walk to (lit as a move target), and the in-game page says in one
// line how the thief gets away. Seen once: the mark is stored when the player makes that first move.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"

namespace platform {
class Object;
}
class Vok_Level;

class Vok_Guide final : public platform::Component {
 public:
  static constexpr const char* kSeenKey = "Vok_GuideSeen";
  static constexpr const char* kLineKey = "The thief escapes through the red exits.";
  static constexpr const char* kPointerSprite = "Sprites/Line/HintPointer";
  static constexpr const char* kPointerName = "GuidePointer";
  static constexpr int kPointerOrder = 250;
  // The spot the pointer goes to lights like a move target (the nodes' highlight, at their order).
  static constexpr const char* kGlowName = "GuideSpot";
  static constexpr const char* kGlowSprite = "Sprites/Chase/Highlight";
  static constexpr int kGlowOrder = 4;

  // Whether `board` (the one the manager is playing, just built) should carry the guidance.
  static bool Wanted(const Vok_Level& board);

  void Start() override;
  void OnDisable() override;
  // The player made a move: the guidance is over for good.
  void Done();
  bool IsDone() const { return _done; }
  platform::Object* Pointer() const { return _pointer.Get(); }

 private:
  platform::Routine Show();

  platform::Ref<platform::Object> _pointer;
  platform::Ref<platform::Object> _glow;
  bool _done = false;
  platform::Ref<platform::ui::Text> _line;
};
