// CoinChipAnim: a coin that bursts out of a point, scatters, and swings in an arc to a target point when coins
// are awarded. Multi-copy pooled object; the games' coins subclass it and return themselves to their pool in
// Finish. All motion is tweens on the chip's own object, so a chip destroyed mid-flight simply stops.
#pragma once

#include <functional>

#include "platform/core/math.h"
#include "framework/pool_base.h"

namespace YX {

class CoinChipAnim : public PoolBase {
 public:
  CoinChipAnim() { IsSole = false; }

  template <class V>
  void Fields(V& v) {
    PoolBase::Fields(v);
    v("_randomRange", _randomRange);
  }

  // Resets the start point, then the base reset.
  void Initialize() override;

  // Flies this chip from where it stands to the world point `pos` and returns at once. With R = _randomRange and
  // t drawn from [time / 2, time]: a scatter to a random point within R of the start (t * 0.4 s, out-quad); then
  // a swing out by R on the side of the parent where the chip stands and back in to `pos`, the time drawn again
  // from [t, 2t] (x: out-quad then in-quad, 0.3 of it each; y: linear over 0.6 of it). On arrival: `del` when
  // set, then Finish(). z keeps its value.
  void Move(platform::Vec3 pos, std::function<void()> del, float time);

 protected:
  // Runs once the chip has arrived, after `del`. The games' coins go back to their pool here.
  virtual void Finish() {}

  // Scatter radius and arc width, in world units.
  float _randomRange = 2;

 private:
  // Whether `to` lies counter-clockwise of `from` in the x-y plane.
  static bool Angle_360(platform::Vec3 from, platform::Vec3 to);
  void Arc(platform::Vec3 pos, std::function<void()> del, float t);

  platform::Vec3 _origin;
};

}  // namespace YX
