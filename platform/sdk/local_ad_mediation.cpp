/*
 * Simulates an advert network on the local machine, with timers for loading, a random draw for
 * fill and configured prices for revenue. Settings come as JSON and are checked whole before they
 * replace the current ones. Each ad unit id has one Unit, which Claim ties to a format; StartLoad
 * sets its timer, FinishLoad decides the outcome, and ShowAd then uses up the loaded advert, while
 * a banner or MREC view earns when visible and may refresh itself. FinishLoad emits its result
 * directly; answers to calls and to presenter callbacks go through _answers. Loads are refused
 * until the timer set by Initialize has run.
 */
#include "platform/sdk/local_ad_mediation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/core/debug.h"
#include "platform/core/random.h"

namespace platform::sdk {
namespace {
using nlohmann::json;

std::string Label(AdFormat f) {
  return std::string(AdFormatName(f));
}
// A short log line composed on the stack: "%.*s" takes the format's name.
template <class... Args>
void LogLine(LogLevel level, const char* pattern, AdFormat format, Args... args) {
  const std::string_view name = AdFormatName(format);
  char text[160];
  // snprintf returns the length the full text would have had, so a line of 200 characters gives
  // 200 although only 159 fit beside the terminator; the min below keeps the view inside the
  // buffer.
  const int n = std::snprintf(text, sizeof text, pattern, static_cast<int>(name.size()), name.data(), args...);
  if (n > 0)
    Debug::Write(level, std::string_view(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1)));
}
std::string Child(const std::string& path, const std::string& key) {
  return path + "." + key;
}

// [SECTION] reading the settings

bool ReadNumber(const json& j, const std::string& path, double min, double max, double& out, std::string& error) {
  if (!j.is_number()) {
    error = path + " must be a number";
    return false;
  }
  const double v = j.get<double>();
  // NaN passes both comparisons, so isfinite has to catch it. Infinity is refused even where the
  // maximum is infinite. A fill_rate of 1.5 for banners gives "formats.banner.fill_rate must lie
  // in [0.0, 1.0]".
  if (!std::isfinite(v) || v < min || v > max) {
    error = path + " must lie in [" + json(min).dump() + ", " + (std::isinf(max) ? "inf" : json(max).dump()) + "]";
    return false;
  }
  out = v;
  return true;
}

// Writes each field into `f` as soon as it is read, so a failure halfway leaves the earlier fields
// changed. AdSettings::Read can allow that because it passes a format of its working copy. Keys
// that are absent keep their values.
bool ReadFormat(const json& j, const std::string& path, AdFormatSettings& f, std::string& error) {
  if (!j.is_object()) {
    error = path + " must be an object";
    return false;
  }
  constexpr double kInf = INFINITY;
  for (const auto& [key, value] : j.items()) {
    const std::string p = Child(path, key);
    bool ok;
    if (key == "fill_rate")
      ok = ReadNumber(value, p, 0, 1, f.fillRate, error);
    else if (key == "load_seconds")
      ok = ReadNumber(value, p, 0, kInf, f.loadSeconds, error);
    else if (key == "revenue_usd")
      ok = ReadNumber(value, p, 0, kInf, f.revenueUsd, error);
    else if (key == "display_seconds")
      ok = ReadNumber(value, p, 0, kInf, f.displaySeconds, error);
    else if (key == "reward_seconds")
      ok = ReadNumber(value, p, 0, kInf, f.rewardSeconds, error);
    else if (key == "refresh_seconds")
      ok = ReadNumber(value, p, 1, kInf, f.refreshSeconds, error);
    else {
      error = p +
              " is not a setting (fill_rate, load_seconds, revenue_usd, display_seconds, reward_seconds, "
              "refresh_seconds)";
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

// Compares with the names AdFormatName gives, the same ones ToJson uses as keys, so both
// directions agree. The cast needs the enumerators to run from 0 to kAdFormatCount - 1 without
// gaps.
bool ParseFormat(std::string_view name, AdFormat& out) {
  for (int i = 0; i < kAdFormatCount; ++i)
    if (AdFormatName(static_cast<AdFormat>(i)) == name) {
      out = static_cast<AdFormat>(i);
      return true;
    }
  return false;
}
}  // namespace

bool AdSettings::Read(const json& j, AdSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "the advert settings must be a JSON object";
    return false;
  }
  // Starts from the caller's values, so a key that is absent keeps its setting. `out` is assigned
  // only after the last key has passed; on an error it stays untouched.
  AdSettings s = out;
  for (const auto& [key, value] : j.items()) {
    if (key == "network_name") {
      if (!value.is_string() || value.get<std::string>().empty()) {
        error = "network_name must be a non-empty string";
        return false;
      }
      s.networkName = value.get<std::string>();
    } else if (key == "revenue_precision") {
      const std::string v = value.is_string() ? value.get<std::string>() : "";
      if (v != "exact" && v != "publisher_defined" && v != "estimated" && v != "undefined") {
        error = "revenue_precision must be one of exact, publisher_defined, estimated, undefined";
        return false;
      }
      s.revenuePrecision = v;
    } else if (key == "init_seconds") {
      if (!ReadNumber(value, key, 0, INFINITY, s.initSeconds, error)) return false;
    } else if (key == "formats") {
      if (!value.is_object()) {
        error = "formats must be an object";
        return false;
      }
      for (const auto& [name, f] : value.items()) {
        AdFormat format;
        if (!ParseFormat(name, format)) {
          error = "formats." + name + " is not a format (interstitial, rewarded, banner, mrec, app_open)";
          return false;
        }
        if (!ReadFormat(f, "formats." + name, s.Of(format), error)) return false;
      }
    } else {
      error = key + " is not an advert setting (network_name, revenue_precision, init_seconds, formats)";
      return false;
    }
  }
  out = std::move(s);
  return true;
}

// ApplySettings feeds this object back through Read, so each key written here must be one Read
// accepts; otherwise even an empty patch would be rejected.
json AdSettings::ToJson() const {
  json formatsJson = json::object();
  for (int i = 0; i < kAdFormatCount; ++i) {
    const AdFormatSettings& f = formats[i];
    formatsJson[Label(static_cast<AdFormat>(i))] = {
        {"fill_rate", f.fillRate},           {"load_seconds", f.loadSeconds},
        {"revenue_usd", f.revenueUsd},       {"display_seconds", f.displaySeconds},
        {"reward_seconds", f.rewardSeconds}, {"refresh_seconds", f.refreshSeconds}};
  }
  return {{"network_name", networkName},
          {"revenue_precision", revenuePrecision},
          {"init_seconds", initSeconds},
          {"formats", formatsJson}};
}

// [SECTION] the service

LocalAdMediation::LocalAdMediation(AdSettings settings, AdPresenter& presenter, FrameTimers& timers,
                                   const Reachability& network)
    : _settings(std::move(settings)), _presenter(presenter), _timers(timers), _network(network) {}

// Cancels by the ids stored in each unit; an id of 0 matches no timer and is ignored. The timer
// set by Initialize has no stored id, which is why its callback tests Alive before it changes
// anything.
void LocalAdMediation::Retire() {
  _answers.Retire();
  for (auto& [id, unit] : _units) {
    _timers.Cancel(unit.loadTimer);
    _timers.Cancel(unit.refreshTimer);
  }
}

bool LocalAdMediation::ApplySettings(const json& patch, std::string& error) {
  json merged = _settings.ToJson();
  // Merging goes down into nested objects: {"formats": {"banner": {"fill_rate": 0.5}}} changes
  // that one number and leaves the other banner settings. A null removes the key from the merged
  // object, and since Read starts from the current settings, that value then stays as it is.
  merged.merge_patch(patch);
  AdSettings next = _settings;
  if (!AdSettings::Read(merged, next, error)) return false;
  _settings = std::move(next);
  return true;
}

// A missing key leaves both flags false, so the call can be repeated once the key is set.
// Otherwise a second call does nothing, during the wait or after it, and SdkInitialized is emitted
// once. The wait is fixed here; settings applied later do not shorten it.
void LocalAdMediation::Initialize() {
  if (_initializing || _initialized) return;
  if (_sdkKey.empty()) {
    Debug::LogError("ads: Initialize without an SDK key; call SetSdkKey first (the build settings hold it)");
    return;
  }
  _initializing = true;
  _timers.After(_settings.initSeconds, [this] {
    if (!_answers.Alive()) return;
    _initializing = false;
    _initialized = true;
    Debug::Log("ads: mediation ready");
    SdkInitialized.Emit();
  });
}

LocalAdMediation::Unit* LocalAdMediation::Find(const std::string& adUnitId) {
  auto it = _units.find(adUnitId);
  return it == _units.end() ? nullptr : &it->second;
}

// Returns a copy of the id, not the map's key: a listener called from FinishLoad may destroy the
// view and erase that key while the id is still needed. The next successful call overwrites the
// copy.
const std::string* LocalAdMediation::IdOf(uint32_t serial) {
  for (const auto& [id, unit] : _units)
    if (unit.serial == serial) {
      _timerId.assign(id);
      return &_timerId;
    }
  return nullptr;
}

// Gives the unit a number at its first timer and keeps it from then on; 0 means none yet. A view
// destroyed and created again under the same id is numbered afresh, so a timer of the old one
// cannot reach it.
uint32_t LocalAdMediation::SerialOf(Unit& unit) {
  if (unit.serial == 0) unit.serial = _nextSerial++;
  return unit.serial;
}

const LocalAdMediation::Unit* LocalAdMediation::Find(const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it == _units.end() ? nullptr : &it->second;
}

// Revenue starts at 0 here. The paths that pay set the amount on their own copy, so the other
// events do not carry a price.
AdInfo LocalAdMediation::Info(AdFormat format, const std::string& adUnitId, const std::string& placement) const {
  return {format, adUnitId, _settings.networkName, placement, 0, _settings.revenuePrecision};
}

void LocalAdMediation::PostLoadFailed(AdFormat format, const std::string& adUnitId, int code, std::string message) {
  Debug::LogWarning("ads: " + Label(format) + " load failed (" + std::to_string(code) + ": " + message + ")");
  _answers.Post([this, format, adUnitId, error = AdError{code, std::move(message)}] {
    Events(format).LoadFailed.Emit(adUnitId, error);
  });
}

// A null result means the failure has already been logged and posted, so callers just return. The
// first two checks come before the map is indexed, because indexing creates the unit. An idle unit
// may change format: an id whose interstitial has been shown can next be loaded as rewarded, but
// not while it is loading, ready or a view.
LocalAdMediation::Unit* LocalAdMediation::Claim(AdFormat format, const std::string& adUnitId) {
  if (adUnitId.empty()) {
    PostLoadFailed(format, adUnitId, AdErrorCode::kInvalidAdUnit, "empty ad unit id");
    return nullptr;
  }
  if (!_initialized) {
    PostLoadFailed(format, adUnitId, AdErrorCode::kNotInitialized, "the SDK has not reported ready yet");
    return nullptr;
  }
  Unit& unit = _units[adUnitId];
  if (unit.format != format && (unit.loading || unit.ready || unit.isView)) {
    PostLoadFailed(format, adUnitId, AdErrorCode::kInvalidAdUnit, "the ad unit belongs to another format");
    return nullptr;
  }
  unit.format = format;
  return &unit;
}

void LocalAdMediation::LoadAd(AdFormat format, const std::string& adUnitId) {
  if (!IsFullscreen(format)) {
    Debug::LogError("ads: LoadAd is for full-window formats; a " + Label(format) + " loads through CreateAdView");
    PostLoadFailed(format, adUnitId, AdErrorCode::kInvalidAdUnit, "not a full-window format");
    return;
  }
  Unit* unit = Claim(format, adUnitId);
  if (!unit) return;
  if (unit->loading) return;  // the answer of the load under way serves this request too
  // An advert already waiting is reported again without a new load, so repeated requests cost no
  // further fill draw.
  if (unit->ready) {
    _answers.Post([this, info = Info(format, adUnitId)] { Events(info.format).Loaded.Emit(info); });
    return;
  }
  StartLoad(*unit);
}

// Callers make sure no load is under way; a second one would overwrite loadTimer, and the first
// timer could no longer be cancelled. `ready` is left alone, so a view keeps its earlier advert
// during a reload and also if that reload fails.
void LocalAdMediation::StartLoad(Unit& unit) {
  unit.loading = true;
  // The callback names the unit by serial: a capture that small keeps the timer from allocating.
  unit.loadTimer = _timers.After(_settings.Of(unit.format).loadSeconds, [this, serial = SerialOf(unit)] {
    if (const std::string* id = IdOf(serial)) FinishLoad(*id);
  });
}

void LocalAdMediation::FinishLoad(const std::string& adUnitId) {
  Unit* unit = Find(adUnitId);
  if (!unit || !_answers.Alive()) return;
  // Must be cleared before the ScheduleRefresh calls below, which do nothing while the unit is
  // loading.
  unit->loading = false;
  unit->loadTimer = 0;
  const AdFormat format = unit->format;
  // Read when the load ends, so settings applied during the wait count. With a fill of 0.25, a
  // draw of 0.1 fills and a draw of 0.25 does not. The draw comes before the network test, so
  // being offline does not change how many numbers are taken.
  const double fill = _settings.Of(format).fillRate;
  // Draw only for a fill strictly between 0 and 1, so settings that cannot fail leave the game's sequence alone.
  const bool filled = fill >= 1 || (fill > 0 && Random::Value() < fill);
  if (!_network.IsReachable() || !filled) {
    const bool offline = !_network.IsReachable();
    LogLine(LogLevel::Warning, "ads: %.*s load failed (%s)", format, offline ? "no network" : "no fill");
    // Scheduled before the event goes out: a listener may destroy the view, which cancels this
    // timer, and `unit` must not be used after that. Hidden views retry as well.
    if (unit->isView && unit->autoRefresh) ScheduleRefresh(*unit);  // views retry on their own
    Events(format).LoadFailed.Emit(
        adUnitId, offline ? AdError{AdErrorCode::kNoNetwork, "no network"} : AdError{AdErrorCode::kNoFill, "no fill"});
    return;
  }
  unit->ready = true;
  // Each successful load may earn once. A visible view with revenue_usd 0.002 that loads and then
  // refreshes twice is paid three times 0.002.
  unit->impressionPaid = false;
  LogLine(LogLevel::Info, "ads: %.*s loaded", format);
  // Taken before the listeners run. If one of them shows a hidden view, ShowAdView pays for it,
  // since `ready` is already set; if the view was visible, impressionPaid prevents a second
  // payment.
  const bool payNow = unit->isView && unit->visible;
  if (unit->isView && unit->visible && unit->autoRefresh) ScheduleRefresh(*unit);
  // True when a Loaded listener has led to another load finishing. That inner event gets its own
  // AdInfo, because refilling the shared one would change what the remaining outer listeners
  // receive.
  if (_loadedInfoBusy) {
    Events(format).Loaded.Emit(Info(format, adUnitId));
  } else {
    // Kept between loads, so that its strings keep their capacity.
    _loadedInfoBusy = true;
    _loadedInfo.format = format;
    _loadedInfo.adUnitId.assign(adUnitId);
    _loadedInfo.networkName.assign(_settings.networkName);
    _loadedInfo.placement.clear();
    _loadedInfo.revenue = 0;
    _loadedInfo.revenuePrecision.assign(_settings.revenuePrecision);
    Events(format).Loaded.Emit(_loadedInfo);
    _loadedInfoBusy = false;
  }
  // A listener may have destroyed the view or hidden it; pay only for an advert still on screen.
  if (Unit* u = Find(adUnitId); payNow && u && u->visible && !u->impressionPaid) PayImpression(adUnitId, *u);
}

bool LocalAdMediation::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  const Unit* unit = Find(adUnitId);
  return unit && !unit->isView && unit->format == format && unit->ready;
}

// Refusals are posted as DisplayFailed and change no state, so an advert refused because another
// is on screen stays loaded for a later try.
void LocalAdMediation::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  AdInfo info = Info(format, adUnitId, placement);
  auto fail = [&](int code, std::string message) {
    Debug::LogWarning("ads: " + Label(format) + " not shown (" + message + ")");
    _answers.Post([this, info, error = AdError{code, std::move(message)}] {
      Events(info.format).DisplayFailed.Emit(info, error);
    });
  };
  if (!IsFullscreen(format)) return fail(AdErrorCode::kInvalidAdUnit, "not a full-window format");
  if (!IsAdReady(format, adUnitId)) return fail(AdErrorCode::kNotReady, "nothing loaded");
  if (_fullscreenShowing) return fail(AdErrorCode::kAlreadyShowing, "another advert is on screen");

