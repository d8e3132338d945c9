// The page shown when the thief reaches an exit. Its retry and skip offers come with the level-end pages.
#pragma once

#include "framework/view_page.h"

class Vok_LoseMenu final : public YX::ViewPage {
 public:
  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
  }
};
