/*
 * Keeps adverts of five formats loaded and shows them on request, handing the outcome back through
 * stored callbacks. Init hooks the ready signal and starts the mediation SDK; OnSdkInitialized
 * then starts attribution, attaches the listeners of each format and asks for the first loads.
 * From there the listeners drive the cycle: a full-screen or MREC load failure goes to RetryLater,
 * and a closed or failed interstitial or rewarded advert runs the caller's callback before the
 * reload that clears it. The show calls request no load themselves. Delayed work reaches the
 * manager through Guard or by serial, so it does nothing once the manager is gone.
 */
#include "services/ad_max.h"

#include <algorithm>
#include <vector>

#include "platform/core/debug.h"
#include "platform/sdk/build_settings.h"
#include "platform/sdk/services.h"
#include "framework/wait_to_do_something.h"
#include "services/dovrin.h"
#include "services/log.h"
#include "services/play_man.h"
#include "services/report_manager.h"
#include "services/req_fix.h"
#include "services/revenue_ad.h"

namespace Max::Ad {
namespace {

namespace sdk = platform::sdk;
using Analytics::ReportManager;
using Analytics::REQ_FIX;
using sdk::AdFormat;

sdk::AdMediation& Ads() {
  return sdk::Services::Ads();
}
utils::Log& Log() {
  return utils::Log::instance();
}
// Asked again at each use rather than kept here, so a change during the run counts from the next
// request on.
bool RemoveAd() {
  return PlayMan::Instance().IsRemoveAd();
}

// The build settings, read once per advert object. Without them no advert can load; the loader has named the
// file and the member at fault.
sdk::BuildSettings LoadSettings() {
  std::string error;
  if (auto settings = sdk::BuildSettings::Load(&error)) return *settings;
  platform::Debug::LogError("adverts: without the build settings no advert can load (" + error + ")");
  // Default settings rather than a stop: the constructor still finishes and the manager can be
  // called as usual.
  return {};
}

// Live managers by serial: a pending retry names its manager by number, a capture small enough for std::function
// to hold without allocating, and finds nothing once the manager is gone.
struct LiveAdMax {
  uint32_t serial;
  AdMax* admax;
};
// Made on the first call, so a manager built during static start-up already finds it. Neither the
// list nor the serial counter has a lock, so managers must be made, destroyed and looked up on one
// thread.
std::vector<LiveAdMax>& LiveAdMaxList() {
  static auto* list = new std::vector<LiveAdMax>();  // never destroyed: a retry may run during static teardown
  return *list;
}
uint32_t g_nextAdMaxSerial = 1;

}  // namespace

// A plain scan is enough, as the list holds one entry per living manager.
AdMax* AdMax::Live(uint32_t serial) {
  for (const LiveAdMax& e : LiveAdMaxList())
    if (e.serial == serial) return e.admax;
  return nullptr;
}

// Registers the manager first, then copies the settings into members, so later calls use these
// copies and never read the build settings again.
AdMax::AdMax() {
  _serial = g_nextAdMaxSerial++;
  LiveAdMaxList().push_back({_serial, this});
  const sdk::BuildSettings settings = LoadSettings();
  bannerAdUnitId = settings.bannerAdUnitId;
  interstitialAdUnitId = settings.interstitialAdUnitId;
  rewardedAdsAdUnitId = settings.rewardedAdUnitId;
  AppOpenAdUnitId = settings.appOpenAdUnitId;
  mrecAdUnitId = settings.mrecAdUnitId;
  _sdkKey = settings.mediationSdkKey;
  _attributionToken = settings.attributionAppToken;
}

// Clearing the flag matters even though the shared pointer dies with the object: a guarded
// callback holds its own lock on it while running, so if that callback destroys the manager, the
// pointer alone would still look alive to other guards.
AdMax::~AdMax() {
  *_alive = false;
  std::erase_if(LiveAdMaxList(), [this](const LiveAdMax& e) { return e.admax == this; });
}

// Doubles the wait per failure: attempt 1 gives 2 s, 3 gives 8 s, 6 gives 64 s, and 9 still gives
// 64 s. The clamp also keeps the shift valid for negative or very large counts; 0 or less gives 1
// s.
int AdMax::RetryDelaySeconds(int attempt) {
  return 1 << std::clamp(attempt, 0, 6);
}

// `attempt` is the caller's own counter for its format, taken by reference so that the count lasts
// from one failure to the next; the format's Loaded listener sets it back to 0. It goes up before
// the delay is worked out, so the first failure (0 to 1) waits 2 s, not 1 s.
void AdMax::RetryLater(int32_t& attempt, void (AdMax::*load)()) {
  ++attempt;
  const int delay = RetryDelaySeconds(attempt);
  Log().L(TAG, " load failed, retry in ", delay, " s");
  // The four loads by number, so that the callback holds two integers.
  enum : uint8_t { kInterstitial, kRewarded, kMRec, kAppOpen, kOther } which = kOther;
  if (load == &AdMax::LoadInterstitial) which = kInterstitial;
  if (load == &AdMax::LoadRewardedAd) which = kRewarded;
  if (load == &AdMax::LoadMRec) which = kMRec;
  if (load == &AdMax::LoadAppOpen) which = kAppOpen;
  // A loader outside the four still gets its retry, but has to carry the member pointer itself;
  // Guard then does the lifetime check that the serial does below.
  if (which == kOther) {
    YX::WaitToDoSomething::Instance()->WaitForTimeToDo(static_cast<float>(delay),
                                                       Guard<>([this, load] { (this->*load)(); }));
    return;
  }
  YX::WaitToDoSomething::Instance()->WaitForTimeToDo(static_cast<float>(delay), [serial = _serial, which] {
    // Looked up when the wait ends, not when it starts, since the manager may have been destroyed
    // in between.
    AdMax* self = Live(serial);
    if (!self) return;
    switch (which) {
      case kInterstitial:
        self->LoadInterstitial();
        break;
      case kRewarded:
        self->LoadRewardedAd();
        break;
      case kMRec:
        self->LoadMRec();
        break;
      // Stands for kAppOpen: kOther has already returned above.
      default:
        self->LoadAppOpen();
    }
  });
}

// [SECTION] start-up

void AdMax::Init() {
  // A second Init would add the listener again, and every format would then be set up twice.
  if (_initStarted) return;
  _initStarted = true;
  sdk::AdMediation& ads = Ads();
  // Added before Initialize, so the ready signal cannot be missed however soon it comes.
  ads.SdkInitialized.Add(Guard<>([this] { OnSdkInitialized(); }));
  ads.SetSdkKey(_sdkKey);
  const std::string& uuid = PlayMan::Instance().GetUUID();
  ads.SetUserId(uuid);
  // Before the attribution service starts, so every report it makes carries the install id.
  sdk::Services::Attribution().AddGlobalCallbackParameter("Dovrin_USER_ID", uuid);
  ads.Initialize();
}

// Runs once the mediation SDK is ready. Each Initialize call below attaches its listeners and,
// except for the banner, asks for the first load. Interstitial and rewarded adverts are set up
// even for players with advert removal; ShowAd checks for removal itself, and ShowRewardAd does
// not look at it.
void AdMax::OnSdkInitialized() {
  Log().L(TAG + " mediation SDK initialised");
  sdk::Attribution& attribution = sdk::Services::Attribution();
  sdk::AttributionConfig config;
  config.appToken = _attributionToken;
  config.environment = sdk::AttributionEnvironment::Production;
  config.logLevel = sdk::AttributionLogLevel::Suppress;
  // Attached before Start, so the first attribution result finds a listener.
  attribution.AttributionChanged.Add(
      Guard<const sdk::AttributionInfo&>([this](const sdk::AttributionInfo& a) { attributionChangedDelegate(a); }));
  attribution.Start(config);

  InitializeRewardedAds();
  InitializeInterstitialAds();
  // A player who removed adverts never gets these three made in this run.
  if (!RemoveAd()) {
    InitializeMRecAds();
    InitializeBannerAds();
    InitializeAppOpenAds();
  }
  const int loginDay = PlayMan::Instance().GetLoginDay();
  // Passes on the number of days before this one: login day 3 passes 2, and day 1 passes nothing.
  if (loginDay > 1) RevenueAd::instance().newLoginDay(loginDay - 1);
}

// Sends two events: the tracker name delivered with the change, then the one the service holds at
// this moment, if it holds one.
void AdMax::attributionChangedDelegate(const sdk::AttributionInfo& attribution) {
  ReportManager::Send("TrackerName_" + attribution.trackerName);
  if (auto current = sdk::Services::Attribution().CurrentAttribution())
    ReportManager::Send("TrackerName_2_" + current->trackerName);
}

// The two receivers get different amounts: attribution is told 90 % of the revenue, the lifetime
// total gets all of it. An advert paying 0.020 is tracked as 0.018 and added as 0.020.
void AdMax::OnAdRevenuePaid(const sdk::AdInfo& info) {
  sdk::AdRevenueRecord record;
  record.source = "applovin_max_sdk";
  record.revenue = info.revenue * 0.9;
  record.currency = "USD";
  record.network = info.networkName;
  record.adUnit = info.adUnitId;
  record.placement = info.placement;
  sdk::Services::Attribution().TrackAdRevenue(record);
  RevenueAd::instance().add(info.revenue);
}

// [SECTION] interstitial

void AdMax::InitializeInterstitialAds() {
  // Every listener is attached before the first load at the end, so no answer to that load is
  // lost.
  sdk::AdEvents& e = Ads().Events(AdFormat::Interstitial);
  e.Loaded.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) {
    interstitialRetryAttempt = 0;
    ReportManager::Send(REQ_FIX::Interstitial_Load_Success);
  }));
  e.LoadFailed.Add(Guard<const std::string&, const sdk::AdError&>([this](const std::string&, const sdk::AdError& err) {
    Log().L(TAG, " interstitial load failed: ", err.code);
    ReportManager::Send(REQ_FIX::Interstitial_Load_Error);
    RetryLater(interstitialRetryAttempt, &AdMax::LoadInterstitial);
  }));
  e.Displayed.Add(
      Guard<const sdk::AdInfo&>([](const sdk::AdInfo&) { ReportManager::Send(REQ_FIX::Interstitial_Show_Success); }));
  e.Clicked.Add(
      Guard<const sdk::AdInfo&>([](const sdk::AdInfo&) { ReportManager::Send(REQ_FIX::Interstitial_Clicked); }));
  // A failed show ends like a close for the caller, so a game waiting on the callback goes on.
  // Unlike Hidden, it does not call setAdLastTime.
  e.DisplayFailed.Add(Guard<const sdk::AdInfo&, const sdk::AdError&>([this](const sdk::AdInfo&, const sdk::AdError&) {
    ReportManager::Send(REQ_FIX::Interstitial_Show_Error);
    Action close = insterAdsCloseAction;  // the reload clears the stored one
    Run(close);
    LoadInterstitial();
  }));
  e.Hidden.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) {
    ReportManager::Send(REQ_FIX::Interstitial_Close);
    // Copied and run before LoadInterstitial, which empties the member; the other way round the
    // caller would never hear of the close.
    Action close = insterAdsCloseAction;
    Run(close);
    LoadInterstitial();
    setAdLastTime(ads_gap);
  }));
  e.RevenuePaid.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo& info) { OnAdRevenuePaid(info); }));
  LoadInterstitial();
}