  // One load serves one showing. Because this is cleared at the start, the next advert can be
  // loaded while this one is still on screen. IsAdReady has just shown that the unit exists.
  Find(adUnitId)->ready = false;
  _fullscreenShowing = true;
  const AdFormatSettings& fs = _settings.Of(format);
  AdInfo paid = info;
  paid.revenue = fs.revenueUsd;
  // Posted before Present, so that Displayed and RevenuePaid are handed over ahead of any click,
  // reward or close the presenter reports, even from inside that call. Only `paid` carries the
  // amount.
  _answers.Post([this, info, paid] {
    Events(info.format).Displayed.Emit(info);
    Events(info.format).RevenuePaid.Emit(paid);
  });

  // The presenter may be a UI page that outlives this service: every callback checks the token first.
  auto token = _answers.Token();
  // Dead means either that the token has expired with its owner or that its value is false. The
  // callbacks test this before they touch `this`, which may be gone by then.
  auto alive = [token] {
    auto t = token.lock();
    return t && *t;
  };
  auto state = std::make_shared<bool>(false);  // reward granted
  AdPresentationCallbacks callbacks;
  callbacks.clicked = [this, alive, info] {
    if (alive()) _answers.Post([this, info] { Events(info.format).Clicked.Emit(info); });
  };
  callbacks.rewardEarned = [this, alive, info, state] {
    // `state` is shared with `closed`, so a reward is granted at most once and not after the
    // close. Formats other than Rewarded ignore the report.
    if (!alive() || info.format != AdFormat::Rewarded || *state) return;
    *state = true;
    _answers.Post([this, info] { Events(info.format).Rewarded.Emit(info, AdReward{"reward", 1}); });
  };
  callbacks.closed = [this, alive, info, state] {
    if (!alive()) return;
    *state = true;  // a reward reported after the close is too late
    // Cleared before Hidden is posted, so a listener of that event can show the next advert at
    // once.
    _fullscreenShowing = false;
    _answers.Post([this, info] { Events(info.format).Hidden.Emit(info); });
  };
  _presenter.Present({format, placement, _settings.networkName, fs.rewardSeconds, fs.displaySeconds},
                     std::move(callbacks));
}

