#include "chase/police.h"

#include <string>

#include "chase/level.h"
#include "chase/mgr.h"
#include "chase/pos.h"
#include "framework/game_tool.h"
#include "framework/music_util.h"

PLATFORM_REGISTER_COMPONENT(Vok_Police);

void Vok_Police::Start() {
  Vok_Player::Start();
  YX::GameTool::SetRigSkin(_anim.Get(), "0" + std::to_string(Vok_Mgr::Instance()->Info.SkinIndex + 1));
}

void Vok_Police::OnPointerDown() {
  Vok_Level* level = Level.Get();
  if (!level) return;
  // The figure's touch area stands above its node: while that node is a lit barrier end, the touch is meant
  // for the node (a police figure's own node may be chosen as an end).
  if (level->HasNode(_index))
    if (Vok_Pos* node = level->Pos[_index].Get(); node && !node->GetIsMove() && node->GetIsOnClick()) {
      node->OnPointerDown();
      return;
    }
  if (!IsOnClick) return;
  level->SetPlayer(this);
  level->GetPath(_index, PlayerType::Police);
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}
