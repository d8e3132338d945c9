// One entry of the skin shop: previews of the two line figures in that skin, its price, a buy button, a use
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

class Zel_SkinTarget final : public platform::Component {
 public:
  platform::Ref<platform::ui::Text> TargetText;
  platform::Ref<platform::ui::Button> Use;
  platform::Ref<platform::ui::Button> Buy;
  platform::Ref<platform::Object> Used;
  platform::Ref<platform::SkeletonGraphic> Anim;
  // Optional: the second figure beside the first, in the same skin.
  platform::Ref<platform::SkeletonGraphic> AnimFemale;

  template <class V>
  void Fields(V& v) {
    v("TargetText", TargetText);
    v("Use", Use);
    v("Buy", Buy);
    v("Used", Used);
    v("Anim", Anim);
    v("AnimFemale", AnimFemale);
    v("_index", _index);
  }

  // Skin `index` of the shop: the previews wear skin "0" + (index + 1); Buy runs `buy`, Use runs `use`.
  void Init(int32_t index, std::function<void()> use, std::function<void()> buy);
  // Shows `price`, the in-use marker on the skin in use and the use button once the skin is owned (what was paid
  // for it reaches `price`). The buy button stays as it is.
  void RefreshUI(int32_t price);
  int32_t Index() const { return _index; }

 private:
  int32_t _index = 0;
};