// Drops the close action of the previous show, so it cannot run again for the advert now being
// loaded.
void AdMax::LoadInterstitial() {
  insterAdsCloseAction = nullptr;
  Ads().LoadAd(AdFormat::Interstitial, interstitialAdUnitId);
  ReportManager::Send(REQ_FIX::Interstitial_Loading);
}

// The close callback runs on every path: at once when adverts are removed or none is ready,
// otherwise later from the Hidden or DisplayFailed listener. With adverts removed no analytics
// event is sent.
void AdMax::ShowAd(const std::string& scenes, const std::string& position, Action adCloseCallBack) {
  insterAdsCloseAction = std::move(adCloseCallBack);
  Log().L("ShowAd scenes:" + scenes + " position:" + position);
  if (RemoveAd()) {
    Action close = insterAdsCloseAction;
    Run(close);
    return;
  }
  ReportManager::SendAdEvent(REQ_FIX::Interstitial_WillShow, scenes, position);
  if (AdIsReady()) {
    Ads().ShowAd(AdFormat::Interstitial, interstitialAdUnitId, "");
    return;
  }
  Action close = insterAdsCloseAction;
  Run(close);
  ReportManager::SendAdEvent(REQ_FIX::Interstitial_NoAd, scenes, position);
}

bool AdMax::AdIsReady() {
  return Ads().IsAdReady(AdFormat::Interstitial, interstitialAdUnitId);
}

