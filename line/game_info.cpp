#include "line/game_info.h"

Zel_GameInfo::Zel_GameInfo() {
  Construct(*this);
  // A stored record with a short skin list keeps its entries and gains zeros, so every skin index has its entry.
  if (SkinTargetCount.size() < kSkinCount) SkinTargetCount.resize(kSkinCount, 0);
  YX::KeepInRange(SaveInfo_key, "LevelIndex", LevelIndex, 1, YX::kMaxLevelIndex);
  YX::KeepInRange(SaveInfo_key, "Coin", Coin, 0, YX::kMaxCoins);
  YX::KeepInRange(SaveInfo_key, "SkinIndex", SkinIndex, 0, kSkinCount - 1);
  for (auto& paid : SkinTargetCount) YX::KeepInRange(SaveInfo_key, "SkinTargetCount", paid, 0, YX::kMaxCoins);
}

void Zel_GameInfo::SetKey() {
  SaveInfo::SetKey();
  SaveInfo_key = "Zel_GameInfo";
}

void Zel_GameInfo::Init() {
  Coin = 0;
  SkinIndex = 0;
  LevelIndex = 1;
  SkinTargetCount.assign(kSkinCount, 0);
}
