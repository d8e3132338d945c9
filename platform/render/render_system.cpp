#include "platform/render/render_system.h"

#include <algorithm>
#include <vector>

#include "platform/backend/renderer.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_cache.h"
#include "platform/render/text_mesh.h"
#include "platform/render/textures.h"
#include "platform/render/world_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

// Every drawing component, referenced here so that a program that only names them in content still has them.
const bool kRegistered = [] {
  Schema::Register<Camera>();
  Schema::Register<SpriteRenderer>();
  Schema::Register<LineRenderer>();
  Schema::Register<TextMesh>();
  Schema::Register<MeshRenderer>();
  Schema::Register<ui::Canvas>();
  Schema::Register<ui::CanvasGroup>();
  Schema::Register<ui::RectTransform>();
  Schema::Register<ui::Text>();
  Schema::Register<ui::Image>();
  Schema::Register<ui::Outline>();
  Schema::Register<ui::Button>();
  Schema::Register<ui::Slider>();
  Schema::Register<ui::Dropdown>();
  Schema::Register<ui::GraphicRaycaster>();
  return true;
}();

struct WorldItem {
  int order;
  uint32_t seq;
  WorldRenderer* renderer;
};

struct CanvasItem {
  int order;
  uint32_t seq;
  uint32_t first, count;  // range in the UI items
  ui::Canvas* canvas;
};

struct UiItem {
  ui::Graphic* graphic;
  float alpha;
  int group;  // the innermost canvas group above it (an index in State::groups), or -1
};

// A canvas group met by the walk and the group above it (-1: none); their alphas are read again every frame.
struct GroupItem {
  ui::CanvasGroup* group;
  int parent;
  float alpha;
};

struct State {
  bool installed = false;
  Renderer* renderer = nullptr;
  DrawList frame;
  std::vector<WorldItem> walked;      // the world renderers in hierarchy order
  std::vector<WorldItem> lastWalked;  // the walk before it
  std::vector<WorldItem> world;       // walked by sortingOrder, then hierarchy order
  std::vector<CanvasItem> canvases;
  std::vector<UiItem> ui;
  std::vector<GroupItem> groups;
  uint32_t seq = 0;
  // What the last walk was made from: while the hierarchy count and the scenes are the same, the walk would meet
  // the same components in the same order, so its lists are kept and only the fields it read are read again.
  uint64_t walkVersion = 0;
  const Scene* walkScenes[2] = {nullptr, nullptr};
};

State& S() {
  static State s;
  return s;
}

const bool kReset = ProcessState::OnReset([] {
  State& s = S();
  s.installed = false;
  s.frame.Clear();
  s.walked.clear();
  s.lastWalked.clear();
  s.world.clear();
  s.canvases.clear();
  s.ui.clear();
  s.groups.clear();
  s.walkVersion = 0;
});

// Depth-first over active objects: world renderers everywhere, graphics under the first canvas on the path. The
// components say their drawing role, so no cast is needed.
void Walk(Object* o, int canvas, float alpha, int group) {
  State& s = S();
  if (!o || o->IsDestroyed() || !o->ActiveSelf()) return;
  const int n = o->ComponentCount();
  bool draws = false;
  for (int i = 0; i < n; ++i) {
    Component* c = o->ComponentAt(i);
    if (!c || c->GetDrawRole() == Component::DrawRole::None || !c->IsActiveAndEnabled()) continue;
    switch (c->GetDrawRole()) {
      case Component::DrawRole::Canvas:
        if (canvas < 0) {
          canvas = static_cast<int>(s.canvases.size());
          auto* cv = static_cast<ui::Canvas*>(c);
          s.canvases.push_back({cv->sortingOrder, s.seq++, static_cast<uint32_t>(s.ui.size()), 0, cv});
        }
        break;
      case Component::DrawRole::CanvasGroup: {
        auto* g = static_cast<ui::CanvasGroup*>(c);
        alpha *= std::clamp(g->alpha, 0.f, 1.f);
        s.groups.push_back({g, group, alpha});
        group = static_cast<int>(s.groups.size()) - 1;
        break;
      }
      case Component::DrawRole::WorldRenderer:
      case Component::DrawRole::Graphic:
        draws = true;
        break;
      default:
        break;
    }
  }
  if (draws)
    for (int i = 0; i < n; ++i) {
      Component* c = o->ComponentAt(i);
      if (!c || !c->IsActiveAndEnabled()) continue;
      if (c->GetDrawRole() == Component::DrawRole::WorldRenderer) {
        auto* r = static_cast<WorldRenderer*>(c);
        s.walked.push_back({r->sortingOrder, s.seq++, r});
      } else if (canvas >= 0 && c->GetDrawRole() == Component::DrawRole::Graphic) {
        s.ui.push_back({static_cast<ui::Graphic*>(c), alpha, group});
        ++s.canvases[static_cast<std::size_t>(canvas)].count;
      }
    }
  for (int i = 0; i < o->ChildCount(); ++i) Walk(o->GetChild(i), canvas, alpha, group);
}

