// The registry of the outside services: the one place the service layer reaches them from. A run chooses the
// local set (the app) or the scripted one (tests); until one is chosen, the first use installs the local set
// without a data folder. A new process (ProcessState::Reset) forgets the choice. Main thread only.
#pragma once

#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/device_locale.h"
#include "platform/sdk/haptics.h"
#include "platform/sdk/local_services.h"
#include "platform/sdk/reachability.h"
#include "platform/sdk/remote_services.h"
#include "platform/sdk/scripted_services.h"
#include "platform/sdk/social.h"

namespace platform::sdk {

class Services {
 public:
  static AdMediation& Ads();
  static ::platform::sdk::Attribution& Attribution();
  static RemoteServices& Remote();
  static ::platform::sdk::Social& Social();
  static ::platform::sdk::Haptics& Haptics();
  static DeviceLocale& Locale();
  static Reachability& Network();

  // Installs a fresh local set; the one before is retired (its pending answers are dropped).
  static LocalServices& UseLocal(const LocalOptions& options = {});
  // Installs a fresh scripted set; the one before is retired.
  static ScriptedServices& UseScripted();
  // The set in use, or nullptr when the other kind is.
  static LocalServices* Local();
  static ScriptedServices* Scripted();
};

}  // namespace platform::sdk
