#include "chase/police.h"

#include <string>

#include "chase/level.h"
#include "chase/mgr.h"
#include "framework/game_tool.h"
#include "framework/music_util.h"

PLATFORM_REGISTER_COMPONENT(Vok_Police);

void Vok_Police::Start() {
  Vok_Player::Start();
  YX::GameTool::SetRigSkin(_anim.Get(), "0" + std::to_string(Vok_Mgr::Instance()->Info.SkinIndex + 1));
}

void Vok_Police::OnPointerDown() {
  if (!IsOnClick) return;
  Vok_Level* level = Level.Get();
  if (!level) return;
  level->SetPlayer(this);
  level->GetPath(_index, PlayerType::Police);
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}
