// Main_Mgr: the app's scene switcher. Controls in the scenes (the start page's game cards, the chase main page's
// Home button, later the line game's mode buttons) load another scene through it by build index; which scene
// holds which game is content of assets/Scenes/build.json. It is the shell's, not a game's: no game code calls
// it, so it lives with the executable and has no namespace or game prefix.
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
