// What can stand on a chase node. The numeric values are part of saved and authored content; keep them.
#pragma once

#include <cstdint>

enum class PlayerType : int32_t {
  Null = 0,
  Police = 1,
  Thief = 2,
  Girl = 3,
  RubbishBin = 4,
};
