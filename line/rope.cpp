/*
 * Simulates a rope as a list of points, fixed at the front and loose at the back. While the button
 * is held, Zel_Rope eases the loose end toward the pointer, casts a ray along the last segment to
 * find a new wrap, then casts one backwards to see whether the latest wrap can go. The other two
 * components are independent helpers.
 */
#include "line/rope.h"

#include "platform/core/layers.h"
#include "platform/input/input.h"
#include "platform/physics/physics_2d.h"

PLATFORM_REGISTER_COMPONENT(Zel_Rope);
PLATFORM_REGISTER_COMPONENT(Zel_Rope_Circle);
PLATFORM_REGISTER_COMPONENT(Zel_Rope1);

namespace {

platform::Vec2 Xy(platform::Vec3 p) {
  return {p.x, p.y};
}

}  // namespace

void Zel_Rope::Start() {
  _obstacle = platform::Layers::GetMask({"Obstacle"});
  _line = GetObject()->GetComponent<platform::LineRenderer>();
  // Two points are the minimum: Update reads the second to last, and unwraps only from three up.
  _pos = {GetObject()->Position(), _posValue};
}

void Zel_Rope::Show() {
  if (auto* line = _line.Get()) line->SetPositions(_pos);
}

void Zel_Rope::Update() {
  if (!platform::Input::GetMouseButton(0) || _pos.size() < 2) return;
  _posValue = platform::Input::PointerWorldPosition();
  platform::Vec3& last = _pos.back();
  // Halves the gap per frame, not per second: with the pointer at 8, an end at 0 goes to 4, 6, 7.
  last = last + (_posValue - last) * kFollow;
  Show();
  const platform::Vec3 from = _pos[_pos.size() - 2];
  _dis = (_pos.back() - from).Length();
  const platform::RaycastHit2D hit = platform::Physics2D::Raycast(Xy(from), Xy(_pos.back() - from), _dis, _obstacle);
  if (hit) {
    const platform::Vec2 centre = Xy(hit.collider->GetObject()->Position());
    platform::Vec2 away = hit.point - centre;
    // A hit at the peg's centre has no direction to normalise; zero leaves the wrap point on the
    // hit itself.
    away = away.Length() < 1e-5f ? platform::Vec2{} : away.Normalized();
    const platform::Vec2 wrap = hit.point + away * kWrapOffset;
    // An end inside a peg (the pointer resting on it) meets the peg again just past the wrap point it hangs from:
    // that is the same wrap point, kept once, so the rope does not gain a point every frame.
    if ((Xy(from) - wrap).Length() < kSameWrap) {
      _pos.back() = from + (_posValue - from) * 0.5f;
    } else {
      // The old end becomes the wrap point and a new loose end is added, halfway from there to the
      // pointer.
      _pos.back() = {wrap.x, wrap.y, 0};
      _pos.push_back(_pos.back() + (_posValue - _pos.back()) * 0.5f);
    }
    Show();
  }
  if (_pos.size() >= 3) {
    const platform::Vec3 end = _pos.back();
    const platform::Vec3 back = _pos[_pos.size() - 3];
    if (!platform::Physics2D::Raycast(Xy(end), Xy(back - end), _dis, _obstacle)) {
      // Drops the loose end, so the former wrap point becomes the end and follows the pointer from
      // the next held frame.
      _pos.pop_back();
      Show();
    }
  }
}

void Zel_Rope_Circle::Start() {
  _rb = GetObject()->GetComponent<platform::Rigidbody2D>();
}

void Zel_Rope_Circle::Update() {
  platform::Rigidbody2D* rb = _rb.Get();
  const platform::Object* a = circle1.Get();
  const platform::Object* b = circle2.Get();
  if (!rb || !a || !b) return;
  const platform::Vec3 mid = (a->Position() + b->Position()) * 0.5f;
  rb->MovePosition({mid.x, mid.y});
}

void Zel_Rope1::Update() {
  if (platform::Input::GetMouseButton(0)) _posValue = platform::Input::PointerWorldPosition();
}
