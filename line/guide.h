// The line game's first-level guidance: on level 1, until the player finishes a first line, the level's hint
// pointer shows pressing a figure and drawing to its door, and the in-game page says so in one line. Seen once:
// the mark is stored when that first line is finished.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

class Zel_Level;

class Zel_Guide final : public platform::Component {
 public:
  static constexpr const char* kSeenKey = "Zel_GuideSeen";
  static constexpr const char* kLineKey = "Press a figure and draw a line to its door.";

  // Whether `level` (the one the manager is playing, on its first frame) should carry the guidance.
  static bool Wanted(const Zel_Level& level);

  void Start() override;
  void OnDisable() override;
  // A first line is finished: the guidance is over for good.
  void Done();
  bool IsDone() const { return _done; }

 private:
  bool _done = false;
  platform::Ref<platform::ui::Text> _line;
};
