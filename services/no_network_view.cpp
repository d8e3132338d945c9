/*
 * Binds a repeating reachability check to the time the view is enabled: OnEnable starts it without
 * delay, and OnDisable cancels it by the same name.
 */
#include "services/no_network_view.h"

#include "platform/core/object.h"
#include "platform/core/schema.h"
#include "platform/sdk/services.h"

namespace Max::UI {

PLATFORM_REGISTER_COMPONENT(NoNetworkView);

void NoNetworkView::OnEnable() {
  InvokeRepeating(
      "JudgeIsConnect", [this] { JudgeIsConnect(); }, 0, kCheckSeconds);
}

void NoNetworkView::OnDisable() {
  CancelInvoke("JudgeIsConnect");
}

void NoNetworkView::JudgeIsConnect() {
  if (platform::sdk::Services::Network().IsReachable()) GetObject()->SetActive(false);
}

}  // namespace Max::UI