// [SECTION] rewarded

void AdMax::InitializeRewardedAds() {
  sdk::AdEvents& e = Ads().Events(AdFormat::Rewarded);
  e.Loaded.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) {
    rewardedAdsRetryAttempt = 0;
    ReportManager::Send(REQ_FIX::Rewarded_Load_Success);
  }));
  e.LoadFailed.Add(Guard<const std::string&, const sdk::AdError&>([this](const std::string&, const sdk::AdError& err) {
    Log().L(TAG, " rewarded load failed: ", err.code);
    ReportManager::Send(REQ_FIX::Rewarded_Load_Error);
    RetryLater(rewardedAdsRetryAttempt, &AdMax::LoadRewardedAd);
  }));
  e.Displayed.Add(
      Guard<const sdk::AdInfo&>([](const sdk::AdInfo&) { ReportManager::Send(REQ_FIX::Rewarded_Show_Success); }));
  e.Clicked.Add(Guard<const sdk::AdInfo&>([](const sdk::AdInfo&) { ReportManager::Send(REQ_FIX::Rewarded_Clicked); }));
  // Only notes that the reward was earned; the success callback waits for Hidden, when the advert
  // has left the screen.
  e.Rewarded.Add(Guard<const sdk::AdInfo&, const sdk::AdReward&>(
      [this](const sdk::AdInfo&, const sdk::AdReward&) { isRewardFinish = true; }));
  e.DisplayFailed.Add(Guard<const sdk::AdInfo&, const sdk::AdError&>([this](const sdk::AdInfo&, const sdk::AdError&) {
    Action error = rewardErrorAction;  // the reload clears the stored ones
    Run(error);
    LoadRewardedAd();
    ReportManager::Send(REQ_FIX::Rewarded_Show_Error);
  }));
  e.Hidden.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) {
    // Read before LoadRewardedAd, which sets the flag back to false and clears all three
    // callbacks.
    if (isRewardFinish) {
      Action success = rewardSuccessAction;
      Run(success);
      ReportManager::Send(REQ_FIX::Rewarded_Reward);
    } else {
      Action skip = rewardSkipAction;
      Run(skip);
      ReportManager::Send(REQ_FIX::Rewarded_Skip);
    }
    LoadRewardedAd();
    ReportManager::Send(REQ_FIX::Rewarded_Close);
    setAdLastTime(ads_gap_reward);
  }));
  e.RevenuePaid.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo& info) { OnAdRevenuePaid(info); }));
  LoadRewardedAd();
}

