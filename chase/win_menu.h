// The page shown when the thief is caught. Its coin claim, multiplier and next-level buttons come with the level-end
// pages.
#pragma once

#include "framework/view_page.h"

class Vok_WinMenu final : public YX::ViewPage {
 public:
  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
  }
};
