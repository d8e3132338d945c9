/*
 * Connects the skin page to the line game, handing out the live record by reference, not a copy.
 */
#include "line/skin_menu.h"

#include "framework/view_mgr.h"
#include "line/main_menu.h"
#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_SkinMenu);

Zel_GameInfo& Zel_SkinMenu::Record() {
  return Zel_Mgr::Instance()->Info;
}

void Zel_SkinMenu::RefreshMainPage() {
  if (auto* main = YX::ViewMgr::GetViewPage<Zel_MainMenu>()) main->RefreshUI();
}
