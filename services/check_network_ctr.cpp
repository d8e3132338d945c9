#include "services/check_network_ctr.h"

#include "platform/core/schema.h"
#include "platform/sdk/services.h"
#include "services/play_man.h"

namespace Max::UI {

PLATFORM_REGISTER_COMPONENT(CheckNetworkCtr);

void CheckNetworkCtr::OpenJudgeIsNetworkOutage() {
  // Invoke names are not unique keys: enabling again adds a second repeat of the same check, as intended.
  InvokeRepeating(
      "JudgeIsNetworkOutage", [this] { JudgeIsNetworkOutage(); }, 0, kCheckSeconds);
}

void CheckNetworkCtr::JudgeIsNetworkOutage() {
  if (PlayMan::Instance().IsRemoveAd()) return;
  platform::Object* view = NotNetworkView.Get();
  if (!view) return;
  view->SetActive(!platform::sdk::Services::Network().IsReachable());
}

}  // namespace Max::UI
