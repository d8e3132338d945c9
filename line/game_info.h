// The line game's saved record, stored under "Zel_GameInfo": the best level reached, coins, the skin in use and
// what was paid per skin. Loaded on construction, written whole by Save.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/save_info.h"

class Zel_GameInfo final : public YX::SaveInfo {
 public:
  static constexpr int kSkinCount = 20;

  Zel_GameInfo();

  void SetKey() override;

  int32_t LevelIndex = 1;
  int32_t Coin = 0;
  int32_t SkinIndex = 0;
  // Per skin: the price paid for it (0 = not bought). Always at least kSkinCount entries.
  std::vector<int32_t> SkinTargetCount;

  template <class V>
  void Fields(V& v) {
    v("LevelIndex", LevelIndex);
    v("Coin", Coin);
    v("SkinIndex", SkinIndex);
    v("SkinTargetCount", SkinTargetCount);
  }

 protected:
  void Init() override;
};
