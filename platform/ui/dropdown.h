// Dropdown: a list-selection control. A tap opens its list of options over everything, below the control; a tap
// on an option chooses it (onValueChanged tells the new index), a tap anywhere else closes the list. The caption
// text, when set, shows the chosen option.
#pragma once

#include <string>
#include <vector>

#include "platform/input/pointer_events.h"
#include "platform/ui/overlay.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

class Dropdown : public Selectable, public IPointerClickHandler, public UIOverlay {
 public:
  std::vector<std::string> options;
  // Per option, the language its label is written in ("ja", "zh-TW", ...; see TextRasterizer::LanguageFromCode),
  // so a list of languages draws each name with its own glyph forms; a missing or empty entry: the language in
  // effect.
  std::vector<std::string> optionLanguages;
  Ref<Text> captionText;
  float itemHeight = 0;  // design px a row; 0: the control's own height
  int itemFontSize = 28;
  Color listColor = Color::White();
  Color selectedColor{0.85f, 0.85f, 0.85f, 1};
  Color itemTextColor = Color::Black();
  UIEvent<int> onValueChanged;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("options", options);
    v("optionLanguages", optionLanguages);
    v("value", _value);
    v("captionText", captionText);
    v("itemHeight", itemHeight);
    v("itemFontSize", itemFontSize);
    v("listColor", listColor);
    v("selectedColor", selectedColor);
    v("itemTextColor", itemTextColor);
  }

  int Value() const { return _value; }
  // Chooses option `index` (clamped to the options) and tells onValueChanged if it changed.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& more);
  // Shows the chosen option in the caption.
  void RefreshShownValue();
  bool IsExpanded() const;
  void Show();
  void Hide();

  void Awake() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& data) override;
  void DrawOverlay(DrawContext& ctx) override;
  void OverlayPointerDown(Vec2 screenPoint) override;

 private:
  // The list rows in the control's local space: row i spans y in [top - (i+1) h, top - i h].
  void ListGeometry(float& left, float& right, float& top, float& rowHeight) const;
  int _value = 0;
};

}  // namespace platform::ui
