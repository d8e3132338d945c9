// Animator: a frame-by-frame sprite animation on its object's SpriteRenderer (a trap snapping shut, a flag
// waving). While enabled it shows `frames` in order, each for `frameSeconds` of game time, from the first frame
// again each time it is enabled; with `loop` it starts over after the last frame, else it holds the last one.
// Templates carry it disabled and game code enables it when the animation is to play. Frames that did not load
// are skipped; an object without a SpriteRenderer logs once and shows nothing.
#pragma once

#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/render/sprite.h"

namespace platform {

class Animator final : public Component {
 public:
  std::vector<AssetRef<Sprite>> frames;
  float frameSeconds = 0.1f;
  bool loop = false;

  template <class V>
  void Fields(V& v) {
    v("frames", frames);
    v("frameSeconds", frameSeconds);
    v("loop", loop);
  }

  void OnEnable() override;
  void Update() override;

  // The index in `frames` shown now; -1 before the first one was shown.
  int CurrentFrame() const { return _frame; }
  // True once a non-looping animation shows its last frame.
  bool IsFinished() const { return !loop && !frames.empty() && _frame == static_cast<int>(frames.size()) - 1; }

 private:
  void Show(int frame);

  float _elapsed = 0;
  int _frame = -1;
  bool _warned = false;
};

}  // namespace platform
