// The chase game's main page: the level reached and the coins, play, challenge, settings and skins, and the
// social login and share, each of which pays 1000 coins whenever it reports success.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

class Vok_MainMenu final : public YX::ViewPage {
 public:
  // Where reward coins fly to: the coin counter.
  platform::Ref<platform::Object> Target;
  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Text> CoinText;
  platform::Ref<platform::ui::Button> PlayBtn;
  platform::Ref<platform::ui::Button> SettingBtn;
  platform::Ref<platform::ui::Button> SkinBtn;
  platform::Ref<platform::ui::Button> ChallengeBtn;
  platform::Ref<platform::ui::Button> FacebookLogin;
  platform::Ref<platform::ui::Button> ShareToFacebook;
  platform::Ref<platform::Object> ChallengeLock;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("Target", Target);
    v("LevelText", LevelText);
    v("CoinText", CoinText);
    v("PlayBtn", PlayBtn);
    v("SettingBtn", SettingBtn);
    v("SkinBtn", SkinBtn);
    v("ChallengeBtn", ChallengeBtn);
    v("FacebookLogin", FacebookLogin);
    v("ShareToFacebook", ShareToFacebook);
    v("ChallengeLock", ChallengeLock);
  }

  static constexpr const char* kLoginRewardKey = "IsGetFacebookLoginReward";
  static constexpr const char* kShareTimeKey = "LastFacebookShareTime";
  static constexpr int kSocialReward = 1000;
  // Seconds between the burst of coins and the coins being counted.
  static constexpr float kRewardDelay = 1.5f;

  void PoolAwake() override;
  void Show() override;
  // The coins and "Level " + the level reached in the normal set.
  void RefreshUI();
  // A burst of coins to the counter; 1.5 s later 1000 coins are added and saved.
  void Get1000Coin();

  // Today as the short date the social dates are stored with ("MM/dd/yyyy").
  static std::string ShortDate();

 private:
  void OnFacebookLogin();
  void OnShareToFacebook();
  // Stores today under `dateKey` and pays the social reward.
  static void Reward(const platform::Ref<Vok_MainMenu>& self, const char* dateKey);
};
