// The decoration the board puts on each grass node. Pooled; no behaviour of its own.
#pragma once

#include "framework/pool_base.h"

class Vok_Grass final : public YX::PoolBase {
 public:
  Vok_Grass() { IsSole = false; }
  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
  }
};
