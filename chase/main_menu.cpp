/*
 * Drives the start page: it shows coins and level from the manager's record, starts normal or
 * challenge play, opens the settings and skin pages, and pays coins for a social login or share.
 * Both social paths meet in Reward, which stamps the date and then lets a living page play the
 * coin effect and pay after a delay, or pays at once when the page is gone. The coins are kept in
 * Vok_Mgr's Info, and RefreshUI copies them to the label.
 */
#include "chase/main_menu.h"

#include <cstdio>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/sdk/build_settings.h"
#include "platform/store/prefs.h"
#include "chase/ingame_menu.h"
#include "chase/mgr.h"
#include "chase/setting_menu.h"
#include "chase/skin_menu.h"
#include "framework/music_util.h"
#include "framework/view_mgr.h"
#include "framework/wait_to_do_something.h"
#include "localisation/language_keyed_text.h"
#include "services/dovrin.h"

PLATFORM_REGISTER_COMPONENT(Vok_MainMenu);

namespace {

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

}  // namespace

std::string Vok_MainMenu::ShortDate() {
  const platform::DateTime now = platform::Clock::Now();
  // Month first and zero-padded: the seventh of March gives "03/07/" and then the year, ten
  // characters plus the terminator for a four-digit year.
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", now.Month(), now.Day(), now.Year());
  return text;
}

void Vok_MainMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  // Listeners owned by the page, so a click never reaches a page that is gone.
  if (auto* b = PlayBtn.Get())
    b->onClick.AddListener(this, [this] {
      ButtonSound();
      // The manager sets its mode and level index here, before the ingame page is shown, so that
      // page can already ask for the new level.
      Vok_Mgr::Instance()->StartGame();
      YX::ViewMgr::ShowViewPage<Vok_IngameMenu>();
      YX::ViewMgr::HideViewPage<Vok_MainMenu>();
    });
  if (auto* b = ChallengeBtn.Get())
    b->onClick.AddListener(this, [this] {
      ButtonSound();
      Vok_Mgr::Instance()->StartChallengeGame();
      YX::ViewMgr::ShowViewPage<Vok_IngameMenu>();
      YX::ViewMgr::HideViewPage<Vok_MainMenu>();
    });
  if (auto* b = SettingBtn.Get())
    b->onClick.AddListener(this, [] {
      ButtonSound();
      YX::ViewMgr::ShowViewPage<Vok_SettingMenu>();
    });
  if (auto* b = SkinBtn.Get())
    b->onClick.AddListener(this, [] {
      ButtonSound();
      YX::ViewMgr::ShowViewPage<Vok_SkinMenu>();
    });
  if (auto* b = FacebookLogin.Get()) b->onClick.AddListener(this, [this] { OnFacebookLogin(); });
  if (auto* b = ShareToFacebook.Get()) b->onClick.AddListener(this, [this] { OnShareToFacebook(); });
}

void Vok_MainMenu::Show() {
  YX::ViewPage::Show();
  RefreshUI();
}

void Vok_MainMenu::RefreshUI() {
  const Vok_GameInfo& info = Vok_Mgr::Instance()->Info;
  if (auto* text = CoinText.Get()) text->text = std::to_string(info.Coin);
  Tembrik::ToolUtil::LanguageKeyedText::Set(LevelText.Get(), "Level *", std::to_string(info.LevelNormalIndex));
}

void Vok_MainMenu::OnFacebookLogin() {
  ButtonSound();
  // The answer may come after the page is gone, so the callback carries a Ref that Reward can
  // test, not a bare `this`.
  platform::Ref<Vok_MainMenu> self(this);
  Max::Dovrin::instance().FacebookLogin([self](bool success) {
    // A failed login stores no date and pays nothing.
    if (!success) return;
    Reward(self, kLoginRewardKey);
  });
}

void Vok_MainMenu::OnShareToFacebook() {
  ButtonSound();
  std::string error;
  const auto settings = platform::sdk::BuildSettings::Load(&error);
  if (!settings) {
    platform::Debug::LogError("Vok_MainMenu: no store-page address to share (" + error + ")");
    return;
  }
  platform::Ref<Vok_MainMenu> self(this);
  Max::Dovrin::instance().ShareToFacebook(settings->storePageUrl, [self](bool success) {
    if (!success) return;
    Reward(self, kShareTimeKey);
  });
}

void Vok_MainMenu::Reward(const platform::Ref<Vok_MainMenu>& self, const char* dateKey) {
  // Written before the page is tested, so both routes store the date. On the page route the coins
  // follow only after kRewardDelay.
  platform::Prefs::SetString(dateKey, ShortDate());
  if (Vok_MainMenu* page = self.Get()) {
    page->Get1000Coin();
    return;
  }
  // The answer came after the page went with its scene: the reward still belongs to the player.
  Vok_GameInfo& info = Vok_Mgr::Instance()->Info;
  info.Coin += kSocialReward;
  info.Save();
}

void Vok_MainMenu::Get1000Coin() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Star3", false, false);
  Vok_Mgr* mgr = Vok_Mgr::Instance();
  const platform::Object* target = Target.Get();
  // Without a target the effect gets the origin as its end point as well as its start.
  mgr->PlayChipPs("Vok_Coin", {0, 0, 0}, target ? target->Position() : platform::Vec3{0, 0, 0}, GetObject());
  platform::Ref<Vok_MainMenu> self(this);
  // The coins are added when the wait ends, not when the effect starts. Only the refresh depends
  // on the page: if it goes away during the wait, the reward is still added and saved.
  YX::WaitToDoSomething::Instance()->WaitForTimeToDo(kRewardDelay, [self] {
    Vok_GameInfo& info = Vok_Mgr::Instance()->Info;
    info.Coin += kSocialReward;
    info.Save();
    if (Vok_MainMenu* page = self.Get()) page->RefreshUI();
  });
}
