// The skin shop: one entry per price of SkinTargetCount, made from the SkinTarget entry under Content when the
// page is first made. Buying takes the price from the coins and puts the skin in use; an owned skin can be put in
// use for free. The chosen skin dresses the figures, destinations and fights of the next level made. A close
// button leaves the shop.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "framework/view_page.h"
#include "line/skin_target.h"

class Zel_SkinMenu final : public YX::ViewPage {
 public:
  // One price per skin; at most Zel_GameInfo::kSkinCount skins (extra prices are dropped, logged).
  std::vector<int32_t> SkinTargetCount;
  // The entry copied for every skin (kept inactive in the template).
  platform::Ref<Zel_SkinTarget> SkinTarget;
  // Parent of the entries, which are laid out in rows of kColumns from its top.
  platform::Ref<platform::Object> Content;
  // Optional: hides the shop.
  platform::Ref<platform::ui::Button> CloseBtn;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("SkinTargetCount", SkinTargetCount);
    v("SkinTarget", SkinTarget);
    v("Content", Content);
    v("CloseBtn", CloseBtn);
  }

  static constexpr int kColumns = 3;
  static constexpr const char* kTooFewCoinsTip = "Have not to reach more yet.";

  // Makes the entries, once per page.
  void PoolAwake() override;
  // Every entry with its price.
  void RefreshUI();
  // The shop's two actions on skin `index`.
  void UseSkin(int32_t index);
  void BuySkin(int32_t index);

  const std::vector<platform::Ref<Zel_SkinTarget>>& Entries() const { return _skinTargets; }

 private:
  std::vector<platform::Ref<Zel_SkinTarget>> _skinTargets;
};
