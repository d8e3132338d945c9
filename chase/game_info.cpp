#include "chase/game_info.h"

Vok_GameInfo::Vok_GameInfo() {
  Construct(*this);
  // A stored record with a short skin list (older or hand-edited) keeps its entries and gains zeros, so every
  // skin index has its entry.
  if (SkinTargetCount.size() < kSkinCount) SkinTargetCount.resize(kSkinCount, 0);
  YX::KeepInRange(SaveInfo_key, "LevelNormalIndex", LevelNormalIndex, 1, YX::kMaxLevelIndex);
  YX::KeepInRange(SaveInfo_key, "LevelHardIndex", LevelHardIndex, 1, YX::kMaxLevelIndex);
  YX::KeepInRange(SaveInfo_key, "Coin", Coin, 0, YX::kMaxCoins);
  YX::KeepInRange(SaveInfo_key, "SkinIndex", SkinIndex, 0, kSkinCount - 1);
  for (auto& paid : SkinTargetCount) YX::KeepInRange(SaveInfo_key, "SkinTargetCount", paid, 0, YX::kMaxCoins);
}

void Vok_GameInfo::SetKey() {
  SaveInfo::SetKey();
  SaveInfo_key = "Vok_GameInfo";
}

void Vok_GameInfo::Init() {
  LevelNormalIndex = 1;
  LevelHardIndex = 1;
  Coin = 0;
  SkinIndex = 0;
  SkinTargetCount.assign(kSkinCount, 0);
}