void WalkScene(Scene& scene) {
  for (int i = 0; i < scene.RootCount(); ++i) Walk(scene.RootAt(i), -1, 1, -1);
}

// True when two walks met the same renderers with the same sorting orders: the sorted order stands.
bool SameRenderers(const std::vector<WorldItem>& a, const std::vector<WorldItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].renderer != b[i].renderer || a[i].order != b[i].order) return false;
  return true;
}

// The fields of the kept walk that may change without a hierarchy change: sorting orders and group alphas, read
// and multiplied exactly as the walk does. True when a world renderer's order changed (the sorted list is stale).
bool Reread(State& s) {
  bool reordered = false;
  for (WorldItem& w : s.walked) {
    reordered |= w.order != w.renderer->sortingOrder;
    w.order = w.renderer->sortingOrder;
  }
  for (CanvasItem& c : s.canvases) c.order = c.canvas->sortingOrder;
  for (GroupItem& g : s.groups)
    g.alpha = (g.parent < 0 ? 1.f : s.groups[static_cast<std::size_t>(g.parent)].alpha) *
              std::clamp(g.group->alpha, 0.f, 1.f);
  for (UiItem& u : s.ui) u.alpha = u.group < 0 ? 1.f : s.groups[static_cast<std::size_t>(u.group)].alpha;
  return reordered;
}

void DrawPhase() {
  State& s = S();
  RenderSystem::BuildFrame(s.frame);
  if (s.renderer) s.renderer->Draw(s.frame);
  TextCache::EndFrame();
}

}  // namespace

void RenderSystem::EnsureInstalled() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  Engine::AddSystem(FramePhase::Draw, DrawPhase);
}

void RenderSystem::SetRenderer(Renderer* renderer) {
  State& s = S();
  if (s.renderer == renderer) return;
  if (s.renderer) Textures::Detach(s.renderer);
  s.renderer = renderer;
  if (renderer) Textures::Attach(renderer);
  EnsureInstalled();
}

Renderer* RenderSystem::GetRenderer() {
  return S().renderer;
}

const DrawList& RenderSystem::LastFrame() {
  return S().frame;
}

void RenderSystem::BuildFrame(DrawList& list) {
  State& s = S();
  list.Clear();
  const Camera* cam = Camera::main();
  list.SetClearColor(cam->backgroundColor);
  Scene& active = Engine::ActiveScene();
  Scene& kept = Engine::KeptScene();
  bool resort = true;
  if (s.walkVersion == detail::g_drawOrderVersion && s.walkScenes[0] == &active && s.walkScenes[1] == &kept) {
    resort = Reread(s);
  } else {
    s.lastWalked.swap(s.walked);
    s.walked.clear();
    s.canvases.clear();
    s.ui.clear();
    s.groups.clear();
    s.seq = 0;
    WalkScene(active);
    WalkScene(kept);
    s.walkVersion = detail::g_drawOrderVersion;
    s.walkScenes[0] = &active;
    s.walkScenes[1] = &kept;
    resort = !SameRenderers(s.walked, s.lastWalked);
  }

  DrawContext ctx(list, cam->WorldToScreenMatrix());
  if (resort) {
    s.world.assign(s.walked.begin(), s.walked.end());
    std::sort(s.world.begin(), s.world.end(), [](const WorldItem& a, const WorldItem& b) {
      return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
  }
  for (const WorldItem& w : s.world) w.renderer->Draw(ctx);

  std::sort(s.canvases.begin(), s.canvases.end(), [](const CanvasItem& a, const CanvasItem& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });
  for (const CanvasItem& c : s.canvases)
    for (uint32_t i = c.first; i < c.first + c.count; ++i) {
      ctx.SetAlpha(s.ui[i].alpha);
      s.ui[i].graphic->DrawGraphic(ctx);
    }
  ctx.SetAlpha(1);
  if (ui::UIOverlay* overlay = ui::Overlays::Active()) overlay->DrawOverlay(ctx);
}

}  // namespace platform
