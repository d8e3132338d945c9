// The local outside services, as one set: adverts, attribution, remote services, social, haptics, locale and
// reachability, sharing a real-time timer set, the two event files of the user data folder and the two
// presenters. Settings come from the content's Settings/sdk.json (sections "ads", "attribution", "social",
// "remote") with LocalOptions over them; the remote values from Settings/remote_config.json.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/ad_presenter.h"
#include "platform/sdk/dialog_presenter.h"
#include "platform/sdk/frame_timers.h"
#include "platform/sdk/json_lines_file.h"
#include "platform/sdk/local_ad_mediation.h"
#include "platform/sdk/local_attribution.h"
#include "platform/sdk/local_device_locale.h"
#include "platform/sdk/local_haptics.h"
#include "platform/sdk/local_reachability.h"
#include "platform/sdk/local_remote_services.h"
#include "platform/sdk/local_social.h"

namespace platform::sdk {

struct LocalOptions {
  // The user data folder: analytics.jsonl and attribution.jsonl go there. Empty: events kept in memory only.
  std::filesystem::path dataDir;
  // Holds sdk.json and remote_config.json. Empty: <content root>/Settings.
  std::filesystem::path settingsDir;
  // Merged over the "ads" section of sdk.json (the command line's advert settings).
  std::optional<nlohmann::json> adSettings;
  std::string country;                               // --country; empty: from the environment
  std::string language;                              // --lang; empty: from the environment
  std::optional<bool> online;                        // forced reachability; empty: the system's interfaces
  std::optional<DependencyStatus> dependencyStatus;  // empty: sdk.json's (available by default)
};

class LocalServices {
 public:
  explicit LocalServices(const LocalOptions& options);
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  LocalAdMediation& Ads() { return *_ads; }
  LocalAttribution& Attribution() { return *_attribution; }
  LocalRemoteServices& Remote() { return *_remote; }
  LocalSocial& Social() { return *_social; }
  LocalHaptics& Haptics() { return _haptics; }
  LocalDeviceLocale& Locale() { return *_locale; }
  LocalReachability& Network() { return _network; }

  // Merges `patch` (the "ads" section's members, any subset) over the advert settings. False, with one logged
  // error naming the member, and the settings unchanged, when it does not fit. Main thread only.
  bool SetAdSettings(const nlohmann::json& patch);
  // Forces the network on or off (the driver's {"online": bool}); nullopt asks the system again.
  void SetOnline(std::optional<bool> online) { _network.Force(online); }
  // The presenters the UI layer provides; nullptr goes back to the headless ones. Not owned: clear before the
  // presenter goes. Main thread only.
  void SetAdPresenter(AdPresenter* presenter);
  void SetDialogPresenter(DialogPresenter* presenter);
  HeadlessAdPresenter& HeadlessAds() { return _headlessAds; }
  HeadlessDialogPresenter& HeadlessDialogs() { return _headlessDialogs; }

  JsonLinesFile& AnalyticsLog() { return _analyticsLog; }
  JsonLinesFile& AttributionLog() { return _attributionLog; }
  FrameTimers& Timers() { return _timers; }
  const std::filesystem::path& SettingsDir() const { return _settingsDir; }

  // Drops every answer not yet delivered (the set is being replaced).
  void Retire();

 private:
  class AdPresenterSwitch;
  class DialogSwitch;

  std::filesystem::path _settingsDir;
  FrameTimers _timers;
  JsonLinesFile _analyticsLog;
  JsonLinesFile _attributionLog;
  LocalReachability _network;
  LocalHaptics _haptics;
  HeadlessAdPresenter _headlessAds{_timers};
  HeadlessDialogPresenter _headlessDialogs;
  std::unique_ptr<AdPresenterSwitch> _adPresenter;
  std::unique_ptr<DialogSwitch> _dialogs;
  std::unique_ptr<LocalDeviceLocale> _locale;
  std::unique_ptr<LocalAdMediation> _ads;
  std::unique_ptr<LocalAttribution> _attribution;
  std::unique_ptr<LocalRemoteServices> _remote;
  std::unique_ptr<LocalSocial> _social;
};

}  // namespace platform::sdk
