/*
 * Stands in for the outside services under the control of a script: calls made through the service
 * interfaces are written to a call log under dotted names such as "ads.LoadAd", and answers come
 * from queued scripts or public fields. A script entry is taken when the call is made, while its
 * effect and callback follow later through the answer queue, or through a timer for a delayed
 * advert load. When a script queue is empty, a default answer is used. Retiring a service drops
 * what it has not yet delivered.
 */
#include "platform/sdk/scripted_services.h"

#include <utility>

namespace platform::sdk {
namespace {
using OJson = nlohmann::ordered_json;

// Ordered JSON keeps the parameters in the order the caller gave them, so a recorded event can be
// compared as a whole. If a key repeats, the last value wins in the first one's place.
OJson PairsJson(const StringPairs& pairs) {
  OJson o = OJson::object();
  for (const auto& [k, v] : pairs) o[k] = v;
  return o;
}

// Takes the oldest scripted entry, so entries are used once and in the order they were queued.
// `fallback` answers every call after they run out.
template <class T>
T Next(std::deque<T>& script, T fallback) {
  if (script.empty()) return fallback;
  T t = std::move(script.front());
  script.pop_front();
  return t;
}

const char* OutcomeName(TaskOutcome::State s) {
  switch (s) {
    case TaskOutcome::State::Completed:
      return "completed";
    case TaskOutcome::State::Cancelled:
      return "cancelled";
    case TaskOutcome::State::Faulted:
      return "faulted";
  }
  // Reached only by a value outside the enum; the switch has no default.
  return "unknown";
}
}  // namespace

// [SECTION] call log

void CallLog::Record(std::string name, OJson args) {
  _calls.push_back({std::move(name), std::move(args)});
}

// Returns copies of the arguments, oldest call first, so the result stays valid while more calls
// are recorded.
std::vector<OJson> CallLog::Of(std::string_view name) const {
  std::vector<OJson> out;
  for (const auto& c : _calls)
    if (c.name == name) out.push_back(c.args);
  return out;
}

int CallLog::Count(std::string_view name) const {
  int n = 0;
  for (const auto& c : _calls) n += c.name == name;
  return n;
}

int CallLog::CountService(std::string_view service) const {
  int n = 0;
  // The dot must follow the service name directly: "ads" counts "ads.LoadAd" but not
  // "adsx.LoadAd". The size test comes first because it keeps the index of the dot inside the
  // string.
  for (const auto& c : _calls)
    n += c.name.size() > service.size() && c.name.compare(0, service.size(), service) == 0 &&
         c.name[service.size()] == '.';
  return n;
}

// [SECTION] adverts

void ScriptedAdMediation::Emit(std::function<void()> fn, double delaySeconds) {
  // Without a delay the answer still goes through the queue, so events are not raised inside the
  // call that caused them.
  if (delaySeconds <= 0) {
    _answers.Post(std::move(fn));
    return;
  }
  // The timers are shared and do not belong to this service, so a delayed callback may come due
  // after Retire. The token lets it notice that and do nothing, which matters because the
  // callbacks use `this`.
  auto token = _answers.Token();
  _timers.After(delaySeconds, [token, fn = std::move(fn)] {
    if (auto t = token.lock(); t && *t) fn();
  });
}

void ScriptedAdMediation::SetSdkKey(std::string key) {
  // The key is a build setting: the log keeps only whether one was given.
  _calls.Record("ads.SetSdkKey", {{"empty", key.empty()}});
}

void ScriptedAdMediation::SetUserId(std::string userId) {
  _calls.Record("ads.SetUserId", {{"user_id", userId}});
  _userId = std::move(userId);
}

void ScriptedAdMediation::Initialize() {
  _calls.Record("ads.Initialize");
  // With `answerInitialize` off the call is recorded and nothing follows, which plays a provider
  // that does not respond.
  if (!answerInitialize || _initialized) return;
  _answers.Post([this] {
    // Two Initialize calls before the first answer both get past the check above and post. This
    // second check makes SdkInitialized fire once.
    if (_initialized) return;
    _initialized = true;
    SdkInitialized.Emit();
  });
}

void ScriptedAdMediation::Load(AdFormat format, const std::string& adUnitId) {
  Unit& unit = _units[adUnitId];
  unit.format = format;
  unit.loading = true;
  // The script is picked at the call, from the queue of this format. Loads therefore use scripts
  // in call order, even when different delays make their answers arrive in another order.
  const AdLoadScript script = Next(_loadScripts[static_cast<int>(format)], AdLoadScript{});
  Emit(
      [this, format, adUnitId, script] {
        Unit& u = _units[adUnitId];
        u.loading = false;
        if (script.fill) {
          u.ready = true;
          Events(format).Loaded.Emit(AdInfo{format, adUnitId, "Scripted", "", 0, "exact"});
        } else {
          // A failed load leaves `ready` alone, so an advert already loaded for this unit can
          // still be shown.
          Events(format).LoadFailed.Emit(adUnitId, AdError{script.errorCode, "scripted failure"});
        }
      },
      script.delaySeconds);
}

void ScriptedAdMediation::LoadAd(AdFormat format, const std::string& adUnitId) {
  _calls.Record("ads.LoadAd", {{"format", AdFormatName(format)}, {"ad_unit", adUnitId}});
  Load(format, adUnitId);
}

bool ScriptedAdMediation::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  // Loading a view also sets `ready`, but a view is not shown through ShowAd, so it is excluded
  // here. The format must match too: a unit loaded as one format is not ready as another.
  return it != _units.end() && it->second.format == format && it->second.ready && !it->second.view;
}

