// The chase pages as shipped: a new process with the in-memory store, a fixed seed, the app's content (its page
// templates), the scripted outside services, the wall clock fixed, a UI root with the three layers (pages,
// pop-ups, tips) and the chase manager started. Advert requests go to a recorder that answers rewarded ones as
// a test says; the coin chip's template is made here until the content ships one.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/platform.h"
#include "platform/sdk/scripted_services.h"
#include "platform/sdk/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "chase/coin.h"
#include "chase/mgr.h"
#include "framework/pool_mgr.h"
#include "framework/view_mgr.h"
#include "services/dovrin.h"
#include "support/recording_ad.h"

namespace chase_pages_testing {

using pages_testing::RecordingAd;

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Prefs::UseBackend(nullptr);
    platform::Random::InitState(1);
    platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
    scripted = &platform::sdk::Services::UseScripted();
    platform::Clock::Set(platform::DateTime::FromCivil(2026, 12, 23, 12, 0, 0));
    MakeUiRoot();
    auto recorder = std::make_unique<RecordingAd>();
    ad = recorder.get();
    Max::Dovrin::instance().ad = std::move(recorder);
    mgr = Vok_Mgr::Instance();
    MakeCoinTemplate();
    platform::Audio::OnPlay([this](const platform::AudioSource& s) { sounds.push_back(s.Clip()->Path()); });
    Frames();
  }
  void TearDown() override { platform::ProcessState::Reset(); }

  static void Frames(int n = 1) { platform::Engine::StepFrames(n); }
  static void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

  // The record as stored, read back by a fresh record.
  static Vok_GameInfo Stored() { return Vok_GameInfo(); }

  int Count(const std::string& clip) const {
    int n = 0;
    for (const auto& s : sounds) n += s == "Audio/" + clip;
    return n;
  }
  static bool Visible(const YX::ViewPage* page) { return page && page->GetObject()->ActiveInHierarchy(); }

  platform::sdk::ScriptedServices* scripted = nullptr;
  RecordingAd* ad = nullptr;
  Vok_Mgr* mgr = nullptr;
  std::vector<std::string> sounds;

 private:
  static void MakeUiRoot() {
    platform::Object* ui = platform::Object::Create("UI");
    ui->SetLocalScale({0.01f, 0.01f, 0.01f});
    ui->AddComponent<platform::ui::Canvas>();
    for (const char* layer : {"Pages", "Popups", "Tips"}) platform::Object::Create(layer, ui);
    ui->AddComponent<YX::ViewMgr>();
  }
  static void MakeCoinTemplate() {
    platform::Object* coin = platform::Object::Create("Vok_Coin");
    coin->SetActive(false);
    coin->AddComponent<platform::ui::RectTransform>()->size = {40, 40};
    YX::PoolMgr::SetPoolPre("Vok_Coin", coin->AddComponent<Vok_Coin>());
  }
};

}  // namespace chase_pages_testing
