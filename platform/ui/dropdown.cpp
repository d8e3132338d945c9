/*
 * Keeps a chosen index within a list of options and runs the pop-up list that changes it. A click
 * opens the list through Overlays, and a later press reaches OverlayPointerDown, which closes it
 * and passes the row hit to SetValue. Drawing and hit-testing both take their rows from
 * ListGeometry, so a change to the layout belongs there, or presses would land on other rows than
 * those shown.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/text_cache.h"
#include "platform/text/text_rasterizer.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(Dropdown);

void Dropdown::Awake() {
  Selectable::Awake();
  // The empty test comes first because std::clamp needs low <= high, and an empty list would give
  // it 0 and -1.
  _value = options.empty() ? 0 : std::clamp(_value, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::SetValueWithoutNotify(int index) {
  _value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int index) {
  const int before = _value;
  SetValueWithoutNotify(index);
  // Compared after clamping: with three options and 2 chosen, SetValue(9) stays at 2 and tells
  // nobody.
  if (_value != before) onValueChanged.Invoke(_value);
}

void Dropdown::ClearOptions() {
  options.clear();
  optionLanguages.clear();
  _value = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  // The index stays, but the caption may not: options added to an empty list make the first one
  // the shown choice.
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get())
    caption->text = _value >= 0 && _value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(_value)]
                                                                             : std::string();
}

bool Dropdown::IsExpanded() const {
  return Overlays::ActiveOwner() == this;
}

void Dropdown::Show() {
  if (IsActiveAndEnabled() && !options.empty()) Overlays::Open(this);
}

void Dropdown::Hide() {
  Overlays::Close(this);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) Show();
}

void Dropdown::ListGeometry(float& left, float& right, float& top, float& rowHeight) const {
  Vec2 lo{-50, -25}, hi{50, 25};
  if (const auto* rt = GetObject()->GetComponent<RectTransform>()) {
    lo = rt->RectMin();
    hi = rt->RectMax();
  }
  left = lo.x;
  right = hi.x;
  top = lo.y;
  // A row height above zero matters beyond looks, since OverlayPointerDown divides by it.
  rowHeight = itemHeight > 0 ? itemHeight : std::max(1.f, hi.y - lo.y);
  // The list opens below the control, or above it when it would run off the bottom of the screen.
  const float listHeight = rowHeight * static_cast<float>(options.size());
  const Vec3 bottom = Camera::main()->WorldToScreenPoint(GetObject()->TransformPoint({left, top - listHeight, 0}));
  // Flipped, the last row ends on the control's upper edge. For a control from y -25 to 25 and
  // three rows of 50, top moves from -25 to 175 and the list ends at 25.
  if (bottom.y > kDesignHeight) top = hi.y + listHeight;
}

void Dropdown::DrawOverlay(DrawContext& ctx) {
  float left, right, top, h;
  ListGeometry(left, right, top, h);
  const Affine2D toDesign = ctx.WorldToDesign() * GetObject()->WorldMatrix();
  TextStyle style;
  style.fontSize = static_cast<float>(std::max(1, itemFontSize));
  style.maxWidth = right - left;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const float rowTop = top - h * static_cast<float>(i);
    // With left -50, right 50, rowTop -25 and h 50, corner (0,0) lands on (-50,-25) and (1,1) on
    // (50,-75).
    Affine2D row;  // unit square (y down) onto the row
    row.a = right - left;
    row.d = -h;
    row.tx = left;
    row.ty = rowTop;
    ctx.AddMesh(UnitQuad(), toDesign * row, static_cast<int>(i) == _value ? selectedColor : listColor);
    style.language = i < optionLanguages.size() && !optionLanguages[i].empty()
                         ? TextRasterizer::LanguageFromCode(optionLanguages[i])
                         : TextLanguage::InEffect;
    if (const TextTexture* t = TextCache::Get(options[i], style)) {
      const float x = left + (right - left - t->width) / 2, y = rowTop - (h - t->height) / 2;
      const Vec2 corners[4] = {{x, y}, {x + t->width, y}, {x + t->width, y - t->height}, {x, y - t->height}};
      ctx.AddQuad(t->texture, corners, toDesign, itemTextColor);
      ++ctx.Counters().texts;
    }
  }
}

void Dropdown::OverlayPointerDown(Vec2 screenPoint) {
  float left, right, top, h;
  ListGeometry(left, right, top, h);
  const Vec3 world = Camera::main()->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  const Vec2 p = GetObject()->InverseTransformPoint(world).XY();
  // Closed before SetValue, so a listener that opens the list again does not have it shut behind
  // it.
  Hide();
  // The test against top cannot be left to the row check: the cast truncates toward zero, so a
  // press just above the list (-0.4) would choose row 0.
  if (p.x < left || p.x > right || p.y > top) return;
  // With top -25 and h 50, a press at y -90 gives 65 / 50 = 1.3, row 1.
  const int row = static_cast<int>((top - p.y) / h);
  if (row >= 0 && row < static_cast<int>(options.size())) SetValue(row);
}

}  // namespace platform::ui
