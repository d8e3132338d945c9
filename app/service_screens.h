// The screens of the local outside services: a full-window advert card with a close button (a rewarded one earns
// its reward when its countdown has run), banner and MREC strips, and the confirm dialog of social login and
// share. Built from UI components in code, on a canvas above every page, kept across scene loads.
#pragma once

#include <string>

#include "platform/sdk/ad_presenter.h"
#include "platform/sdk/dialog_presenter.h"

namespace app {

class AdCards : public platform::sdk::AdPresenter {
 public:
  void Present(const platform::sdk::AdPresentation& advert, platform::sdk::AdPresentationCallbacks callbacks) override;
  void ShowView(platform::sdk::AdFormat format, platform::sdk::AdViewPosition position) override;
  void HideView(platform::sdk::AdFormat format) override;
};

class ConfirmDialogs : public platform::sdk::DialogPresenter {
 public:
  void Confirm(const platform::sdk::DialogRequest& request, std::function<void(bool accepted)> answer) override;
};

// A notice with one button that closes it ("StoreNotice/Card/OK"), above every page and kept across scenes.
void ShowNoticeDialog(const std::string& title, const std::string& message, const std::string& okLabel);
// True while the last notice shown is open.
bool NoticeDialogOpen();

}  // namespace app
