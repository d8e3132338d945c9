// The process's one seeded generator (xoshiro128**, so runs replay the same on every platform and standard
// library). Seeded by --seed; tests reseed it first.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static uint32_t NextUInt();
  static uint32_t Seed();
};

}  // namespace platform
