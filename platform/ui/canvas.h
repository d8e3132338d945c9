// The UI root and group controls. A Canvas marks the root of a UI tree: its object is kept at scale 0.01 (and,
// with followCamera, at the main camera's position), so its children are laid out in design pixels around the
// screen centre, y up, and share world coordinates with the game. Canvases draw after the world, by
// sortingOrder, each in hierarchy order. A CanvasGroup multiplies the opacity of everything under it and can
// make its subtree non-interactable or transparent to touches.
#pragma once

#include "platform/core/component.h"

namespace platform::ui {

class Canvas : public Component {
 public:
  Canvas() : Component(DrawRole::Canvas) {}
  int sortingOrder = 0;
  bool followCamera = true;

  template <class V>
  void Fields(V& v) {
    v("sortingOrder", sortingOrder);
    v("followCamera", followCamera);
  }

  // Puts the object at UI scale (and at the camera); run on wake and every frame before drawing.
  void SyncToCamera();
  void Awake() override { SyncToCamera(); }
  void OnEnable() override;
  void LateUpdate() override { SyncToCamera(); }
};

class CanvasGroup : public Component {
 public:
  CanvasGroup() : Component(DrawRole::CanvasGroup) {}
  float alpha = 1;             // 0 invisible .. 1 opaque, multiplied down the subtree
  bool interactable = true;    // false: buttons, sliders and lists under it ignore the pointer
  bool blocksRaycasts = true;  // false: its graphics are not hit, touches go to what lies behind

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
  }

  // Product of the alphas of the live groups on `obj` and its ancestors.
  static float AlphaOf(const Object* obj);
  // False when a live group on `obj` or an ancestor is not interactable.
  static bool InteractableOf(const Object* obj);
};

}  // namespace platform::ui