void ScriptedAdMediation::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  _calls.Record("ads.ShowAd", {{"format", AdFormatName(format)}, {"ad_unit", adUnitId}, {"placement", placement}});
  // A show script is used up even when the advert turns out not to be ready, so a test that queues
  // several must count the failed shows as well.
  const AdShowScript script = Next(_showScripts[static_cast<int>(format)], AdShowScript{});
  AdInfo info{format, adUnitId, "Scripted", placement, 0, "exact"};
  if (!IsAdReady(format, adUnitId) || script.displayFails) {
    // A missing advert takes precedence over a scripted failure: the script's own code is reported
    // only if the advert was ready. In that case it stays ready and can be shown again.
    const int code = IsAdReady(format, adUnitId) ? script.errorCode : AdErrorCode::kNotReady;
    Emit([this, info, code] { Events(info.format).DisplayFailed.Emit(info, AdError{code, "scripted"}); });
    return;
  }
  // Cleared at once rather than with the events, so a second ShowAd before they are delivered
  // fails as not ready.
  _units[adUnitId].ready = false;
  // Only RevenuePaid carries the scripted revenue; the other events of this show report 0.
  AdInfo paid = info;
  paid.revenue = script.revenue;
  Emit([this, info, paid, click = script.click] {
    Events(info.format).Displayed.Emit(info);
    Events(info.format).RevenuePaid.Emit(paid);
    if (click) Events(info.format).Clicked.Emit(info);
  });
  // A held show stops after the display events, as if the advert were still on screen, and
  // CloseShowing sends the rest. The script's `reward` is not used then; the argument of
  // CloseShowing decides. There is one slot, so a newer held show takes the place of an older one.
  if (script.hold) {
    _held = info;
    return;
  }
  // The reward comes before Hidden, so a listener that settles the result on Hidden already knows
  // it. Other formats give no reward, whatever the script says.
  Emit([this, info, reward = script.reward] {
    if (reward && info.format == AdFormat::Rewarded) Events(info.format).Rewarded.Emit(info, AdReward{"reward", 1});
    Events(info.format).Hidden.Emit(info);
  });
}

bool ScriptedAdMediation::CloseShowing(bool rewarded) {
  if (!_held) return false;
  AdInfo info = *_held;
  // Emptied before the events go out, so a repeated close returns false and sends nothing twice.
  _held.reset();
  Emit([this, info, rewarded] {
    if (rewarded && info.format == AdFormat::Rewarded) Events(info.format).Rewarded.Emit(info, AdReward{"reward", 1});
    Events(info.format).Hidden.Emit(info);
  });
  return true;
}

// Raises any event of a format on demand, for cases the scripts do not cover. It is not recorded
// and changes no unit's state.
void ScriptedAdMediation::Notify(AdFormat format, std::function<void(AdEvents&)> emit) {
  Emit([this, format, emit = std::move(emit)] { emit(Events(format)); });
}

void ScriptedAdMediation::CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
  _calls.Record("ads.CreateAdView",
                {{"format", AdFormatName(format)}, {"ad_unit", adUnitId}, {"position", static_cast<int>(position)}});
  // Marks the unit as a view before loading. LoadAdView and ShowAdView ignore units without this
  // mark, though their calls are still recorded.
  _units[adUnitId].view = true;
  Load(format, adUnitId);
}

