/*
 * Handles a lost level: showing the page reads and raises a stored failure count and decides
 * whether a skip is offered, and each button hands the player's choice to Vok_Mgr and hides the
 * page. The count and the waiting time live in the preferences behind YX::LevelSkip, to which the
 * static helpers only forward. A rewarded skip writes the time that checkTimeOut compares on a
 * later showing.
 */
#include "chase/lose_menu.h"

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/store/prefs.h"
#include "chase/ingame_menu.h"
#include "chase/main_menu.h"
#include "chase/mgr.h"
#include "framework/level_skip.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "localisation/language_keyed_text.h"
#include "services/dovrin.h"
#include "services/log.h"

PLATFORM_REGISTER_COMPONENT(Vok_LoseMenu);

namespace {

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

}  // namespace

std::string Vok_LoseMenu::FailKey(int32_t level) {
  return YX::LevelSkip::FailKey(level);
}

void Vok_LoseMenu::setSkipLastTime(int a) {
  YX::LevelSkip::SetSkipLastTime(a);
}

std::string Vok_LoseMenu::getLastTime() {
  return YX::LevelSkip::GetLastTime();
}

bool Vok_LoseMenu::checkTimeOut() {
  return YX::LevelSkip::CheckTimeOut("Vok_LoseMenu",
                                     [](const std::string& line) { Max::utils::Log::instance().L(line); });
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
  Tembrik::ToolUtil::LanguageKeyedText::Set(Reason.Get(), kEscapedReason);
  const std::string key = FailKey(Vok_Mgr::Instance()->GetLevel());
  // The stored value runs one ahead: the first loss finds nothing, reads 1 and stores 2, so n is
  // the number of the loss being shown.
  const int32_t n = platform::Prefs::GetInt(key, 1);
  platform::Debug::Log("game_end_fail:" + std::to_string(n));
  // The comparison is strict, so loss number kSkipAfter itself offers nothing, and the stored time
  // is read only once the count has passed.
  if (auto* skip = SkipBtn.Get()) skip->GetObject()->SetActive(n > YX::LevelSkip::kSkipAfter && checkTimeOut());
  platform::Prefs::SetInt(key, n + 1);
}

void Vok_LoseMenu::OnSkip() {
  ButtonSound();
  // The callback captures nothing and hides the page by its type, so it holds no pointer to this
  // page while the advert runs.
  Vok_Mgr::Instance()->LookSucceedVideo("LoseMenu", "SkipBtn", [] {
    setSkipLastTime(kSkipTimeOutSeconds);
    Vok_Mgr::Instance()->NextGame();
    YX::ViewMgr::HideViewPage<Vok_LoseMenu>();
  });
}

void Vok_LoseMenu::OnReplay() {
  // The replay neither waits for the advert nor depends on it: no callback is passed, and without
  // an ad service the level restarts all the same.
  if (auto* ad = Max::Dovrin::instance().ad.get()) ad->ShowAd("GamePlay", "ReplayBtn", nullptr);
  Vok_Mgr::Instance()->AgainGame();
  YX::ViewMgr::HideViewPage<Vok_LoseMenu>();
  ButtonSound();
}

void Vok_LoseMenu::OnBack() {
  // BackMenu only takes the board down; switching the pages is left to the lines below.
  Vok_Mgr::Instance()->BackMenu();
  YX::ViewMgr::ShowViewPage<Vok_MainMenu>();
  YX::ViewMgr::HideViewPage<Vok_IngameMenu>();
  YX::ViewMgr::HideViewPage<Vok_LoseMenu>();
  ButtonSound();
}
