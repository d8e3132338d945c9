// The chase game's saved record, stored under "Vok_GameInfo": how far the player got in each level set, coins,
// the skin in use and what was paid per skin. Loaded on construction, written whole by Save.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/save_info.h"

class Vok_GameInfo final : public YX::SaveInfo {
 public:
  static constexpr int kSkinCount = 20;

  Vok_GameInfo();

  void SetKey() override;

  int32_t LevelNormalIndex = 1;
  int32_t LevelHardIndex = 1;
  int32_t Coin = 0;
  int32_t SkinIndex = 0;
  // Per skin: the price paid for it (owned once it reaches the price). Always kSkinCount entries.
  std::vector<int32_t> SkinTargetCount;

  template <class V>
  void Fields(V& v) {
    v("LevelNormalIndex", LevelNormalIndex);
    v("LevelHardIndex", LevelHardIndex);
    v("Coin", Coin);
    v("SkinIndex", SkinIndex);
    v("SkinTargetCount", SkinTargetCount);
  }

 protected:
  void Init() override;
};
