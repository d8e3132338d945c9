/*
 * Runs the page shown after a lost level. PoolAwake wires the buttons; each Show then reads the
 * stored failure count of the current level number, decides from it whether the skip is offered,
 * and raises it. Show and Hide form a pair that swaps the banner for the medium rectangle and
 * back. The button handlers let Zel_Mgr change or remove the level before they hide the page.
 */
#include "line/lose_menu.h"

#include <cstdint>

#include "platform/core/object.h"
#include "platform/store/prefs.h"
#include "framework/level_skip.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "line/ingame_menu.h"
#include "line/main_menu.h"
#include "line/mgr.h"
#include "localisation/language_keyed_text.h"
#include "services/dovrin.h"
#include "services/log.h"

PLATFORM_REGISTER_COMPONENT(Zel_LoseMenu);

namespace {

constexpr const char* kPlace = "Zel_LoseMenu";

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

// A borrowed pointer that may be null; the callers here test it and go on without adverts.
Max::Ad::AdBase* Ads() {
  return Max::Dovrin::instance().ad.get();
}

void ServiceLog(const std::string& line) {
  Max::utils::Log::instance().L(line);
}

}  // namespace

bool Zel_LoseMenu::checkTimeOut() {
  return YX::LevelSkip::CheckTimeOut("Zel_LoseMenu", &ServiceLog);
}

std::string Zel_LoseMenu::getLastTime() {
  return YX::LevelSkip::GetLastTime();
}

void Zel_LoseMenu::setSkipLastTime(int a) {
  YX::LevelSkip::SetSkipLastTime(a);
}

void Zel_LoseMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = SkipBtn.Get()) b->onClick.AddListener(this, [this] { OnSkip(); });
  if (auto* b = Replay.Get()) b->onClick.AddListener(this, [this] { OnReplay(); });
  if (auto* b = BackBtn.Get()) b->onClick.AddListener(this, [this] { OnBack(); });
}

void Zel_LoseMenu::Show() {
  YX::ViewPage::Show();
  YX::MusicUtil::Instance()->PlayEffectMusic("Lose", false, false);
  const int32_t level = Zel_Mgr::Instance()->GetLevel();
  Tembrik::ToolUtil::LanguageKeyedText::Set(LevelText.Get(), "Level *", std::to_string(level));
  const std::string key = YX::LevelSkip::FailKey(level);
  // A level number without a stored count reads as 1, so the first showing logs 1 and stores 2,
  // the second logs 2 and stores 3.
  const int32_t n = platform::Prefs::GetInt(key, 1);
  ServiceLog("game_end_fail:" + std::to_string(n));
  // The time-out is consulted only once the count allows a skip.
  const bool skip = n > YX::LevelSkip::kSkipAfter && checkTimeOut();
  if (auto* b = SkipBtn.Get()) b->GetObject()->SetActive(skip);
  // Raised on every showing, whichever button is pressed afterwards. The skip decision above uses
  // the count from before the raise.
  platform::Prefs::SetInt(key, n + 1);
  if (auto* ad = Ads()) {
    ad->HidBanner(kPlace, kPlace);
    ad->ShowMREC(kPlace, kPlace);
  }
}

void Zel_LoseMenu::Hide() {
  YX::ViewPage::Hide();
  if (auto* ad = Ads()) {
    ad->HidMREC(kPlace, kPlace);
    ad->ShowBanner(kPlace, kPlace);
  }
}

void Zel_LoseMenu::OnSkip() {
  // The level changes inside the callback, not on the press itself. The callback captures nothing,
  // so it does not depend on this page object still existing.
  Zel_Mgr::Instance()->LookSucceedVideo("LoseMenu", "Skip", [] {
    Zel_Mgr::Instance()->NextGame();
    YX::ViewMgr::HideViewPage<Zel_LoseMenu>();
  });
  ButtonSound();
}

void Zel_LoseMenu::OnReplay() {
  // The same level number is built again before the page goes, and the advert is requested last
  // with no callback, so the replay does not wait for it.
  Zel_Mgr::Instance()->AgainGame();
  YX::ViewMgr::HideViewPage<Zel_LoseMenu>();
  ButtonSound();
  if (auto* ad = Ads()) ad->ShowAd("ReplayBtn", "ReplayBtn", nullptr);
}

void Zel_LoseMenu::OnBack() {
  // Takes the level down first, then brings up the main page before the in-game and lose pages are
  // hidden.
  Zel_Mgr::Instance()->ResumeHome();
  YX::ViewMgr::ShowViewPage<Zel_MainMenu>();
  YX::ViewMgr::HideViewPage<Zel_IngameMenu>();
  YX::ViewMgr::HideViewPage<Zel_LoseMenu>();
  ButtonSound();
  if (auto* ad = Ads()) ad->ShowAd("ReplayBtn", "ReplayBtn", nullptr);
}