void AdMax::LoadRewardedAd() {
  rewardSuccessAction = nullptr;
  rewardErrorAction = nullptr;
  rewardSkipAction = nullptr;
  isRewardFinish = false;
  Ads().LoadAd(AdFormat::Rewarded, rewardedAdsAdUnitId);
  ReportManager::Send(REQ_FIX::Rewarded_Loading);
}

// Stores one callback per outcome: success or skip is chosen at Hidden, error runs on a failed
// display or, right here, when no advert is ready.
void AdMax::ShowRewardAd(const std::string& scenes, const std::string& position, Action successCallBack,
                         Action errorCallBck, Action SkipCallBack) {
  rewardSuccessAction = std::move(successCallBack);
  rewardErrorAction = std::move(errorCallBck);
  rewardSkipAction = std::move(SkipCallBack);
  Log().L("ShowRewardAd scenes:" + scenes + " position:" + position);
  ReportManager::SendAdEvent(REQ_FIX::Rewarded_WillShow, scenes, position);
  if (RewardAdIsReady()) {
    Ads().ShowAd(AdFormat::Rewarded, rewardedAdsAdUnitId, "");
    return;
  }
  Action error = rewardErrorAction;
  Run(error);
  ReportManager::SendAdEvent(REQ_FIX::Rewarded_NoAd, scenes, position);
}

