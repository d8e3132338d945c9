// The service start-up component, placed on an object of the app's first scene: on creation it keeps its object
// across scene loads and starts, in order, the attribution token table, the player profile, the advert layer,
// the remote services' dependency check and the social network service. The remote services (analytics, remote
// settings, push messaging) start when the check answers "available"; a return from the background after at
// least 45 seconds away asks for an app-open advert. A second SDK (the first scene loaded again) removes itself.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/sdk/remote_services.h"
#include "platform/sdk/signal.h"

namespace Max {

class SDK : public platform::Component {
 public:
  // True once the first SDK has started. Reset with the process.
  static bool IsSDK;
  static constexpr const char* TAG = "Dovrin ";

  bool isFirebaseInitialized = false;
  // From when a return from the background earns an app-open advert ("yyyy-MM-dd HH:mm:ss").
  std::string pause_time;

  SDK();

  // The six remote settings and their defaults. No part of the app reads them back.
  static std::map<std::string, nlohmann::json> RemoteDefaults();

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnDependencyCheck(platform::sdk::DependencyStatus status);
  void InitializeFirebase();
  void FetchDataAsync();
  void FetchComplete();
  void OnSocialInitialized();
  static bool LogTaskCompletion(const platform::sdk::TaskOutcome& outcome, const std::string& operation);

  bool _started = false;  // this one is the SDK of the run (not a duplicate)
  platform::sdk::ListenerId _tokenListener = 0;
  platform::sdk::ListenerId _messageListener = 0;
  platform::sdk::ListenerId _gameShownListener = 0;
};

}  // namespace Max
