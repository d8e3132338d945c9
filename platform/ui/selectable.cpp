/*
 * Works out a control's tint from its current state, and gates Button presses and clicks on
 * interactability. The tint is reapplied every LateUpdate, so a change in a group above shows
 * without any notification.
 */
#include "platform/ui/selectable.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(Button);

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::InteractableOf(GetObject());
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetObject()->GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  _pressed = false;
  ApplyTint();
}

void Selectable::SetPressed(bool pressed) {
  _pressed = pressed;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // Disabled wins over pressed.
  if (!IsInteractable())
    g->SetTint(disabledColor);
  else if (_pressed)
    g->SetTint(pressedColor);
  else
    g->SetTint(Color::White());
}

void Button::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) SetPressed(true);
}

void Button::OnPointerUp(const PointerEventData&) {
  // Not gated, so a button disabled in mid-press still lets go.
  SetPressed(false);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace platform::ui
