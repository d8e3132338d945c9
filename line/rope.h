// The rope toy's pieces. Zel_Rope: a rope from its object to the pointer that wraps around pegs (the layer named
// "Obstacle") while the pointer is held and unwraps when the way back is clear. Zel_Rope_Circle: keeps its body
// between two objects. Zel_Rope1: remembers the pointer's world position while it is held.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"

class Zel_Rope final : public platform::Component {
 public:
  // Not used by the rope itself; content may point it at a body.
  platform::Ref<platform::Rigidbody2D> Circle;

  template <class V>
  void Fields(V& v) {
    v("Circle", Circle);
  }

  // The end follows the pointer halfway each frame.
  static constexpr float kFollow = 0.5f;
  // A wrap point stands this far off the peg it wraps.
  static constexpr float kWrapOffset = 0.05f;
  // A wrap point nearer than this to the one before it is that one.
  static constexpr float kSameWrap = 0.01f;

  void Start() override;
  void Update() override;

  const std::vector<platform::Vec3>& Points() const { return _pos; }

 private:
  void Show();

  std::vector<platform::Vec3> _pos;
  platform::Ref<platform::LineRenderer> _line;
  platform::Vec3 _posValue;
  platform::Vec3 _oldPosValue;
  uint32_t _obstacle = 0;
  float _dis = 0;
};

class Zel_Rope_Circle final : public platform::Component {
 public:
  platform::Ref<platform::Object> circle1;
  platform::Ref<platform::Object> circle2;

  template <class V>
  void Fields(V& v) {
    v("circle1", circle1);
    v("circle2", circle2);
  }

  void Start() override;
  // The body moves (at the next physics step) to the midpoint of circle1 and circle2.
  void Update() override;

 private:
  platform::Ref<platform::Rigidbody2D> _rb;
};

class Zel_Rope1 final : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody2D> Circle;

  template <class V>
  void Fields(V& v) {
    v("Circle", Circle);
  }

  void Update() override;
  platform::Vec3 PointerValue() const { return _posValue; }

 private:
  platform::Vec3 _posValue;
};
