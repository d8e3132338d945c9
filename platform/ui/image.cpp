/*
 * Maps the sprite's mesh, or a unit quad without one, from source space onto the element's
 * rectangle, after any aspect fit and fill cut.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(Image);

Vec2 Image::NaturalSize() const {
  return sprite ? sprite->Size() : Vec2{};
}

void Image::SetNativeSize() {
  if (!sprite) return;
  auto* rt = const_cast<RectTransform*>(Rect());
  if (!rt) rt = GetObject()->AddComponent<RectTransform>();
  rt->size = sprite->Size();
}

void Image::Populate(DrawContext& ctx, const Affine2D& toDesign, Color tint, const Color* replaceRgb) {
  Vec2 lo, hi;
  LocalBounds(lo, hi);
  const Sprite* s = sprite.Get();
  const Vec2 src = s ? s->Size() : Vec2{1, 1};
  // Both sizes are divisors below; this form rejects NaN as well as zero.
  if (!(src.x > 0) || !(src.y > 0)) return;
  if (preserveAspect && s) {
    const Vec2 box = hi - lo;
    // The tighter axis decides: a 50x50 sprite in a 200x100 box gets k = 2 and 50 px free on
    // either side.
    const float k = std::min(box.x / src.x, box.y / src.y);
    const Vec2 fitted = src * k;
    lo = lo + (box - fitted) / 2;
    hi = lo + fitted;
  }
  // Source space (0..w, 0..h, y down) onto the rectangle (y up).
  Affine2D map;
  map.a = (hi.x - lo.x) / src.x;
  map.d = -(hi.y - lo.y) / src.y;
  map.tx = lo.x;
  map.ty = hi.y;
  // Measured in source units: 0.25 of an 80 wide sprite cuts at 20. -1 means no cut.
  const float clip = type == ImageType::Filled && fillAmount < 1 ? std::max(0.f, fillAmount) * src.x : -1.f;
  if (clip == 0) return;
  if (replaceRgb)
    ctx.AddMesh(s ? s->GetMesh() : UnitQuad(), toDesign * map, tint, replaceRgb, clip);
  else
    ctx.AddMeshCached(_drawn, s ? s->GetMesh() : UnitQuad(), toDesign * map, tint, clip);
  if (!replaceRgb) ++ctx.Counters().sprites;
}

}  // namespace platform::ui
