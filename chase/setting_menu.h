// The chase game's settings page: the shared settings page (music, effects, vibration) as it is.
#pragma once

#include "framework/pause_panel.h"

class Vok_SettingMenu final : public YX::PausePanel {
 public:
  template <class V>
  void Fields(V& v) {
    YX::PausePanel::Fields(v);
  }
};
