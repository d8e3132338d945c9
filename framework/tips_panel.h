// TipsPanel: the page that hosts floating messages. It has no fade, plays no sound and gets no opacity control:
// it only parents the messages that OpenTips takes from their pool. Reached through ViewMgr::GetViewPage, so
// the layout must keep it live and active (placed in the scene) for messages to be seen.
#pragma once

#include <string>

#include "framework/view_page.h"

namespace YX {

class TipsPanel : public ViewPage {
 public:
  // Opens a message of its own for the table key `tips` under this page; messages opened close together
  // overlap at the same place.
  void OpenTips(const std::string& tips);

  void Show() override {}
  void Hide() override {}

 protected:
  void SetFadeGroup() override {}
};

}  // namespace YX