void ScriptedAdMediation::SetAdViewExtraParameter(const std::string& adUnitId, const std::string& key,
                                                  const std::string& value) {
  _calls.Record("ads.SetAdViewExtraParameter", {{"ad_unit", adUnitId}, {"key", key}, {"value", value}});
}

void ScriptedAdMediation::SetAdViewBackgroundColor(const std::string& adUnitId, Rgba c) {
  _calls.Record("ads.SetAdViewBackgroundColor", {{"ad_unit", adUnitId}, {"rgba", {c.r, c.g, c.b, c.a}}});
}

void ScriptedAdMediation::LoadAdView(const std::string& adUnitId) {
  _calls.Record("ads.LoadAdView", {{"ad_unit", adUnitId}});
  if (auto it = _units.find(adUnitId); it != _units.end() && it->second.view) Load(it->second.format, adUnitId);
}

void ScriptedAdMediation::ShowAdView(const std::string& adUnitId) {
  _calls.Record("ads.ShowAdView", {{"ad_unit", adUnitId}});
  if (auto it = _units.find(adUnitId); it != _units.end() && it->second.view) it->second.visible = true;
}

void ScriptedAdMediation::HideAdView(const std::string& adUnitId) {
  _calls.Record("ads.HideAdView", {{"ad_unit", adUnitId}});
  if (auto it = _units.find(adUnitId); it != _units.end()) it->second.visible = false;
}

void ScriptedAdMediation::StartAdViewAutoRefresh(const std::string& adUnitId) {
  _calls.Record("ads.StartAdViewAutoRefresh", {{"ad_unit", adUnitId}});
}

void ScriptedAdMediation::StopAdViewAutoRefresh(const std::string& adUnitId) {
  _calls.Record("ads.StopAdViewAutoRefresh", {{"ad_unit", adUnitId}});
}

void ScriptedAdMediation::DestroyAdView(const std::string& adUnitId) {
  _calls.Record("ads.DestroyAdView", {{"ad_unit", adUnitId}});
  // Forgets the unit entirely, so it is no longer visible and later calls on the view only reach
  // the log until it is created again.
  _units.erase(adUnitId);
}

bool ScriptedAdMediation::IsViewVisible(const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it != _units.end() && it->second.visible;
}

// [SECTION] attribution

void ScriptedAttribution::AddGlobalCallbackParameter(const std::string& key, const std::string& value) {
  _calls.Record("attribution.AddGlobalCallbackParameter", {{"key", key}, {"value", value}});
}

void ScriptedAttribution::Start(const AttributionConfig& config) {
  // The app token is a build setting: only whether one was given is kept.
  _calls.Record("attribution.Start",
                {{"has_app_token", !config.appToken.empty()},
                 {"environment", config.environment == AttributionEnvironment::Production ? "production" : "sandbox"},
                 {"log_level", static_cast<int>(config.logLevel)}});
  _started = true;
}

void ScriptedAttribution::TrackEvent(const AttributionEvent& event) {
  OJson args = {{"token", event.token}, {"callback_params", PairsJson(event.callbackParameters)}};
  // Both keys are left out when the event has no revenue, so the log tells "no revenue" from a
  // revenue of 0.
  if (event.revenue) {
    args["revenue"] = *event.revenue;
    args["currency"] = event.currency;
  }
  _calls.Record("attribution.TrackEvent", std::move(args));
}

void ScriptedAttribution::TrackAdRevenue(const AdRevenueRecord& r) {
  _calls.Record("attribution.TrackAdRevenue", {{"source", r.source},
                                               {"revenue", r.revenue},
                                               {"currency", r.currency},
                                               {"network", r.network},
                                               {"ad_unit", r.adUnit},
                                               {"placement", r.placement}});
}

void ScriptedAttribution::PostAttributionChanged(AttributionInfo info) {
  _answers.Post([this, info = std::move(info)] {
    // Stored before the signal, so a listener that reads `current` sees the same information it
    // was just given.
    current = info;
    AttributionChanged.Emit(info);
  });
}

// [SECTION] remote services

