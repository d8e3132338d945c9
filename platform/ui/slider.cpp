/*
 * Turns pointer positions into a value and the value into fill and handle placement. Pointer input
 * goes through SetValue, which stores the clamped value, moves the visuals and only then notifies,
 * so listeners see the finished state.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(Slider);

float Slider::Clamped(float v) const {
  // A NaN or infinite input leaves the value as it was.
  if (!std::isfinite(v)) return _value;
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  if (mathf::Approximately(minValue, maxValue)) return 0;
  // Works for a reversed range too: from 10 to 0, a value of 7.5 gives 0.25.
  return mathf::Clamp01((_value - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
  _value = Clamped(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float before = _value;
  SetValueWithoutNotify(v);
  // Compared after clamping, so dragging on past an end does not notify again.
  if (_value != before) onValueChanged.Invoke(_value);
}

void Slider::Awake() {
  Selectable::Awake();
  // Clamped falls back on _value itself, so a non-finite loaded value has to be replaced here.
  _value = std::isfinite(_value) ? Clamped(_value) : minValue;
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Repeated each frame to follow changes to the rectangle or the range made without SetValue.
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const auto* own = GetObject()->GetComponent<RectTransform>();
  if (!own) return;
  const float t = NormalizedValue();
  const Vec2 lo = own->RectMin(), hi = own->RectMax();
  const float midY = (lo.y + hi.y) / 2;
  const Object* self = GetObject();
  // The slider's left edge and value point, in each moved child's parent space.
  auto inParent = [&](const Object* child, float x) {
    const Vec3 world = self->TransformPoint({x, midY, 0});
    return child->Parent() ? child->Parent()->InverseTransformPoint(world) : world;
  };
  const float valueX = lo.x + (hi.x - lo.x) * t;
  // A fill on the slider's own object is skipped, as resizing it would change the rectangle being
  // measured.
  if (RectTransform* fill = fillRect.Get(); fill && fill->GetObject() != self) {
    Object* f = fill->GetObject();
    const Vec3 left = inParent(f, lo.x), right = inParent(f, valueX);
    fill->size.x = std::fabs(right.x - left.x);
    const Vec3 p = f->LocalPosition();
    // The position is that of the pivot: left edge -50, width 40 and pivot 0.5 give -30.
    f->SetLocalPosition({left.x + fill->pivot.x * fill->size.x, p.y, p.z});
  }
  if (RectTransform* handle = handleRect.Get(); handle && handle->GetObject() != self) {
    Object* h = handle->GetObject();
    const Vec3 at = inParent(h, valueX);
    const Vec3 p = h->LocalPosition();
    h->SetLocalPosition({at.x, p.y, p.z});
  }
}

void Slider::SetFromScreen(Vec2 screenPoint) {
  const auto* own = GetObject()->GetComponent<RectTransform>();
  if (!own || !IsInteractable()) return;
  const Vec2 local = own->ScreenToLocal(screenPoint);
  const Vec2 lo = own->RectMin(), hi = own->RectMax();
  // An empty width would make the division below meaningless.
  if (!(hi.x > lo.x)) return;
  SetNormalizedValue(mathf::Clamp01((local.x - lo.x) / (hi.x - lo.x)));
}

void Slider::OnPointerDown(const PointerEventData& data) {
  SetFromScreen(data.position);
}
void Slider::OnDrag(const PointerEventData& data) {
  SetFromScreen(data.position);
}

}  // namespace platform::ui
