/*
 * Holds a UI root's transform at design scale and folds the CanvasGroups above an object into one
 * opacity and one yes or no.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(Canvas);
PLATFORM_REGISTER_COMPONENT(CanvasGroup);

namespace {
constexpr float kUiScale = 0.01f;
}

void Canvas::SyncToCamera() {
  Object* o = GetObject();
  if (!o) return;
  o->SetLocalScale({kUiScale, kUiScale, kUiScale});
  o->SetLocalRotation(0);
  // Only a parentless canvas follows: the position written is local, and equals the world position
  // only at the root. Its own z is kept.
  if (followCamera && !o->Parent()) {
    const Vec3 cam = Camera::main()->Position();
    o->SetLocalPosition({cam.x, cam.y, o->LocalPosition().z});
  }
}

void Canvas::OnEnable() {
  SyncToCamera();
  RenderSystem::EnsureInstalled();
}

// Walks from `obj` itself to the root. Nested alphas of 0.5 and 0.5 give 0.25; each is clamped
// first, so a 2 cannot cancel a 0.5 elsewhere.
float CanvasGroup::AlphaOf(const Object* obj) {
  float a = 1;
  for (const Object* o = obj; o; o = o->Parent())
    for (int i = 0; i < o->ComponentCount(); ++i)
      if (auto* g = dynamic_cast<CanvasGroup*>(o->ComponentAt(i)); g && g->IsActiveAndEnabled())
        a *= std::clamp(g->alpha, 0.f, 1.f);
  return a;
}

bool CanvasGroup::InteractableOf(const Object* obj) {
  for (const Object* o = obj; o; o = o->Parent())
    for (int i = 0; i < o->ComponentCount(); ++i)
      if (auto* g = dynamic_cast<CanvasGroup*>(o->ComponentAt(i)); g && g->IsActiveAndEnabled() && !g->interactable)
        return false;
  return true;
}

}  // namespace platform::ui
