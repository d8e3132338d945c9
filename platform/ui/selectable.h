// Selectable controls: the base that knows whether a control takes the pointer (its own `interactable` and every
// CanvasGroup above it) and tints its target graphic for feedback (pressed, disabled); and Button, whose click is a
// press and a release on the same button.
#pragma once

#include "platform/core/component.h"
#include "platform/input/pointer_events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // tinted; defaults to the Graphic on the same object
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // interactable, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed; }

  void Awake() override;
  void LateUpdate() override { ApplyTint(); }
  void OnDisable() override;

 protected:
  void SetPressed(bool pressed);
  void ApplyTint();

 private:
  bool _pressed = false;
};

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }

  using Component::OnPointerDown;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace platform::ui
