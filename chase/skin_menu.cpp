/*
 * Gives the shared skin shop this game's saved record and refreshes the main page when there is
 * one.
 */
#include "chase/skin_menu.h"

#include "chase/main_menu.h"
#include "chase/mgr.h"
#include "framework/view_mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_SkinMenu);

Vok_GameInfo& Vok_SkinMenu::Record() {
  return Vok_Mgr::Instance()->Info;
}

void Vok_SkinMenu::RefreshMainPage() {
  if (auto* main = YX::ViewMgr::GetViewPage<Vok_MainMenu>()) main->RefreshUI();
}
