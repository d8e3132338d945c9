/*
 * Gives graphics their bounds, hit test and draw sequence. Bounds come from the object's
 * RectTransform, or from NaturalSize without one, and the hit test compares against them in local
 * space. DrawGraphic leaves the shapes to Populate, calling it for the outline copies and then for
 * the graphic itself.
 */
#include "platform/ui/graphic.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(Outline);

void Graphic::OnEnable() {
  RenderSystem::EnsureInstalled();
}

const RectTransform* Graphic::Rect() const {
  const Object* o = GetObject();
  RectTransform* kept = _rect.Get();
  // Tells a kept transform that was destroyed (nonzero index, nothing behind it) from none found;
  // the latter is not searched for again until the component count changes.
  const bool gone = !kept && _rect.GetHandle().index != 0;
  if (o->ComponentCount() != _rectLookedUpAt || gone) {
    kept = o->GetComponent<RectTransform>();
    _rect = Ref<RectTransform>(kept);
    _rectLookedUpAt = o->ComponentCount();
  }
  return kept;
}

void Graphic::LocalBounds(Vec2& min, Vec2& max) const {
  if (const auto* rt = Rect()) {
    min = rt->RectMin();
    max = rt->RectMax();
    return;
  }
  const Vec2 half = NaturalSize() / 2;
  min = -half;
  max = half;
}

bool Graphic::ContainsScreenPoint(Vec2 screenPoint) const {
  // Tested before Inverse, which needs a nonzero determinant. A canvas scale of 0.01 gives 0.0001,
  // well above the limit.
  const Affine2D m = GetObject()->WorldMatrix();
  // A collapsed transform (scale 0 on an axis) covers nothing.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
  const Vec3 world = Camera::main()->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  const Vec2 p = m.Inverse().Apply(world).XY();
  Vec2 lo, hi;
  LocalBounds(lo, hi);
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void Graphic::DrawGraphic(DrawContext& ctx) {
  const Affine2D toDesign = ctx.WorldToDesign() * GetObject()->WorldMatrix();
  const Color tint{color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
  const Object* o = GetObject();
  for (int i = 0; i < o->ComponentCount(); ++i) {
    Component* c = o->ComponentAt(i);
    // The role check is what makes the static_cast below valid.
    if (!c || c->GetDrawRole() != DrawRole::Outline || !c->IsActiveAndEnabled()) continue;
    auto* outline = static_cast<Outline*>(c);
    const Vec2 d = outline->effectDistance;
    const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    for (Vec2 off : offsets) {
      Affine2D shift;
      shift.tx = off.x;
      shift.ty = off.y;
      // The shift applies before toDesign, so the offset is in local units and turns and scales
      // with the object.
      Populate(ctx, toDesign * shift, tint, &outline->effectColor);
    }
  }
  Populate(ctx, toDesign, tint, nullptr);
}

}  // namespace platform::ui
