// The component of the no-network view: while the view is shown it checks every second and hides the view as
// soon as the device is reachable again.
#pragma once

#include "platform/core/component.h"

namespace Max::UI {

class NoNetworkView : public platform::Component {
 public:
  static constexpr float kCheckSeconds = 1;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void JudgeIsConnect();
};

}  // namespace Max::UI
