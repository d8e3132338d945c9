// Graphic: the base of every UI element that draws (Text, Image, and UI figures from other layers). Graphics draw
// only under a Canvas, in hierarchy order, with the opacity of their canvas groups; an Outline on the same object
// draws offset copies behind. raycastTarget makes the element catch touches.
#pragma once

#include "platform/core/component.h"
#include "platform/render/draw_context.h"

namespace platform::ui {

class RectTransform;

class Graphic : public Component {
 public:
  Graphic() : Component(DrawRole::Graphic) {}
  Color color = Color::White();
  bool raycastTarget = true;

  // The element's rectangle in local space: its RectTransform's, else NaturalSize() around the pivot.
  void LocalBounds(Vec2& min, Vec2& max) const;
  // Whether `screenPoint` (design px) lies on this element, through the main camera.
  bool ContainsScreenPoint(Vec2 screenPoint) const;

  // Feedback colour multiplied over `color` while drawing (a pressed button); not saved.
  void SetTint(Color tint) { _tint = tint; }
  Color Tint() const { return _tint; }

  // Draws the outline copies (if any) and the element; called by the drawing system.
  void DrawGraphic(DrawContext& ctx);

  void OnEnable() override;

 protected:
  // Appends the element's triangles in local space through `toDesign`, coloured `tint`; with `replaceRgb` the
  // copy takes that colour (outlines).
  virtual void Populate(DrawContext& ctx, const Affine2D& toDesign, Color tint, const Color* replaceRgb) = 0;
  // The size used without a RectTransform (the picture's or the text's own size).
  virtual Vec2 NaturalSize() const { return {}; }
  // The RectTransform on this object, or nullptr. Drawing asks every frame, so the answer is kept and looked up
  // again only when the object's component list has changed or the kept one is gone.
  const RectTransform* Rect() const;

 private:
  Color _tint = Color::White();
  mutable Ref<RectTransform> _rect;
  mutable int _rectLookedUpAt = -1;  // the object's component count at the last lookup
};

// Outline: draws the Graphic of its object four more times, offset by +-effectDistance (design px), in effectColor.
class Outline : public Component {
 public:
  Outline() : Component(DrawRole::Outline) {}
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};

  template <class V>
  void Fields(V& v) {
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
  }
};

}  // namespace platform::ui
