// Pooled classes and a fixture shared by the pool and page tests. The templates of these classes live under
// tests/data/framework (the content root these tests use).
#pragma once

#include <string>

#include "platform/assets/assets.h"
#include "framework/pool_base.h"
#include "framework/pool_mgr.h"
#include "framework_fixture.h"

namespace pool_cases {

// Counts its hooks so tests can see how often the pool ran them.
class Counted : public YX::PoolBase {
 public:
  int Awakened = 0;
  int Initialized = 0;
  void PoolAwake() override { ++Awakened; }
  void Initialize() override { ++Initialized; }
};

// Multi-copy (its template says IsSole false); returns itself as the games' pooled classes do.
class Chip : public Counted {
 public:
  void EnqueueSelf() override {
    GetObject()->SetParent(nullptr);
    YX::PoolMgr::EnqueuePoolPre<Chip>(this);
  }
};
// Sole; a template in each folder.
class Shared : public Counted {};
// Sole; placed in a scene in some tests.
class Badge : public Counted {};
// Sole, with an inactive template root.
class Sleeper : public Counted {};

class PoolTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    platform::Assets::SetRoot(std::string(PUZZLE_TEST_DATA) + "/framework/pools");
  }
};

}  // namespace pool_cases
