// The line game's settings page: the shared settings page (music, effects, vibration) as it is, plus a button
// that closes it.
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "framework/pause_panel.h"

class Zel_SettingMenu final : public YX::PausePanel {
 public:
  // Optional: hides the page.
  platform::Ref<platform::ui::Button> CloseBtn;

  template <class V>
  void Fields(V& v) {
    YX::PausePanel::Fields(v);
    v("CloseBtn", CloseBtn);
  }

  void PoolAwake() override;
};
