// Easing curves: the shape of a tween's progress over its duration (the standard Penner set).
// Pure functions, no state. Every curve gives exactly 0 at 0 and exactly 1 at 1, so a tween ends exactly on its
// end value; the Back curves overshoot in between.
#pragma once

#include <cstdint>

namespace platform {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,  // the default of every tween (not of sequences, which default to Linear)
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

// Eased progress for `t` in [0, 1]; values outside are clamped first. Never NaN for a finite `t` (NaN gives 0).
float EaseValue(Ease ease, float t);

}  // namespace platform
