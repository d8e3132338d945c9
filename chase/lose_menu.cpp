#include "chase/lose_menu.h"

#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/store/prefs.h"
#include "chase/ingame_menu.h"
#include "chase/main_menu.h"
#include "chase/mgr.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "services/dovrin.h"
#include "services/log.h"

PLATFORM_REGISTER_COMPONENT(Vok_LoseMenu);

namespace {

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

}  // namespace

std::string Vok_LoseMenu::FailKey(int32_t level) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(level));
  return std::string("game_end_fail_") + digits;
}

void Vok_LoseMenu::setSkipLastTime(int a) {
  platform::Prefs::SetString(kSkipTimeKey, platform::Clock::Now().AddSeconds(a).ToString());
}

std::string Vok_LoseMenu::getLastTime() {
  if (platform::Prefs::HasKey(kSkipTimeKey)) return platform::Prefs::GetString(kSkipTimeKey);
  return platform::Clock::Now().ToString();
}

bool Vok_LoseMenu::checkTimeOut() {
  const std::string stored = getLastTime();
  const platform::DateTime now = platform::Clock::Now();
  const auto last = platform::DateTime::Parse(stored);
  if (!last) {
    platform::Debug::LogError(std::string("Vok_LoseMenu: the stored ") + kSkipTimeKey + " \"" + stored +
                              "\" is not a time of the form yyyy-MM-dd HH:mm:ss; the skip offer is not held back");
    return true;
  }
  Max::utils::Log::instance().L("dt1:" + last->ToString());
  Max::utils::Log::instance().L("dt2:" + now.ToString());
  return *last <= now;
}

void Vok_LoseMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = SkipBtn.Get()) b->onClick.AddListener(this, [this] { OnSkip(); });
  if (auto* b = Replay.Get()) b->onClick.AddListener(this, [this] { OnReplay(); });
  if (auto* b = BackBtn.Get()) b->onClick.AddListener(this, [this] { OnBack(); });
}

void Vok_LoseMenu::Show() {
  YX::ViewPage::Show();
  YX::MusicUtil::Instance()->PlayEffectMusic("Lose", false, false);
  const std::string key = FailKey(Vok_Mgr::Instance()->GetLevel());
  const int32_t n = platform::Prefs::GetInt(key, 1);
  platform::Debug::Log("game_end_fail:" + std::to_string(n));
  if (auto* skip = SkipBtn.Get()) skip->GetObject()->SetActive(n > kSkipAfter && checkTimeOut());
  platform::Prefs::SetInt(key, n + 1);
}

void Vok_LoseMenu::OnSkip() {
  ButtonSound();
  Vok_Mgr::Instance()->LookSucceedVideo("LoseMenu", "SkipBtn", [] {
    setSkipLastTime(kSkipTimeOutSeconds);
    Vok_Mgr::Instance()->NextGame();
    YX::ViewMgr::HideViewPage<Vok_LoseMenu>();
  });
}

void Vok_LoseMenu::OnReplay() {
  if (auto* ad = Max::Dovrin::instance().ad.get()) ad->ShowAd("GamePlay", "ReplayBtn", nullptr);
  Vok_Mgr::Instance()->AgainGame();
  YX::ViewMgr::HideViewPage<Vok_LoseMenu>();
  ButtonSound();
}

void Vok_LoseMenu::OnBack() {
  Vok_Mgr::Instance()->BackMenu();
  YX::ViewMgr::ShowViewPage<Vok_MainMenu>();
  YX::ViewMgr::HideViewPage<Vok_IngameMenu>();
  YX::ViewMgr::HideViewPage<Vok_LoseMenu>();
  ButtonSound();
}
