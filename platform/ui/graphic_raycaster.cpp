/*
 * Keeps handles to enabled raycasters in one process-wide registry and answers which graphics lie
 * under a point. Enabling adds a raycaster and disabling removes it; Live filters that registry
 * and sorts it topmost first. RaycastAll first looks for a pass-through canvas group above its
 * object, then walks the subtree in drawing order and reverses what it gathered.
 */
#include "platform/ui/graphic_raycaster.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(GraphicRaycaster);

namespace {

std::vector<Ref<GraphicRaycaster>>& Registry() {
  static std::vector<Ref<GraphicRaycaster>> live;
  return live;
}
const bool kReset = ProcessState::OnReset([] { Registry().clear(); });

// Graphics in drawing order under `o`, skipping subtrees whose canvas group lets rays through.
void Collect(const Object* o, Vec2 point, std::vector<Graphic*>& out) {
  if (!o || o->IsDestroyed() || !o->ActiveSelf()) return;
  const int n = o->ComponentCount();
  // Groups are checked before graphics, whatever the component order, so a pass-through group also
  // hides graphics on its own object.
  for (int i = 0; i < n; ++i)
    if (auto* g = dynamic_cast<CanvasGroup*>(o->ComponentAt(i)); g && g->IsActiveAndEnabled() && !g->blocksRaycasts)
      return;
  for (int i = 0; i < n; ++i)
    if (auto* g = dynamic_cast<Graphic*>(o->ComponentAt(i));
        g && g->IsActiveAndEnabled() && g->raycastTarget && g->ContainsScreenPoint(point))
      out.push_back(g);
  // Children follow their parent's graphics, so after the caller's reversal a child comes ahead of
  // its parent.
  for (int i = 0; i < o->ChildCount(); ++i) Collect(o->GetChild(i), point, out);
}

// Sibling-index path from the scene root, for hierarchy order between canvases.
void PathOf(const Object* o, std::vector<int>& out) {
  out.clear();
  for (; o; o = o->Parent()) out.push_back(o->GetSiblingIndex());
  std::reverse(out.begin(), out.end());
}

int CanvasOrder(const GraphicRaycaster* r) {
  const auto* c = r->GetObject()->GetComponent<Canvas>();
  return c ? c->sortingOrder : 0;
}

}  // namespace

void GraphicRaycaster::RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& out) const {
  if (!IsActiveAndEnabled()) return;
  // Entries already in `out` stay put: with two there and A, B collected, only the tail turns into
  // B, A.
  const std::size_t start = out.size();
  // Ancestors' groups count too: a group above the canvas can let rays through the whole canvas.
  for (const Object* p = GetObject()->Parent(); p; p = p->Parent())
    for (int i = 0; i < p->ComponentCount(); ++i)
      if (auto* g = dynamic_cast<CanvasGroup*>(p->ComponentAt(i)); g && g->IsActiveAndEnabled() && !g->blocksRaycasts)
        return;
  Collect(GetObject(), screenPoint, out);
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

std::vector<Graphic*> GraphicRaycaster::RaycastAll(Vec2 screenPoint) const {
  std::vector<Graphic*> out;
  RaycastAll(screenPoint, out);
  return out;
}

void GraphicRaycaster::Live(std::vector<GraphicRaycaster*>& out) {
  out.clear();
  for (const auto& r : Registry())
    if (GraphicRaycaster* g = r.Get(); g && g->IsActiveAndEnabled()) out.push_back(g);
  if (out.size() < 2) return;
  // Shared between calls to keep their capacity, so Live must not run on two threads at once.
  static std::vector<int> pa, pb;
  std::sort(out.begin(), out.end(), [](const GraphicRaycaster* a, const GraphicRaycaster* b) {
    const int oa = CanvasOrder(a), ob = CanvasOrder(b);
    if (oa != ob) return oa > ob;
    PathOf(a->GetObject(), pa);
    PathOf(b->GetObject(), pb);
    // Kept-scene canvases come after the active scene's in drawing, so they are on top.
    const bool ka = a->GetObject()->GetScene() == &Engine::KeptScene();
    const bool kb = b->GetObject()->GetScene() == &Engine::KeptScene();
    if (ka != kb) return ka;
    // Paths run root first, so the outermost difference decides: {1, 2} comes before {1, 0}. A
    // nested canvas has the longer path and comes before its ancestor.
    return pa > pb;
  });
}

void GraphicRaycaster::OnEnable() {
  Registry().push_back(this);
}

void GraphicRaycaster::OnDisable() {
  // Also sweeps out handles whose raycaster is already gone.
  std::erase_if(Registry(), [this](const Ref<GraphicRaycaster>& r) { return r.Get() == this || !r.Get(); });
}

}  // namespace platform::ui
