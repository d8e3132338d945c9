// The advert mediation service run locally: loads take the configured load time (engine real time) and fail
// with the configured probability (the seeded generator) or when the network is down; shown adverts go to an
// AdPresenter; every display pays the configured revenue. What it lacks: real networks, waterfalls, frequency
// caps and consent; display failures only arise from misuse (nothing loaded, another advert on screen).
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/ad_presenter.h"
#include "platform/sdk/answer_queue.h"
#include "platform/sdk/frame_timers.h"
#include "platform/sdk/reachability.h"

namespace platform::sdk {

struct AdFormatSettings {
  double fillRate = 1;         // probability in [0, 1] that a load succeeds
  double loadSeconds = 1;      // real seconds from the load request to its answer
  double revenueUsd = 0;       // paid per display (per impression of a banner or MREC)
  double displaySeconds = 5;   // full-window formats: how long the headless player keeps the card open
  double rewardSeconds = 0;    // rewarded: the countdown before the reward is earned
  double refreshSeconds = 30;  // banner and MREC: automatic refresh interval
};

// The advert settings file (assets/Settings/sdk.json) in memory.
struct AdSettings {
  std::string networkName = "Local";
  std::string revenuePrecision = "estimated";
  double initSeconds = 0;  // from Initialize to SdkInitialized
  AdFormatSettings formats[kAdFormatCount];

  AdFormatSettings& Of(AdFormat f) { return formats[static_cast<int>(f)]; }
  const AdFormatSettings& Of(AdFormat f) const { return formats[static_cast<int>(f)]; }

  // Reads every member of `json` over `out` (members absent stay as they are). False with `error` naming the
  // JSON path of the first fault (unknown member, wrong type, value out of range); `out` is then unchanged.
  static bool Read(const nlohmann::json& json, AdSettings& out, std::string& error);
  nlohmann::json ToJson() const;
};

class LocalAdMediation final : public AdMediation {
 public:
  LocalAdMediation(AdSettings settings, AdPresenter& presenter, FrameTimers& timers, const Reachability& network);

  void SetSdkKey(std::string key) override { _sdkKey = std::move(key); }
  void SetUserId(std::string userId) override { _userId = std::move(userId); }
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

  // [SECTION] local controls
  // Replaces the settings (patch: the same members as the file, any subset). False, settings kept, on a fault.
  bool ApplySettings(const nlohmann::json& patch, std::string& error);
  const AdSettings& Settings() const { return _settings; }
  const std::string& UserId() const { return _userId; }
  // Drops every answer not yet delivered (the service is being replaced).
  void Retire();

 private:
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;  // a loaded advert waits (views: one is in the view)
    uint64_t loadTimer = 0;
    // views only
    bool isView = false;
    bool visible = false;
    bool autoRefresh = true;
    bool impressionPaid = false;  // the advert in the view has been paid for
    AdViewPosition position = AdViewPosition::BottomCenter;
    uint64_t refreshTimer = 0;
    uint32_t serial = 0;  // names the unit to its timers (0: none yet)
  };

  Unit* Find(const std::string& adUnitId);
  // The ad unit id of the unit with `serial`, copied into a kept buffer (a timer's callback may outlive the
  // unit); nullptr when it is gone.
  const std::string* IdOf(uint32_t serial);
  uint32_t SerialOf(Unit& unit);
  const Unit* Find(const std::string& adUnitId) const;
  // The unit for a request, bound to `format` on first use; nullptr (and a LoadFailed posted) when unusable.
  Unit* Claim(AdFormat format, const std::string& adUnitId);
  void StartLoad(Unit& unit);
  void FinishLoad(const std::string& adUnitId);
  void ScheduleRefresh(Unit& unit);
  void PayImpression(const std::string& adUnitId, Unit& unit);
  AdInfo Info(AdFormat format, const std::string& adUnitId, const std::string& placement = {}) const;
  void PostLoadFailed(AdFormat format, const std::string& adUnitId, int code, std::string message);

  AdSettings _settings;
  AdPresenter& _presenter;
  FrameTimers& _timers;
  const Reachability& _network;
  AnswerQueue _answers;
  std::string _sdkKey;
  std::string _userId;
  bool _initializing = false;
  bool _initialized = false;
  bool _fullscreenShowing = false;
  std::map<std::string, Unit> _units;
  uint32_t _nextSerial = 1;
  std::string _timerId;  // see IdOf
  AdInfo _loadedInfo;    // reused for each load's answer
  bool _loadedInfoBusy = false;
};

}  // namespace platform::sdk
