// Hazards that level templates place themselves and that act on their own: the switch that opens its door once
// a walking figure presses it, the car that crosses again and again from the same start, and the bee that swings
// back and forth. Doors, cars and bees kill a figure through its contact handler (they are tagged "Trap").
#pragma once

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

class Zel_SwitchDoor final : public platform::Component {
 public:
  // Offset of the door when it opens.
  platform::Vec3 Move;
  platform::Ref<platform::Object> Door;
  // Shown by the switch once pressed.
  platform::AssetRef<platform::Sprite> GraphicSpr;

  template <class V>
  void Fields(V& v) {
    v("Move", Move);
    v("Door", Door);
    v("GraphicSpr", GraphicSpr);
  }

  static constexpr float kOpenSeconds = 0.1f;

  void Start() override;
  // A figure ("Player") on the switch: both colliders off, the pressed sprite, the door slides by Move. Once.
  void OnTriggerEnter2D(platform::Collider2D& other) override;
  bool IsOpen() const { return _open; }

 private:
  platform::Ref<platform::SpriteRenderer> Graphic;
  bool _open = false;
};

class Zel_Car final : public platform::Component {
 public:
  platform::Vec3 Move;
  // Seconds of one crossing.
  float time = 4;
  bool IsLoop = true;

  template <class V>
  void Fields(V& v) {
    v("Move", Move);
    v("time", time);
    v("IsLoop", IsLoop);
  }

  // Seconds between two crossings (and before the first).
  static constexpr float kWaitSeconds = 3;

  void Start() override;
  // Back to the start, then across by Move in `time` s, linear; with IsLoop the next crossing 3 s after.
  void StartMove();

 private:
  platform::Vec3 pos;
};

class Zel_Bee final : public platform::Component {
 public:
  platform::Vec3 Move;

  template <class V>
  void Fields(V& v) {
    v("Move", Move);
  }

  static constexpr float kSwingSeconds = 5;

  // Swings by Move and back, endlessly, 5 s each way.
  void Start() override;
};
