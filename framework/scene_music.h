// SceneMusic: placed in a scene, starts that scene's background track on the sound player when the scene
// starts. A scene whose track is already playing (the player survives scene loads) lets it run on rather than
// restarting it. The player's music switch and volume apply as to any background music.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace YX {

class SceneMusic : public platform::Component {
 public:
  // The clip name under "Audio" ("MusicChase"); empty: the scene keeps whatever plays.
  std::string clip;

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
  }

  void Start() override;
};

}  // namespace YX