// [SECTION] views

void LocalAdMediation::CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
  if (IsFullscreen(format)) {
    Debug::LogError("ads: CreateAdView is for banner and MREC; a " + Label(format) + " loads through LoadAd");
    PostLoadFailed(format, adUnitId, AdErrorCode::kInvalidAdUnit, "not a view format");
    return;
  }
  // Tested before Claim, which would accept a view of the same format and let a second load start
  // over the first. The id alone decides, whatever format is asked for.
  if (Unit* existing = Find(adUnitId); existing && existing->isView) {
    Debug::LogWarning("ads: the " + Label(format) + " view exists already; CreateAdView ignored");
    return;
  }
  Unit* unit = Claim(format, adUnitId);
  if (!unit) return;
  unit->isView = true;
  unit->position = position;
  // Creating a view also starts its first load; LoadAdView is needed only for further ones.
  StartLoad(*unit);
}

void LocalAdMediation::SetAdViewExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const std::string& value) {
  // Local views draw the same whatever the parameters; they are kept only as a log line.
  if (!Find(adUnitId))
    Debug::LogWarning("ads: extra parameter for a view that was not created");
  else
    Debug::Log("ads: view parameter " + key + " = " + value);
}

void LocalAdMediation::SetAdViewBackgroundColor(const std::string& adUnitId, Rgba) {
  if (!Find(adUnitId)) Debug::LogWarning("ads: background colour for a view that was not created");
}

