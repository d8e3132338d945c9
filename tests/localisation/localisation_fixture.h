// A fresh process for each localisation test (statics reset, in-memory store, fixed seed) over a content root of
// its own in a temporary folder, so each test writes exactly the table and pictures it needs.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/store/prefs.h"

namespace localisation_testing {

class LocalisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Prefs::UseBackend(nullptr);
    platform::Random::InitState(1);
    _root = std::filesystem::temp_directory_path() / ("localisation-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root);
    platform::Assets::SetRoot(_root);
  }
  void TearDown() override {
    platform::ProcessState::Reset();
    std::filesystem::remove_all(_root);
  }

  // Writes `text` to `rel` under the content root; call before the first load of that path.
  void Write(const std::string& rel, const std::string& text) {
    const std::filesystem::path p = _root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Statics back to their start values; the settings store and the content survive, as in a relaunch.
  static void Restart() { platform::ProcessState::Reset(); }

  std::filesystem::path _root;
};

}  // namespace localisation_testing