bool AdMax::RewardAdIsReady() {
  return Ads().IsAdReady(AdFormat::Rewarded, rewardedAdsAdUnitId);
}

// [SECTION] banner

void AdMax::InitializeBannerAds() {
  sdk::AdMediation& ads = Ads();
  ads.CreateAdView(AdFormat::Banner, bannerAdUnitId, sdk::AdViewPosition::BottomCenter);
  // Lets ShowBanner and HidBanner through; it stays false when adverts were removed at start, and
  // both then do nothing.
  _bannerCreated = true;
  ads.SetAdViewExtraParameter(bannerAdUnitId, "adaptive_banner", "false");
  // Zero alpha, so the area behind the banner is transparent.
  ads.SetAdViewBackgroundColor(bannerAdUnitId, sdk::Rgba{0, 0, 0, 0});
  sdk::AdEvents& e = ads.Events(AdFormat::Banner);
  // The service loads a view by itself once it exists; each load shows it, so it appears with its first advert.
  e.Loaded.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) {
    Ads().ShowAdView(bannerAdUnitId);
    Ads().StartAdViewAutoRefresh(bannerAdUnitId);
  }));
  // Only logged, with no RetryLater, as the service does the loading of this view.
  e.LoadFailed.Add(Guard<const std::string&, const sdk::AdError&>(
      [this](const std::string&, const sdk::AdError& err) { Log().L(TAG, " banner load failed: ", err.code); }));
  e.RevenuePaid.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo& info) { OnAdRevenuePaid(info); }));
}

void AdMax::ShowBanner(const std::string& /*scenes*/, const std::string& /*position*/) {
  if (RemoveAd() || !_bannerCreated) return;
  Ads().ShowAdView(bannerAdUnitId);
  Ads().StartAdViewAutoRefresh(bannerAdUnitId);
}

void AdMax::HidBanner(const std::string& /*scenes*/, const std::string& /*position*/) {
  // No check for advert removal here, so a banner already on screen can still be taken down after
  // the player removes adverts.
  if (!_bannerCreated) return;
  Ads().StopAdViewAutoRefresh(bannerAdUnitId);
  Ads().HideAdView(bannerAdUnitId);
}

// [SECTION] MREC

void AdMax::InitializeMRecAds() {
  sdk::AdMediation& ads = Ads();
  ads.CreateAdView(AdFormat::MRec, mrecAdUnitId, sdk::AdViewPosition::BottomCenter);
  _mrecCreated = true;
  sdk::AdEvents& e = ads.Events(AdFormat::MRec);
  // Unlike the banner, a loaded MREC is not shown by itself; it waits for ShowMREC.
  e.Loaded.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) {
    Log().L(TAG, " MREC loaded");
    mrecAdsRetryAttempt = 0;
  }));
  e.LoadFailed.Add(Guard<const std::string&, const sdk::AdError&>(
      [this](const std::string&, const sdk::AdError&) { RetryLater(mrecAdsRetryAttempt, &AdMax::LoadMRec); }));
  e.Clicked.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) { Log().L(TAG, " MREC clicked"); }));
  e.Expanded.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) { Log().L(TAG, " MREC expanded"); }));
  e.Collapsed.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) { Log().L(TAG, " MREC collapsed"); }));
  e.RevenuePaid.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo& info) { OnAdRevenuePaid(info); }));
  LoadMRec();
}