void ScriptedRemoteServices::CheckDependencies(std::function<void(DependencyStatus)> answer) {
  _calls.Record("remote.CheckDependencies");
  // As with adverts, switching the answer off leaves the caller waiting; only the log shows that
  // it asked.
  if (!answerDependencyCheck || !answer) return;
  // The status is copied at the call, so changing `dependencyStatus` afterwards affects the next
  // check and not this one.
  _answers.Post([answer = std::move(answer), status = dependencyStatus] { answer(status); });
}

void ScriptedRemoteServices::SetAnalyticsCollectionEnabled(bool enabled) {
  _calls.Record("remote.SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void ScriptedRemoteServices::SetUserProperty(const std::string& name, const std::string& value) {
  _calls.Record("remote.SetUserProperty", {{"name", name}, {"value", value}});
}

void ScriptedRemoteServices::SetUserId(const std::string& userId) {
  _calls.Record("remote.SetUserId", {{"user_id", userId}});
}

void ScriptedRemoteServices::SetSessionTimeout(double seconds) {
  _calls.Record("remote.SetSessionTimeout", {{"seconds", seconds}});
}

void ScriptedRemoteServices::LogEvent(std::string_view name, const StringPairs& parameters) {
  _calls.Record("remote.LogEvent", {{"name", name}, {"params", PairsJson(parameters)}});
}

void ScriptedRemoteServices::SetDefaults(const std::map<std::string, nlohmann::json>& defaults,
                                         std::function<void()> stored) {
  OJson args = OJson::object();
  for (const auto& [k, v] : defaults) args[k] = v;
  _calls.Record("remote.SetDefaults", std::move(args));
  // The defaults are replaced as a whole and at once: GetValue sees them before `stored` runs, and
  // keys missing from the new map are gone.
  _defaults = defaults;
  _answers.Post([stored = std::move(stored)] {
    if (stored) stored();
  });
}

// The expiry time is only recorded; there is no cache, and each call uses up one fetch script.
void ScriptedRemoteServices::Fetch(double cacheExpirationSeconds, std::function<void()> done) {
  _calls.Record("remote.Fetch", {{"cache_expiration_seconds", cacheExpirationSeconds}});
  FetchScript script = Next(_fetchScripts, FetchScript{});
  _answers.Post([this, script = std::move(script), done = std::move(done)] {
    _info = script.info;
    // Any other status updates the fetch information but keeps the values of an earlier successful
    // fetch, which can still be activated. A success replaces those values whole and does not
    // merge them.
    if (_info.lastFetchStatus == FetchStatus::Success) {
      _fetched = script.values;
      _fetchedPending = true;
    }
    if (done) done();
  });
}

void ScriptedRemoteServices::Activate(std::function<void(bool changed)> done) {
  _calls.Record("remote.Activate");
  _answers.Post([this, done = std::move(done)] {
    bool changed = false;
    // Checked when the answer runs, not at the call. If {a: 1} was fetched over an empty active
    // set, the first Activate reports true; a second reports false because nothing is pending.
    // Fetching {a: 1} again and activating it also reports false, since the values are equal.
    if (_fetchedPending) {
      changed = _active != _fetched;
      _active = _fetched;
      _fetchedPending = false;
    }
    if (done) done(changed);
  });
}

RemoteValue ScriptedRemoteServices::GetValue(const std::string& key) const {
  // Fetched values that are not yet activated are not consulted. An activated key hides the
  // default of the same name even if its value is null.
  if (auto it = _active.find(key); it != _active.end()) return {it->second, RemoteValueSource::Remote};
  if (auto it = _defaults.find(key); it != _defaults.end()) return {it->second, RemoteValueSource::Default};
  return {};
}

void ScriptedRemoteServices::GetPushToken(std::function<void(const TaskOutcome&, const std::string& token)> answer) {
  _calls.Record("remote.GetPushToken");
  // Outcome and token are both fixed at the call. A scripted token is withheld unless the outcome
  // is Completed, so a test can leave `pushToken` set while it plays a failure.
  _answers.Post([answer = std::move(answer), outcome = tokenOutcome, token = pushToken] {
    if (answer) answer(outcome, outcome.state == TaskOutcome::State::Completed ? token : std::string());
  });
}

void ScriptedRemoteServices::RequestPushPermission(std::function<void(const TaskOutcome&)> answer) {
  _calls.Record("remote.RequestPushPermission", {{"scripted", OutcomeName(permissionOutcome.state)}});
  _answers.Post([answer = std::move(answer), outcome = permissionOutcome] {
    if (answer) answer(outcome);
  });
}

// Plays a token that arrives unasked, as after a renewal: it reaches TokenReceived listeners only,
// and is neither logged nor stored in `pushToken`.
void ScriptedRemoteServices::PostToken(std::string token) {
  _answers.Post([this, token = std::move(token)] { TokenReceived.Emit(token); });
}

void ScriptedRemoteServices::PostMessage(PushMessage message) {
  _answers.Post([this, message = std::move(message)] { MessageReceived.Emit(message); });
}

// [SECTION] social

void ScriptedSocial::Initialize(std::function<void()> done) {
  _calls.Record("social.Initialize");
  _answers.Post([this, done = std::move(done)] {
    // `done` runs whether or not initialisation succeeded, so the caller has to look at the
    // service's state. The field is read on delivery, which lets a test change it after the call.
    _initialized = initializeSucceeds;
    if (done) done();
  });
}

void ScriptedSocial::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                              std::function<void(const SocialLoginResult&)> answer) {
  _calls.Record("social.LogInWithReadPermissions", {{"permissions", permissions}});
  // The default answer is a success that grants exactly what was asked. A test queues a login
  // script only for a refusal, an error or a partial grant.
  SocialLoginResult fallback;
  fallback.status = SocialLoginResult::Status::Success;
  fallback.userId = "scripted-user";
  fallback.accessToken = "scripted-token";
  fallback.grantedPermissions = permissions;
  _answers.Post([this, result = Next(_logins, fallback), answer = std::move(answer)] {
    // The flag changes when the result is delivered, not at the call. A login that does not
    // succeed leaves an earlier one in force.
    if (result.status == SocialLoginResult::Status::Success) loggedIn = true;
    if (answer) answer(result);
  });
}

