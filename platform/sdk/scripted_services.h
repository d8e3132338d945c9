// Scripted outside services for tests. Every call is recorded in one CallLog as "<service>.<Operation>" with
// its arguments as JSON, so a test can assert what was sent (or that nothing was); every answer follows a
// script (queued per kind, else the default success) and is delivered through the main thread's queue like a
// real one: never inside the call, at the start of a later frame, in order. Tests can also raise any
// notification (Notify/Post...). What they lack: any behaviour beyond what a test scripts.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/answer_queue.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/device_locale.h"
#include "platform/sdk/frame_timers.h"
#include "platform/sdk/haptics.h"
#include "platform/sdk/reachability.h"
#include "platform/sdk/remote_services.h"
#include "platform/sdk/social.h"

namespace platform::sdk {

struct ScriptedCall {
  std::string name;  // "ads.LoadAd", "remote.LogEvent", ...
  nlohmann::ordered_json args;
};

class CallLog {
 public:
  void Record(std::string name, nlohmann::ordered_json args = nlohmann::ordered_json::object());
  const std::vector<ScriptedCall>& All() const { return _calls; }
  // The arguments of every call named `name`, in call order.
  std::vector<nlohmann::ordered_json> Of(std::string_view name) const;
  int Count(std::string_view name) const;
  // Calls to any operation of `service` ("remote", "attribution", ...).
  int CountService(std::string_view service) const;
  void Clear() { _calls.clear(); }

 private:
  std::vector<ScriptedCall> _calls;
};

// [SECTION] adverts

struct AdLoadScript {
  bool fill = true;
  int errorCode = AdErrorCode::kUnspecified;
  double delaySeconds = 0;  // 0: answered at the start of the next frame
};

struct AdShowScript {
  bool displayFails = false;
  int errorCode = AdErrorCode::kUnspecified;
  bool reward = true;  // rewarded: the reward is earned before the close
  bool click = false;
  bool hold = false;  // stays on screen until CloseShowing
  double revenue = 0.01;
};

class ScriptedAdMediation final : public AdMediation {
 public:
  ScriptedAdMediation(CallLog& calls, FrameTimers& timers) : _calls(calls), _timers(timers) {}

  void SetSdkKey(std::string key) override;
  void SetUserId(std::string userId) override;
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }
  void LoadAd(AdFormat format, const std::string& adUnitId) override;
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
  void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
  void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) override;
  void SetAdViewExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
  void SetAdViewBackgroundColor(const std::string& adUnitId, Rgba colour) override;
  void LoadAdView(const std::string& adUnitId) override;
  void ShowAdView(const std::string& adUnitId) override;
  void HideAdView(const std::string& adUnitId) override;
  void StartAdViewAutoRefresh(const std::string& adUnitId) override;
  void StopAdViewAutoRefresh(const std::string& adUnitId) override;
  void DestroyAdView(const std::string& adUnitId) override;

  // [SECTION] scripting
  // Initialize answers SdkInitialized at the next frame unless this is set false first.
  bool answerInitialize = true;
  void ScriptLoad(AdFormat format, AdLoadScript script) { _loadScripts[static_cast<int>(format)].push_back(script); }
  void NextLoadFails(AdFormat format, int errorCode = AdErrorCode::kUnspecified) {
    ScriptLoad(format, {false, errorCode});
  }
  void ScriptShow(AdFormat format, AdShowScript script) { _showScripts[static_cast<int>(format)].push_back(script); }
  // Closes the held advert on screen (Rewarded first if `rewarded`); false when none is held.
  bool CloseShowing(bool rewarded);
  // Raises a notification of `format` at the start of the next frame.
  void Notify(AdFormat format, std::function<void(AdEvents&)> emit);
  bool IsViewVisible(const std::string& adUnitId) const;
  const std::string& UserId() const { return _userId; }
  void Retire() { _answers.Retire(); }

 private:
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool ready = false;
    bool loading = false;
    bool view = false;
    bool visible = false;
  };
  void Load(AdFormat format, const std::string& adUnitId);
  void Emit(std::function<void()> fn, double delaySeconds = 0);

  CallLog& _calls;
  FrameTimers& _timers;
  AnswerQueue _answers;
  std::string _userId;
  bool _initialized = false;
  std::map<std::string, Unit> _units;
  std::deque<AdLoadScript> _loadScripts[kAdFormatCount];
  std::deque<AdShowScript> _showScripts[kAdFormatCount];
  std::optional<AdInfo> _held;
};

// [SECTION] attribution

class ScriptedAttribution final : public Attribution {
 public:
  explicit ScriptedAttribution(CallLog& calls) : _calls(calls) {}
  void AddGlobalCallbackParameter(const std::string& key, const std::string& value) override;
  void Start(const AttributionConfig& config) override;
  bool IsStarted() const override { return _started; }
  void TrackEvent(const AttributionEvent& event) override;
  void TrackAdRevenue(const AdRevenueRecord& record) override;
  std::optional<AttributionInfo> CurrentAttribution() const override { return current; }

  std::optional<AttributionInfo> current;
  // Sets `current` and raises AttributionChanged at the start of the next frame.
  void PostAttributionChanged(AttributionInfo info);
  void Retire() { _answers.Retire(); }

