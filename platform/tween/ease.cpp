#include "platform/tween/ease.h"

#include <cmath>

#include "platform/core/math.h"

namespace platform {
namespace {
constexpr float kBack = 1.70158f;             // overshoot of the Back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot for each half of InOutBack
}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are exact for every curve (sin(pi/2) or c3 - c1 need not round to 1).
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      const float u = 1 - t;
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    }
    case Ease::InSine:
      return 1 - std::cos(t * mathf::kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * mathf::kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(t * mathf::kPi));
    case Ease::InBack:
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2 * t;
        return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
      }
      const float u = 2 * t - 2;
      return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
    }
  }
  return t;
}

}  // namespace platform
