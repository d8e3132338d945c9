// The line game's lose page: the level number and "Replay", which plays the level again. The skip offer and the
// back button are laid out; their handlers are not part of this page yet.
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

class Zel_LoseMenu final : public YX::ViewPage {
 public:
  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Button> SkipBtn;
  platform::Ref<platform::ui::Button> Replay;
  platform::Ref<platform::ui::Button> BackBtn;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("LevelText", LevelText);
    v("SkipBtn", SkipBtn);
    v("Replay", Replay);
    v("BackBtn", BackBtn);
  }

  void PoolAwake() override;
  // "Lose" and "Level " + the level lost.
  void Show() override;
  // The same level again; the page hides.
  void OnReplay();
};
