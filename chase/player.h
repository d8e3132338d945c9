// A figure on the chase board (police, thief or girl): the node it stands on, the node it left, and its walk.
// A move books the figure onto its target at once (so every rule asked during the walk sees it there) and then
// animates: a straight 0.5 s slide, or between two grass nodes a jump ("jump", then "appear" 0.2 s after
// landing); leaving a bin it shows itself 0.3 s into a walk that starts 0.3 s late; entering a bin it hides.
// The callback of a move runs on arrival; a newer move stops the walk of an older one, whose callback then never
// runs.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_animation.h"
#include "chase/player_type.h"

class Vok_Level;
class Vok_PlayerRig;

class Vok_Player : public platform::Component {
 public:
  // Seconds of a straight walk, of the wait after leaving a bin, and between landing a jump and "appear".
  static constexpr float kWalkSeconds = 0.5f;
  static constexpr float kBinDelaySeconds = 0.3f;
  static constexpr float kAppearDelaySeconds = 0.2f;

  PlayerType Type = PlayerType::Null;
  platform::Ref<Vok_Level> Level;

  // First frame: start node from the object's name, depth -1, the visual's skeleton, "stand" looping.
  void Start() override;

  // Books the move (previous node := current, current := `index`, occupancy updated) and starts the walk; `del`
  // (may be empty) runs on arrival.
  void Move(int32_t index, std::function<void()> del);
  // Walks back to the node left on the last move. A figure that has not moved yet stays and runs `del` at once.
  virtual void ReplayPos(std::function<void()> del);

  int32_t GetIndex() const { return _index; }
  int32_t GetOldIndex() const { return _oldIndex; }
  bool HasMoved() const { return _oldIndex >= 0; }
  // From the start of a walk (or jump) until its arrival callback.
  bool IsWalking() const { return _walking; }
  platform::SkeletonAnimation* GetAnim() const { return _anim.Get(); }
  // False while the figure hides in a bin.
  bool IsVisible() const;

  template <class V>
  void Fields(V& v) {
    v("Type", Type);
    v("Level", Level);
    v("_index", _index);
    v("_oldIndex", _oldIndex);
    v("_pos", _pos);
    v("_anim", _anim);
    v("_scale", _scale);
  }

 protected:
  void SetVisible(bool visible);
  // Plays `name` on the figure's skeleton (logged and skipped when it has none).
  void Play(const char* name, bool loop, std::function<void()> done = {});
  // "swim2" or "swim" by an even draw, looping.
  void PlaySwim();

  int32_t _index = 0;
  // -1 until the first move: there is no node to go back to.
  int32_t _oldIndex = -1;
  platform::Vec3 _pos;
  platform::Ref<platform::SkeletonAnimation> _anim;
  float _scale = 1;

 private:
  void Walk(std::function<void()> del);
  Vok_PlayerRig* Rig() const;

  // Moves started so far.
  uint32_t _moveCount = 0;
  bool _walking = false;
};
