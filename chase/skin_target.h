// One entry of the skin shop: a preview of the police figure in that skin, its price, a buy button, a use
// button shown once the skin is owned and a marker on the skin in use.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class Vok_SkinTarget final : public platform::Component {
 public:
  platform::Ref<platform::ui::Text> TargetText;
  platform::Ref<platform::ui::Button> Use;
  platform::Ref<platform::ui::Button> Buy;
  platform::Ref<platform::Object> Used;
  platform::Ref<platform::SkeletonGraphic> Anim;

  template <class V>
  void Fields(V& v) {
    v("TargetText", TargetText);
    v("Use", Use);
    v("Buy", Buy);
    v("Used", Used);
    v("Anim", Anim);
    v("_index", _index);
  }

  // Skin `index` of the shop: the preview wears skin "0" + (index + 1); Buy runs `buy`, Use runs `use`.
  void Init(int32_t index, std::function<void()> use, std::function<void()> buy);
  // Shows `price`, the in-use marker on the skin in use and the use button once the skin is owned (what was paid
  // for it reaches `price`). The buy button stays as it is.
  void RefreshUI(int32_t price);
  int32_t Index() const { return _index; }

 private:
  int32_t _index = 0;
};
