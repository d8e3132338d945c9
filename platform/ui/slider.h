// Slider: a horizontal value control, left to right across its RectTransform. The value is clamped to
// [minValue, maxValue] (rounded with wholeNumbers); a press or drag sets it from the pointer. It moves two
// optional children: fillRect is stretched from the left edge to the value, handleRect is placed at the value.
#pragma once

#include "platform/core/component.h"
#include "platform/input/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", _value);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
  }

  float Value() const { return _value; }
  // Clamps (and rounds) `value`, moves the fill and handle, and tells onValueChanged if it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as 0..1 of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(mathf::Lerp(minValue, maxValue, t)); }

  void Awake() override;
  void LateUpdate() override;
  using Component::OnPointerDown;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  float Clamped(float value) const;
  void UpdateVisuals();
  void SetFromScreen(Vec2 screenPoint);
  float _value = 0;
};

}  // namespace platform::ui
