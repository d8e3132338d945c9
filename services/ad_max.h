// The advert layer on the mediation service: five formats (interstitial, rewarded, banner, MREC, app open), each
// loaded as soon as the service is ready and again after each close or failure (with back-off waits of
// 2, 4, ... 64 s of game time); advert events to analytics, revenue to the attribution service and the lifetime
// total; and the start of the attribution service once the mediation service is ready. The ad unit ids, the SDK
// key and the attribution token are build settings, never logged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/signal.h"
#include "services/ad_base.h"

namespace Max::Ad {

class AdMax : public AdBase {
 public:
  AdMax();
  ~AdMax() override;

  bool isRewardFinish = false;
  int32_t rewardedAdsRetryAttempt = 0;
  Action rewardSuccessAction;
  Action rewardErrorAction;
  Action rewardSkipAction;
  int32_t interstitialRetryAttempt = 0;
  Action insterAdsCloseAction;
  int32_t mrecAdsRetryAttempt = 0;
  int32_t appOpenAdsRetryAttempt = 0;
  std::string TAG = "[AdMax]";
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdsAdUnitId;
  std::string AppOpenAdUnitId;
  std::string mrecAdUnitId;

  void Init() override;
  void ShowAppOpen(const std::string& scenes, const std::string& position) override;
  void ShowBanner(const std::string& scenes, const std::string& position) override;
  void HidBanner(const std::string& scenes, const std::string& position) override;
  void ShowMREC(const std::string& scenes, const std::string& position) override;
  void HidMREC(const std::string& scenes, const std::string& position) override;
  void ShowRewardAd(const std::string& scenes, const std::string& position, Action successCallBack, Action errorCallBck,
                    Action SkipCallBack) override;
  void ShowAd(const std::string& scenes, const std::string& position, Action adCloseCallBack) override;
  bool AdIsReady() override;
  bool RewardAdIsReady() override;
  void RandomAds(int num, const std::string& pos) override;

  // The scene string of every advert RandomAds asks for.
  static constexpr const char* kRandomAdsScenes = "RandomAds";
  // The seconds a failed load waits before the next try, after `attempt` failures in a row.
  static int RetryDelaySeconds(int attempt);

 private:
  void OnSdkInitialized();
  void attributionChangedDelegate(const platform::sdk::AttributionInfo& attribution);
  void OnAdRevenuePaid(const platform::sdk::AdInfo& info);

  void InitializeInterstitialAds();
  void LoadInterstitial();
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void InitializeBannerAds();
  void InitializeMRecAds();
  void LoadMRec();
  void InitializeAppOpenAds();
  void LoadAppOpen();
  void ShowAppOpenIfReady();
  // Counts the failure and runs `load` after the back-off wait.
  void RetryLater(int32_t& attempt, void (AdMax::*load)());
  // The live manager registered under `serial`, else nullptr (a retry may outlive its manager).
  static AdMax* Live(uint32_t serial);

  // Callers pass a copy of a stored action: running it may replace the stored one.
  static void Run(const Action& action) {
    if (action) action();
  }

  // `fn` made safe to keep in the services' listener lists and the delayed actions: it does nothing once this
  // object is gone (a new process in tests replaces it while old answers may still be on their way).
  template <class... Args, class F>
  std::function<void(Args...)> Guard(F fn) {
    return [alive = std::weak_ptr<bool>(_alive), fn = std::move(fn)](Args... args) {
      if (auto a = alive.lock(); a && *a) fn(args...);
    };
  }

  std::string _sdkKey;            // never logged
  std::string _attributionToken;  // never logged
  bool _initStarted = false;
  bool _mrecCreated = false;
  bool _bannerCreated = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  uint32_t _serial = 0;  // see Live
};

}  // namespace Max::Ad
