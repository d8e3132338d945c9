// The chase game's skin shop (YX::SkinShop): the chosen skin dresses the police on the next board built.
#pragma once

#include "chase/game_info.h"
#include "chase/skin_target.h"
#include "framework/skin_shop.h"

class Vok_SkinMenu final : public YX::SkinShop<Vok_SkinMenu, Vok_SkinTarget, Vok_GameInfo> {
 protected:
  Vok_GameInfo& Record() override;
  void RefreshMainPage() override;
};
