// A fresh engine for each test: new process state (statics back to their start values), a fixed seed, and a
// recorder that components write their hook calls into.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace testing_support {

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Random::InitState(1);
    Calls().clear();
  }
  void TearDown() override { platform::ProcessState::Reset(); }
  static void Frames(int n = 1) { platform::Engine::StepFrames(n); }
};

// Records every lifecycle hook as "<object name>:<hook>".
class Recorder : public platform::Component {
 public:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* hook) { Calls().push_back(GetObject()->Name() + ":" + hook); }
};

}  // namespace testing_support
