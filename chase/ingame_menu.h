// The page shown while a chase level is played: the level number and the coins, the three props (barrier, undo,
// extra step) each paid with coins while they last and with a rewarded advert after, restart, back and settings.
// Each prop shows its price badge while the coins reach its price and its advert badge otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

class Vok_IngameMenu final : public YX::ViewPage {
 public:
  // Prices in coins: [0] barrier, [1] undo, [2] extra step.
  std::vector<int32_t> Coins{0, 0, 0};
  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Text> CoinText;
  // The first level's line of guidance; hidden unless the guidance shows it. May be left empty.
  platform::Ref<platform::ui::Text> GuideText;
  platform::Ref<platform::ui::Button> BackBtn;
  platform::Ref<platform::ui::Button> ObstacleBtn;
  platform::Ref<platform::ui::Button> ReplayBtn;
  platform::Ref<platform::ui::Button> AddStepBtn;
  platform::Ref<platform::ui::Button> SettingBtn;
  platform::Ref<platform::ui::Button> RestartBtn;
  // One advert badge per prop, in the order of Coins.
  std::vector<platform::Ref<platform::Object>> HintAd;
  // One price label per prop; its parent is the price badge.
  std::vector<platform::Ref<platform::ui::Text>> HintCoin;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("Coins", Coins);
    v("LevelText", LevelText);
    v("CoinText", CoinText);
    v("GuideText", GuideText);
    v("BackBtn", BackBtn);
    v("ObstacleBtn", ObstacleBtn);
    v("ReplayBtn", ReplayBtn);
    v("AddStepBtn", AddStepBtn);
    v("SettingBtn", SettingBtn);
    v("RestartBtn", RestartBtn);
    v("HintAd", HintAd);
    v("HintCoin", HintCoin);
  }

  enum Prop : int { kObstacle = 0, kReplay = 1, kAddStep = 2, kPropCount = 3 };
  static constexpr const char* kChooseRoadTip = "Please choose a road.";
  static constexpr const char* kWaitTurnTip = "Wait for your turn.";

  // The price labels, once; the buttons wired.
  void PoolAwake() override;
  void Show() override;
  // "Level " + the level number being played, the coins, and per prop its price or advert badge.
  void RefreshUI();

  // The buttons' actions.
  void OnObstacle();
  void OnReplay();
  void OnAddStep();
  void OnRestart();
  void OnBack();

  // Price of `prop`; a template with fewer prices than props reads 0 for the missing ones.
  int32_t Price(int prop) const;
};