// Unlike LoadAd, this loads again even when an advert is ready, which makes a new impression
// possible. A refresh timer already running keeps its due time.
void LocalAdMediation::LoadAdView(const std::string& adUnitId) {
  Unit* unit = Find(adUnitId);
  if (!unit || !unit->isView) {
    Debug::LogError("ads: LoadAdView for a view that was not created (CreateAdView first)");
    return;
  }
  if (!unit->loading) StartLoad(*unit);
}

// May be called repeatedly: the presenter hears only of the change to visible, and the payment and
// refresh steps have their own guards. A view shown before its load ends is paid in FinishLoad;
// hiding and showing the same advert again earns nothing more.
void LocalAdMediation::ShowAdView(const std::string& adUnitId) {
  Unit* unit = Find(adUnitId);
  if (!unit || !unit->isView) {
    Debug::LogError("ads: ShowAdView for a view that was not created (CreateAdView first)");
    return;
  }
  if (!unit->visible) {
    unit->visible = true;
    _presenter.ShowView(unit->format, unit->position);
  }
  if (unit->ready && !unit->impressionPaid) PayImpression(adUnitId, *unit);
  if (unit->autoRefresh && unit->ready) ScheduleRefresh(*unit);
}

void LocalAdMediation::HideAdView(const std::string& adUnitId) {
  Unit* unit = Find(adUnitId);
  if (!unit || !unit->isView || !unit->visible) return;
  unit->visible = false;
  _presenter.HideView(unit->format);
  if (unit->ready) {  // a refresh only runs on screen; a failed view keeps retrying
    _timers.Cancel(unit->refreshTimer);
    unit->refreshTimer = 0;
  }
}

