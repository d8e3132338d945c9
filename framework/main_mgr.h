// Main_Mgr: the app's scene switcher. Controls in the scenes (the start page's game cards, the games' Home and
// Back buttons, the line game's mode buttons) load another scene through it by build index; which scene holds
// which game is content of assets/Scenes/build.json. It is a plain scene component every layer may reach, so the
// games find it with FindObjectOfType; it keeps no namespace or game prefix, as scenes name it "Main_Mgr".
#pragma once

#include "platform/core/component.h"

class Main_Mgr final : public platform::Component {
 public:
  template <class V>
  void Fields(V&) {}

  // Replaces the running scene by build index `i` at the end of this frame. An index outside the build list is
  // logged and the running scene stays.
  void LoadScene(int i);
};
