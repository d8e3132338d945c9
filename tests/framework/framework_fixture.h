// A fresh framework for each test: new process state (every static back to its start value), the in-memory
// settings store, a fixed seed. Restart() starts "a new process" while keeping the store, as a relaunch does.
#pragma once

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/store/prefs.h"

namespace framework_testing {

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Prefs::UseBackend(nullptr);
    platform::Random::InitState(1);
  }
  void TearDown() override { platform::ProcessState::Reset(); }

  // Statics back to their start values; the settings store survives.
  static void Restart() { platform::ProcessState::Reset(); }
  static void Frames(int n = 1) { platform::Engine::StepFrames(n); }
};

}  // namespace framework_testing
