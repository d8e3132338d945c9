// A fresh service layer for each test: a new process (every static back to its start value), the in-memory
// settings store, the scripted outside services, a fixed seed, the shipped content and the wall clock fixed at
// 2026-12-23 12:00:00. Analytics is open (ReportManager.isOK) unless a test closes it.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/platform.h"
#include "platform/sdk/services.h"
#include "platform/store/prefs.h"
#include "services/dovrin.h"
#include "services/play_man.h"
#include "services/report_manager.h"

namespace services_testing {

inline platform::DateTime At(int h, int m, int s, int day = 23) {
  return platform::DateTime::FromCivil(2026, 12, day, h, m, s);
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Prefs::UseBackend(nullptr);
    platform::Random::InitState(1);
    platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
    _scripted = &platform::sdk::Services::UseScripted();
    platform::Clock::Set(At(12, 0, 0));
    Max::Analytics::ReportManager::isOK = true;
  }
  void TearDown() override { platform::ProcessState::Reset(); }

  platform::sdk::ScriptedServices& S() { return *_scripted; }

  // A new process on the same store: statics reset, fresh scripted services, the clock where it was.
  void Restart() {
    const platform::DateTime now = platform::Clock::Now();
    platform::ProcessState::Reset();
    platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
    _scripted = &platform::sdk::Services::UseScripted();
    platform::Clock::Set(now);
    Max::Analytics::ReportManager::isOK = true;
  }

  // A new install: a new process on an empty store.
  void NewInstall() {
    platform::Prefs::UseBackend(nullptr);
    Restart();
    platform::Clock::Set(At(12, 0, 0));
  }

  // Replaces the running scene with an empty one (what survives scene loads stays).
  static void ChangeScene() {
    platform::SceneManager::SetSceneCount([] { return 1; });
    platform::SceneManager::SetLoader([](int, platform::Scene&) { return true; });
    platform::SceneManager::LoadScene(0);
    Frames(2);
  }

  static void Frames(int n = 1) { platform::Engine::StepFrames(n); }
  // Frames of the fixed step covering `seconds` of game time.
  static void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60))); }

  // The advert layer started, its mediation ready and the first loads answered.
  void StartAdverts() {
    Max::Dovrin::instance().Init();
    Frames(3);
  }

  // The analytics events sent so far, by name.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& e : _scripted->remote.Events()) names.push_back(e["name"].get<std::string>());
    return names;
  }
  // The analytics events sent after the first `from`.
  std::vector<std::string> EventsSince(std::size_t from) const {
    std::vector<std::string> all = Events();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  // The formats passed to ads.ShowAd, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> formats;
    for (const auto& c : _scripted->calls.Of("ads.ShowAd")) formats.push_back(c["format"].get<std::string>());
    return formats;
  }

 private:
  platform::sdk::ScriptedServices* _scripted = nullptr;
};

}  // namespace services_testing
