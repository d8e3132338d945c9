// The line game's lose page: the level lost, a replay, the way back and, from the fifth time the page shows for a
// level number (losses of both games count), a skip for a rewarded advert while no skip time-out is pending. The
// failure count and the time-out are the ones both games share (YX::LevelSkip); this page sets no time-out. While
// the page is shown the banner gives way to a medium rectangle.
#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

enum class Zel_LoseReason;

class Zel_LoseMenu final : public YX::ViewPage {
 public:
  // Optional: "Level " + the level lost.
  platform::Ref<platform::ui::Text> LevelText;
  platform::Ref<platform::ui::Button> SkipBtn;
  platform::Ref<platform::ui::Button> Replay;
  platform::Ref<platform::ui::Button> BackBtn;
  // Why the level was lost, in the player's language; may be left empty.
  platform::Ref<platform::ui::Text> Reason;

  // The language table key that explains `reason` (empty for none).
  static const char* ReasonKey(Zel_LoseReason reason);

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("LevelText", LevelText);
    v("SkipBtn", SkipBtn);
    v("Replay", Replay);
    v("BackBtn", BackBtn);
    v("Reason", Reason);
  }

  void PoolAwake() override;
  // "Lose", the failure count of the level number, the skip shown or hidden, the count raised, the medium
  // rectangle in place of the banner.
  void Show() override;
  // The base hide; the banner back in place of the medium rectangle.
  void Hide() override;

  void OnSkip();
  void OnReplay();
  void OnBack();

  // The shared skip time-out, read and written through this page.
  static bool checkTimeOut();
  static std::string getLastTime();
  static void setSkipLastTime(int a);
};
