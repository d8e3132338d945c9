// The page shown when the thief reaches an exit: replay, back to the menu and, from the fifth failure of a level
// number on, skipping the level for a rewarded advert. A skip holds the next offer back for 120 s. The failure
// count per level number ("game_end_fail_" + at least 3 digits) and the earliest next offer
// ("UILevelFailedPanelSkipDateTimeOK") are stored, and shared with the line game's lose page.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "framework/level_skip.h"
#include "framework/view_page.h"

class Vok_LoseMenu final : public YX::ViewPage {
 public:
  platform::Ref<platform::ui::Button> SkipBtn;
  platform::Ref<platform::ui::Button> Replay;
  platform::Ref<platform::ui::Button> BackBtn;
  // Why the level was lost, in the player's language; may be left empty.
  platform::Ref<platform::ui::Text> Reason;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("SkipBtn", SkipBtn);
    v("Replay", Replay);
    v("BackBtn", BackBtn);
    v("Reason", Reason);
  }

  static constexpr const char* kSkipTimeKey = YX::LevelSkip::kSkipTimeKey;
  static constexpr int kSkipTimeOutSeconds = 120;
  // The one way to lose here (language table key).
  static constexpr const char* kEscapedReason = "The thief got away through an exit.";

  void PoolAwake() override;
  // "Lose", the failure count of the level number, the skip button shown or hidden, the count raised.
  void Show() override;

  void OnSkip();
  void OnReplay();
  void OnBack();

  // "game_end_fail_" + `level` left-padded with zeros to 3 digits (longer numbers are not cut).
  static std::string FailKey(int32_t level);
  // Stores now + `a` seconds as the earliest next skip offer.
  static void setSkipLastTime(int a);
  // The stored earliest next offer, or now when none is stored.
  static std::string getLastTime();
  // Whether the earliest next offer is not later than now. A stored time that does not read as one counts as
  // passed (logged).
  static bool checkTimeOut();
};