void LocalAdMediation::StartAdViewAutoRefresh(const std::string& adUnitId) {
  Unit* unit = Find(adUnitId);
  if (!unit || !unit->isView) return;
  unit->autoRefresh = true;
  // A hidden view with an advert ready waits for ShowAdView to start the timer. If a load is under
  // way, ScheduleRefresh does nothing and FinishLoad starts the timer instead.
  if (unit->visible || !unit->ready) ScheduleRefresh(*unit);
}

// Also ends the retries of a failing view, since FinishLoad checks autoRefresh. A load already
// under way still completes.
void LocalAdMediation::StopAdViewAutoRefresh(const std::string& adUnitId) {
  Unit* unit = Find(adUnitId);
  if (!unit || !unit->isView) return;
  unit->autoRefresh = false;
  _timers.Cancel(unit->refreshTimer);
  unit->refreshTimer = 0;
}

void LocalAdMediation::DestroyAdView(const std::string& adUnitId) {
  Unit* unit = Find(adUnitId);
  if (!unit || !unit->isView) return;
  if (unit->visible) _presenter.HideView(unit->format);
  // The timer ids live in the unit, so they are cancelled before it is erased. Events already
  // posted hold their own copies and do not need the unit.
  _timers.Cancel(unit->loadTimer);
  _timers.Cancel(unit->refreshTimer);
  _units.erase(adUnitId);
}

