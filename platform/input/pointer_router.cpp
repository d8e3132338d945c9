/*
 * Delivers the primary pointer's events to UI handlers or to world objects. PointerPhase feeds
 * each event to Dispatch, where a press picks its targets once and stores them in the shared
 * State; the moves and the release that follow go to those stored targets, not to whatever lies
 * under the pointer by then. Only a click looks again, comparing the object found at the release
 * with the one found at the press.
 */
#include "platform/input/pointer_router.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/input/pointer_events.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/overlay.h"

namespace platform {
namespace {

struct State {
  bool installed = false;
  PointerRouter::WorldHitTest hitTest;
  // The press in progress, held by handle: a destroyed target just gets no further calls.
  bool pressing = false;
  bool pressOnUi = false;
  Ref<Object> pressTarget;  // receives up
  Ref<Object> clickTarget;  // must match at release for a click
  Ref<Object> dragTarget;
  Vec2 pressPosition;
  Vec2 lastPosition;
  // This list and the next two are scratch space, kept here so their memory is reused.
  std::vector<ui::GraphicRaycaster*> raycasters;
  std::vector<ui::Graphic*> hits;
  std::vector<Ref<Component>> calls;
};

State& S() {
  static State s;
  return s;
}

const bool kReset = ProcessState::OnReset([] { S() = State(); });

// The nearest object from `o` upwards with a live component implementing H.
template <class H>
Object* FindHandler(Object* o) {
  // A disabled component does not stop the walk; the search goes on to its siblings and then to
  // the parent.
  for (; o; o = o->Parent())
    for (int i = 0; i < o->ComponentCount(); ++i) {
      Component* c = o->ComponentAt(i);
      if (c && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return o;
    }
  return nullptr;
}

// Calls `fn` on every live H of `o`, re-checking each before its call: an earlier handler may disable a later one.
template <class H, class F>
void Send(Object* o, F&& fn) {
  if (!o || o->IsDestroyed()) return;
  State& s = S();
  std::vector<Ref<Component>> calls;  // local: a handler may dispatch again
  // Borrows the shared buffer's memory; a nested Send finds an empty list there and fills its own.
  calls.swap(s.calls);
  calls.clear();
  // Collected before any call, because a handler may add or remove components and so shift the
  // indices.
  for (int i = 0; i < o->ComponentCount(); ++i)
    if (Component* c = o->ComponentAt(i); c && dynamic_cast<H*>(c)) calls.emplace_back(c);
  for (const Ref<Component>& r : calls)
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  calls.swap(s.calls);
}

ui::Graphic* TopUiHit(Vec2 screen) {
  State& s = S();
  // RaycastUI appends, so hits from an earlier query would otherwise stay in front.
  s.hits.clear();
  PointerRouter::RaycastUI(screen, s.hits);
  return s.hits.empty() ? nullptr : s.hits.front();
}

void PressWorld(Vec2 screen) {
  State& s = S();
  Object* hit = PointerRouter::HitWorld(screen);
  if (!hit) return;
  std::vector<Ref<Component>> calls;
  calls.swap(s.calls);
  calls.clear();
  for (int i = 0; i < hit->ComponentCount(); ++i) calls.emplace_back(hit->ComponentAt(i));
  for (const Ref<Component>& r : calls)
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) c->OnPointerDown();
  calls.swap(s.calls);
}

void PointerPhase() {
  for (const PointerEvent& e : Input::PrimaryEvents()) PointerRouter::Dispatch(e);
}

}  // namespace

void PointerRouter::SetWorldHitTest(WorldHitTest hitTest) {
  S().hitTest = std::move(hitTest);
}

void PointerRouter::EnsureInstalled() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  Engine::AddSystem(FramePhase::Pointer, PointerPhase);
}

void PointerRouter::RaycastUI(Vec2 screenPoint, std::vector<ui::Graphic*>& out) {
  State& s = S();
  ui::GraphicRaycaster::Live(s.raycasters);
  for (ui::GraphicRaycaster* r : s.raycasters) r->RaycastAll(screenPoint, out);
}

Object* PointerRouter::HitWorld(Vec2 screenPoint) {
  State& s = S();
  Camera* camera = Camera::main();
  if (!s.hitTest || !camera) return nullptr;
  const Vec3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  Object* hit = s.hitTest({world.x, world.y});
  // An inactive or destroyed hit counts as no hit; the test is not asked again for an object
  // behind it.
  return hit && !hit->IsDestroyed() && hit->ActiveInHierarchy() ? hit : nullptr;
}

bool PointerRouter::IsPointerOverUI(Vec2 screenPoint) {
  return TopUiHit(screenPoint) != nullptr;
}

void PointerRouter::Dispatch(const PointerEvent& e) {
  State& s = S();
  // Built before lastPosition is updated below, so delta spans from the previous event: x going
  // from 10 to 14 gives 4.
  PointerEventData data{e.position, s.pressPosition, e.position - s.lastPosition};
  switch (e.kind) {
    case PointerEventKind::Down: {
      s.pressing = true;
      s.pressPosition = s.lastPosition = e.position;
      // A new press has no previous event, so the values left from the last press are replaced.
      data = {e.position, e.position, {}};
      s.pressTarget = s.clickTarget = s.dragTarget = nullptr;
      s.pressOnUi = false;
      if (ui::UIOverlay* overlay = ui::Overlays::Active()) {
        s.pressOnUi = true;  // the overlay consumes the whole press
        overlay->OverlayPointerDown(e.position);
        // The targets were cleared above, so the later moves and the release of this press reach
        // no handler.
        return;
      }
      ui::Graphic* top = TopUiHit(e.position);
      if (!top) {
        PressWorld(e.position);
        return;
      }
      s.pressOnUi = true;
      Object* hitObj = top->GetObject();
      Object* down = FindHandler<IPointerDownHandler>(hitObj);
      Object* click = FindHandler<IPointerClickHandler>(hitObj);
      // The fallback lets an object with click and up hooks but no down hook still hear its
      // release.
      s.pressTarget = down ? down : click;
      s.clickTarget = click;
      s.dragTarget = FindHandler<IDragHandler>(hitObj);
      Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
      return;
    }
    case PointerEventKind::Move:
      if (!s.pressing) return;
      s.lastPosition = e.position;
      if (Object* drag = s.dragTarget.Get()) Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
      return;
    case PointerEventKind::Up: {
      if (!s.pressing) return;
      s.pressing = false;
      s.lastPosition = e.position;
      Object* press = s.pressTarget.Get();
      Object* click = s.clickTarget.Get();
      // Cleared before any handler runs, so that a press started from inside a handler is not
      // wiped afterwards.
      s.pressTarget = s.clickTarget = s.dragTarget = nullptr;
      if (!s.pressOnUi) return;
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      if (!click) return;
      ui::Graphic* top = TopUiHit(e.position);
      // A click is matched by handler object, not by graphic: pressing a button's label and
      // releasing on its background still clicks when both lead up to the same object.
      if (top && FindHandler<IPointerClickHandler>(top->GetObject()) == click)
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
      return;
    }
  }
}

}  // namespace platform
