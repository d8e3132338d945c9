// Covers the game with the no-network view while the device is offline, checking now and every 10 seconds from
// when it is enabled. Players with advert removal are never covered. The view hides itself (NoNetworkView).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Max::UI {

class CheckNetworkCtr : public platform::Component {
 public:
  platform::Ref<platform::Object> NotNetworkView;  // set in the scene

  template <class V>
  void Fields(V& v) {
    v("NotNetworkView", NotNetworkView);
  }

  static constexpr float kCheckSeconds = 10;

  // Checks now and then every 10 seconds. Each call adds a repeat; the check is idempotent.
  void OpenJudgeIsNetworkOutage();

  void OnEnable() override { OpenJudgeIsNetworkOutage(); }

 private:
  void JudgeIsNetworkOutage();
};

}  // namespace Max::UI