// Keeps at most one timer per unit, and the earlier one wins: with 10 seconds set at time 0, a
// call at time 4 still leaves it due at 10.
void LocalAdMediation::ScheduleRefresh(Unit& unit) {
  if (unit.refreshTimer != 0 || unit.loading) return;
  unit.refreshTimer = _timers.After(_settings.Of(unit.format).refreshSeconds, [this, serial = SerialOf(unit)] {
    const std::string* id = IdOf(serial);
    Unit* u = id ? Find(*id) : nullptr;
    if (!u) return;
    // Cleared first, or the ScheduleRefresh after the coming load would return early and the cycle
    // would stop. The interval counts from the end of a load: 30 seconds of refresh and 1 of
    // loading give a new advert about every 31.
    u->refreshTimer = 0;
    if (u->autoRefresh && !u->loading) StartLoad(*u);
  });
}

void LocalAdMediation::PayImpression(const std::string& adUnitId, Unit& unit) {
  // Set before the event is posted, so a second ShowAdView in the meantime cannot pay for the same
  // advert again. The price is the one configured now, not at load time.
  unit.impressionPaid = true;
  AdInfo info = Info(unit.format, adUnitId);
  info.revenue = _settings.Of(unit.format).revenueUsd;
  _answers.Post([this, info] { Events(info.format).RevenuePaid.Emit(info); });
}

}  // namespace platform::sdk
