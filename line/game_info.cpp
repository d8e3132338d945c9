#include "line/game_info.h"

Zel_GameInfo::Zel_GameInfo() {
  Construct(*this);
  // A stored record with a short skin list keeps its entries and gains zeros, so every skin index has its entry.
  if (SkinTargetCount.size() < kSkinCount) SkinTargetCount.resize(kSkinCount, 0);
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
