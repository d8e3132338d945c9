// The line game's skin shop (YX::SkinShop): the chosen skin dresses the figures, destinations and fights of the next
// level made.
#pragma once

#include "framework/skin_shop.h"
#include "line/game_info.h"
#include "line/skin_target.h"

class Zel_SkinMenu final : public YX::SkinShop<Zel_SkinMenu, Zel_SkinTarget, Zel_GameInfo> {
 protected:
  Zel_GameInfo& Record() override;
  void RefreshMainPage() override;
};