 private:
  CallLog& _calls;
  AnswerQueue _answers;
  bool _started = false;
};

// [SECTION] remote services

struct FetchScript {
  FetchInfo info{FetchStatus::Success, FetchFailureReason::None, {}, {}};
  std::map<std::string, nlohmann::json> values;  // with Success: the fetched values
};

class ScriptedRemoteServices final : public RemoteServices {
 public:
  explicit ScriptedRemoteServices(CallLog& calls) : _calls(calls) {}

  void CheckDependencies(std::function<void(DependencyStatus)> answer) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& userId) override;
  void SetSessionTimeout(double seconds) override;
  void LogEvent(std::string_view name, const StringPairs& parameters) override;
  void SetDefaults(const std::map<std::string, nlohmann::json>& defaults, std::function<void()> stored) override;
  void Fetch(double cacheExpirationSeconds, std::function<void()> done) override;
  FetchInfo GetFetchInfo() const override { return _info; }
  void Activate(std::function<void(bool changed)> done) override;
  RemoteValue GetValue(const std::string& key) const override;
  void GetPushToken(std::function<void(const TaskOutcome&, const std::string& token)> answer) override;
  void RequestPushPermission(std::function<void(const TaskOutcome&)> answer) override;

  // [SECTION] scripting
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  bool answerDependencyCheck = true;  // false: the check never answers
  void ScriptFetch(FetchScript script) { _fetchScripts.push_back(std::move(script)); }
  TaskOutcome tokenOutcome;
  std::string pushToken = "scripted-push-token";
  TaskOutcome permissionOutcome;
  // Raise TokenReceived / MessageReceived at the start of the next frame.
  void PostToken(std::string token);
  void PostMessage(PushMessage message);
  // The analytics events logged, in order: {"name", "params"}.
  std::vector<nlohmann::ordered_json> Events() const { return _calls.Of("remote.LogEvent"); }
  void Retire() { _answers.Retire(); }

 private:
  CallLog& _calls;
  AnswerQueue _answers;
  std::deque<FetchScript> _fetchScripts;
  std::map<std::string, nlohmann::json> _defaults, _fetched, _active;
  bool _fetchedPending = false;
  FetchInfo _info;
};

// [SECTION] social, haptics, locale, reachability

class ScriptedSocial final : public Social {
 public:
  explicit ScriptedSocial(CallLog& calls) : _calls(calls) {}
  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override { return _initialized; }
  void ActivateApp() override { _calls.Record("social.ActivateApp"); }
  bool IsLoggedIn() const override { return loggedIn; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> answer) override;
  void RetrieveLoginStatus(std::function<void(const SocialLoginStatus&)> answer) override;
  void LogOut() override;
  void ShareLink(const ShareContent& content, std::function<void(const ShareResult&)> answer) override;

  bool initializeSucceeds = true;
  bool loggedIn = false;
  // Answers of later requests, in order; without one: login succeeds as "scripted-user", the status reports
  // the current login, a share succeeds without a post id.
  void ScriptLogin(SocialLoginResult result) { _logins.push_back(std::move(result)); }
  void ScriptLoginStatus(SocialLoginStatus status) { _statuses.push_back(std::move(status)); }
  void ScriptShare(ShareResult result) { _shares.push_back(std::move(result)); }
  void PostGameShown(bool shown);
  void Retire() { _answers.Retire(); }

 private:
  CallLog& _calls;
  AnswerQueue _answers;
  bool _initialized = false;
  std::deque<SocialLoginResult> _logins;
  std::deque<SocialLoginStatus> _statuses;
  std::deque<ShareResult> _shares;
};

class ScriptedHaptics final : public Haptics {
 public:
  explicit ScriptedHaptics(CallLog& calls) : _calls(calls) {}
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return _enabled; }
  void PlayPreset(HapticPreset preset) override;
  void PlayEmphasis(float amplitude, float frequency) override;
  void PlayConstant(float amplitude, float frequency, float seconds) override;

 private:
  CallLog& _calls;
  bool _enabled = true;
};

class ScriptedDeviceLocale final : public DeviceLocale {
 public:
  std::string CountryCode() const override { return country; }
  std::string LanguageCode() const override { return language; }
  std::string country = "US";
  std::string language = "en";
};

class ScriptedReachability final : public Reachability {
 public:
  NetworkReachability Current() const override { return state; }
  NetworkReachability state = NetworkReachability::ViaLocalAreaNetwork;
};

// Everything a test scripts, behind Services once Services::UseScripted() installed it.
class ScriptedServices {
 public:
  ScriptedServices() = default;
  ScriptedServices(const ScriptedServices&) = delete;
  ScriptedServices& operator=(const ScriptedServices&) = delete;
  ~ScriptedServices();
  void Retire();

  CallLog calls;
  FrameTimers timers;
  ScriptedAdMediation ads{calls, timers};
  ScriptedAttribution attribution{calls};
  ScriptedRemoteServices remote{calls};
  ScriptedSocial social{calls};
  ScriptedHaptics haptics{calls};
  ScriptedDeviceLocale locale;
  ScriptedReachability network;
};

}  // namespace platform::sdk
