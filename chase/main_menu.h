// The chase game's main page. Its buttons (play, challenge, skins, settings, login and share rewards) come with the
// menus.
#pragma once

#include "framework/view_page.h"

class Vok_MainMenu final : public YX::ViewPage {
 public:
  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
  }
};
