// The page shown while a chase level is played: the level number and the coins. The prop buttons, their
// prices and advert badges come with the menus.
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

class Vok_IngameMenu final : public YX::ViewPage {
 public:
  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Text> CoinText;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("LevelText", LevelText);
    v("CoinText", CoinText);
  }

  void Show() override;
  // "Level " + the level number being played; the coins of the record.
  void RefreshUI();
};
