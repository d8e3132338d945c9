// The fixed names of the analytics events the advert layer and the level flow send.
#pragma once

namespace Max::Analytics {

// Event names as ReportManager passes them to the analytics service. The string is the event's
// identity there, so changing a value starts a separate event, while renaming a constant affects
// only the code. Advert names carry the prefix "DV_"; the two level events have none.
struct REQ_FIX {
  static constexpr const char* Interstitial_Loading = "DV_Interstitial_Loading";
  static constexpr const char* Interstitial_Load_Success = "DV_Interstitial_Load_Success";
  static constexpr const char* Interstitial_Load_Error = "DV_Interstitial_Load_Error";
  static constexpr const char* Interstitial_WillShow = "DV_Interstitial_WillShow";
  static constexpr const char* Interstitial_Show_Success = "DV_Interstitial_Show_Success";
  static constexpr const char* Interstitial_Show_Error = "DV_Interstitial_Show_Error";
  static constexpr const char* Interstitial_NoAd = "DV_Interstitial_NoAd";
  // Defined for the analytics dashboards; nothing sends it.
  static constexpr const char* Interstitial_CD = "DV_Interstitial_CD";
  static constexpr const char* Interstitial_Clicked = "DV_Interstitial_Clicked";
  static constexpr const char* Interstitial_Close = "DV_Interstitial_Close";
  // The rewarded names repeat the interstitial pattern from loading to close, but have no
  // counterpart to Interstitial_CD and add Reward and Skip.
  static constexpr const char* Rewarded_Loading = "DV_Rewarded_Loading";
  static constexpr const char* Rewarded_Load_Success = "DV_Rewarded_Load_Success";
  static constexpr const char* Rewarded_Load_Error = "DV_Rewarded_Load_Error";
  static constexpr const char* Rewarded_WillShow = "DV_Rewarded_WillShow";
  static constexpr const char* Rewarded_Show_Success = "DV_Rewarded_Show_Success";
  static constexpr const char* Rewarded_Show_Error = "DV_Rewarded_Show_Error";
  static constexpr const char* Rewarded_NoAd = "DV_Rewarded_NoAd";
  static constexpr const char* Rewarded_Reward = "DV_Rewarded_Reward";
  static constexpr const char* Rewarded_Skip = "DV_Rewarded_Skip";
  static constexpr const char* Rewarded_Clicked = "DV_Rewarded_Clicked";
  static constexpr const char* Rewarded_Close = "DV_Rewarded_Close";
  // Sent by ReportManager's methods of the same names, GameEnd for a loss as well as a win.
  static constexpr const char* GameBegin = "GameBegin";
  static constexpr const char* GameEnd = "GameEnd";
};

}  // namespace Max::Analytics
