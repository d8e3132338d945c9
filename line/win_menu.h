// The line game's win page: the level number and "Next", which plays the next level. The coin award, the
// multiplier and the other buttons are laid out; their handlers are not part of this page yet.
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

class Zel_WinMenu final : public YX::ViewPage {
 public:
  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Text> CoinText;
  platform::Ref<platform::ui::Text> MultipleText;
  platform::Ref<platform::ui::Button> NextBtn;
  platform::Ref<platform::ui::Button> Replay;
  platform::Ref<platform::ui::Button> AdBtn;
  platform::Ref<platform::ui::Button> BackBtn;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("LevelText", LevelText);
    v("CoinText", CoinText);
    v("MultipleText", MultipleText);
    v("NextBtn", NextBtn);
    v("Replay", Replay);
    v("AdBtn", AdBtn);
    v("BackBtn", BackBtn);
  }

  void PoolAwake() override;
  // "Win" and "Level " + the level won.
  void Show() override;
  // The next level; the page hides.
  void OnNext();
};