void ScriptedSocial::RetrieveLoginStatus(std::function<void(const SocialLoginStatus&)> answer) {
  _calls.Record("social.RetrieveLoginStatus");
  // Describes the state at the call; a login or logout before delivery does not alter it. A queued
  // status is returned as it stands and does not change `loggedIn`.
  const SocialLoginStatus current{!loggedIn, "", loggedIn ? "scripted-user" : ""};
  _answers.Post([status = Next(_statuses, current), answer = std::move(answer)] {
    if (answer) answer(status);
  });
}

void ScriptedSocial::LogOut() {
  _calls.Record("social.LogOut");
  loggedIn = false;
}

void ScriptedSocial::ShareLink(const ShareContent& content, std::function<void(const ShareResult&)> answer) {
  _calls.Record("social.ShareLink", {{"url", content.contentUrl},
                                     {"title", content.title},
                                     {"description", content.description},
                                     {"picture", content.pictureUrl}});
  _answers.Post([result = Next(_shares, ShareResult{}), answer = std::move(answer)] {
    if (answer) answer(result);
  });
}

void ScriptedSocial::PostGameShown(bool shown) {
  _answers.Post([this, shown] { GameShown.Emit(shown); });
}

// [SECTION] haptics

void ScriptedHaptics::SetEnabled(bool enabled) {
  _calls.Record("haptics.SetEnabled", {{"enabled", enabled}});
  _enabled = enabled;
}

void ScriptedHaptics::PlayPreset(HapticPreset preset) {
  // Haptic calls are recorded even when disabled, with the flag beside them, so a test can check
  // both that the game asked and whether it would have been felt.
  _calls.Record("haptics.PlayPreset", {{"preset", HapticPresetName(preset)}, {"enabled", _enabled}});
}

void ScriptedHaptics::PlayEmphasis(float amplitude, float frequency) {
  _calls.Record("haptics.PlayEmphasis", {{"amplitude", amplitude}, {"frequency", frequency}, {"enabled", _enabled}});
}

void ScriptedHaptics::PlayConstant(float amplitude, float frequency, float seconds) {
  _calls.Record("haptics.PlayConstant",
                {{"amplitude", amplitude}, {"frequency", frequency}, {"seconds", seconds}, {"enabled", _enabled}});
}

// [SECTION] the set

ScriptedServices::~ScriptedServices() {
  // Run while all members still exist: undelivered answers and timers refer to the services and
  // must be dropped before those are destroyed.
  Retire();
}

void ScriptedServices::Retire() {
  ads.Retire();
  attribution.Retire();
  remote.Retire();
  social.Retire();
  // The timers are shared by the set, so they are cleared once here, after the services have been
  // retired.
  timers.Clear();
}

}  // namespace platform::sdk