void AdMax::LoadMRec() {
  // Refresh is stopped first so that the timed and the explicit load do not compete; ShowMREC
  // starts it again.
  Ads().StopAdViewAutoRefresh(mrecAdUnitId);
  Ads().LoadAdView(mrecAdUnitId);
}

void AdMax::ShowMREC(const std::string& /*scenes*/, const std::string& /*position*/) {
  if (RemoveAd() || !_mrecCreated) return;
  Ads().ShowAdView(mrecAdUnitId);
  Ads().StartAdViewAutoRefresh(mrecAdUnitId);
}

void AdMax::HidMREC(const std::string& /*scenes*/, const std::string& /*position*/) {
  // Without the view (adverts removed at start) there is nothing to hide or reload.
  if (!_mrecCreated) return;
  Ads().StopAdViewAutoRefresh(mrecAdUnitId);
  Ads().HideAdView(mrecAdUnitId);
  // Fetches the next advert while the view is hidden, ready for the next ShowMREC.
  LoadMRec();
}

// [SECTION] app open

void AdMax::InitializeAppOpenAds() {
  sdk::AdEvents& e = Ads().Events(AdFormat::AppOpen);
  e.Loaded.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) { appOpenAdsRetryAttempt = 0; }));
  e.LoadFailed.Add(Guard<const std::string&, const sdk::AdError&>(
      [this](const std::string&, const sdk::AdError&) { RetryLater(appOpenAdsRetryAttempt, &AdMax::LoadAppOpen); }));
  e.Hidden.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo&) { LoadAppOpen(); }));
  e.RevenuePaid.Add(Guard<const sdk::AdInfo&>([this](const sdk::AdInfo& info) { OnAdRevenuePaid(info); }));
  LoadAppOpen();
  // At start an app-open advert shows only if it loaded within these two seconds.
  YX::WaitToDoSomething::Instance()->WaitForTimeToDo(2.f, Guard<>([this] { ShowAppOpenIfReady(); }));
}

void AdMax::LoadAppOpen() {
  Ads().LoadAd(AdFormat::AppOpen, AppOpenAdUnitId);
}

// Shared by the start-up timer and ShowAppOpen. Removal is checked again because it may have come
// after the format was set up; with no advert ready the call does nothing.
void AdMax::ShowAppOpenIfReady() {
  if (RemoveAd()) return;
  if (Ads().IsAdReady(AdFormat::AppOpen, AppOpenAdUnitId)) Ads().ShowAd(AdFormat::AppOpen, AppOpenAdUnitId, "");
}

void AdMax::ShowAppOpen(const std::string& /*scenes*/, const std::string& /*position*/) {
  ShowAppOpenIfReady();
}

// [SECTION] random choice

void AdMax::RandomAds(int num, const std::string& pos) {
  AdBase& ad = *Dovrin::instance().ad;
  const std::string scenes = kRandomAdsScenes;
  // Falls back to an interstitial when the rewarded advert cannot be shown. That ShowAd has an
  // empty close action, so the chain ends there and cannot loop. The strings are captured by copy
  // because the error callback may run after RandomAds has returned.
  auto rewarded = [&ad, scenes, pos] {
    ad.ShowRewardAd(
        scenes, pos, [] {}, [&ad, scenes, pos] { ad.ShowAd(scenes, pos, [] {}); }, [] {});
  };
  if (num % 3 == 0 && !RemoveAd()) {
    rewarded();
    return;
  }
  if (ad.AdIsReady())
    ad.ShowAd(scenes, pos, [] {});
  else
    rewarded();
}

}  // namespace Max::Ad
