#include "chase/ingame_menu.h"

#include <string>

#include "platform/core/object.h"
#include "chase/mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_IngameMenu);

void Vok_IngameMenu::Show() {
  YX::ViewPage::Show();
  RefreshUI();
}

void Vok_IngameMenu::RefreshUI() {
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  if (platform::ui::Text* text = LevelText.Get()) text->text = "Level " + std::to_string(mgr->GetLevel());
  if (platform::ui::Text* text = CoinText.Get()) text->text = std::to_string(mgr->Info.Coin);
}
