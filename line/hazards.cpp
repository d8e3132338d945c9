/*
 * Moves hazards with tweens: the door once on a trigger contact, the car in a loop of timer and
 * tween, the bee in one endless tween.
 */
#include "line/hazards.h"

#include "platform/physics/collider_2d.h"
#include "platform/tween/tween.h"

PLATFORM_REGISTER_COMPONENT(Zel_SwitchDoor);
PLATFORM_REGISTER_COMPONENT(Zel_Car);
PLATFORM_REGISTER_COMPONENT(Zel_Bee);

namespace {

// Null is accepted, so a switch without a door still works.
void DisableColliders(platform::Object* obj) {
  if (!obj) return;
  for (auto* c : obj->GetComponents<platform::Collider2D>()) c->SetEnabled(false);
}

}  // namespace

void Zel_SwitchDoor::Start() {
  Graphic = GetObject()->GetComponentInChildren<platform::SpriteRenderer>(true);
}

void Zel_SwitchDoor::OnTriggerEnter2D(platform::Collider2D& other) {
  if (_open || !other.GetObject()->CompareTag("Player")) return;
  _open = true;
  DisableColliders(GetObject());
  platform::Object* door = Door.Get();
  DisableColliders(door);
  if (auto* g = Graphic.Get(); g && GraphicSpr) g->sprite = GraphicSpr;
  if (door) platform::Tweens::Move(door, door->Position() + Move, kOpenSeconds);
}

void Zel_Car::Start() {
  // Kept because a crossing ends at pos + Move, and the next must start from here again.
  pos = GetObject()->Position();
  Invoke(
      "StartMove", [this] { StartMove(); }, kWaitSeconds);
}

void Zel_Car::StartMove() {
  platform::Object* obj = GetObject();
  obj->SetPosition(pos);
  platform::Tweens::Move(obj, pos + Move, time).SetEase(platform::Ease::Linear).OnComplete([this] {
    // With the default time of 4, crossings start about 3, 10 and 17 seconds after Start.
    if (IsLoop)
      Invoke(
          "StartMove", [this] { StartMove(); }, kWaitSeconds);
  });
}

void Zel_Bee::Start() {
  platform::Object* obj = GetObject();
  platform::Tweens::Move(obj, obj->Position() + Move, kSwingSeconds).SetLoops(-1, platform::LoopType::Yoyo);
}
