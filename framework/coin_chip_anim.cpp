#include "framework/coin_chip_anim.h"

#include <utility>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

namespace YX {

using platform::Ease;
using platform::Random;
using platform::Tweens;
using platform::Vec3;

PLATFORM_REGISTER_COMPONENT(CoinChipAnim);

void CoinChipAnim::Initialize() {
  _origin = Vec3();
  PoolBase::Initialize();
}

bool CoinChipAnim::Angle_360(Vec3 from, Vec3 to) {
  return from.x * to.y - from.y * to.x > 0;
}

void CoinChipAnim::Move(Vec3 pos, std::function<void()> del, float time) {
  platform::Object* chip = GetObject();
  // A chip taken again from its pool may still carry the tweens of a flight that was cut short.
  Tweens::Kill(chip);
  const float r = _randomRange;
  const float t = Random::Range(time * 0.5f, time);
  const Vec3 p = chip->Position();
  const float dx = Random::Range(-r, r);
  const float dy = Random::Range(-r, r);
  platform::Ref<CoinChipAnim> self(this);
  Tweens::Move(chip, {p.x + dx, p.y + dy, p.z}, t * 0.4f)
      .SetEase(Ease::OutQuad)
      .OnComplete([self, pos, del = std::move(del), t]() mutable {
        if (CoinChipAnim* live = self.Get()) live->Arc(pos, std::move(del), t);
      });
}

void CoinChipAnim::Arc(Vec3 pos, std::function<void()> del, float t) {
  platform::Object* chip = GetObject();
  const float r = _randomRange;
  const float side = chip->LocalPosition().x > 0 ? r : -r;
  const float x1 = chip->Position().x + side;
  t += Random::Range(0.f, t);
  // One time line, so the y move and the second x move end in the same frame.
  platform::TweenSequence arc = Tweens::Sequence(chip);
  arc.Insert(0, Tweens::MoveY(chip, pos.y, t * 0.6f).SetEase(Ease::Linear))
      .Insert(0, Tweens::MoveX(chip, x1, t * 0.3f).SetEase(Ease::OutQuad))
      .Insert(t * 0.3f, Tweens::MoveX(chip, pos.x, t * 0.3f).SetEase(Ease::InQuad));
  platform::Ref<CoinChipAnim> self(this);
  arc.OnComplete([self, del = std::move(del)] {
    if (del) del();
    if (CoinChipAnim* live = self.Get()) live->Finish();
  });
}

}  // namespace YX
