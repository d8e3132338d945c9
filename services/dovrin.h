// The device-facing singleton of the service layer: the app's one advert object, the count of games finished in
// this run, and haptics, the device's country, social login, login status and link share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/haptics.h"
#include "services/ad_base.h"

namespace Max {

class Dovrin {
 public:
  using BoolCallback = std::function<void(bool)>;

  // Made on first use (with its AdMax); reset with the process.
  static Dovrin& instance();
  Dovrin();
  ~Dovrin();
  Dovrin(const Dovrin&) = delete;
  Dovrin& operator=(const Dovrin&) = delete;

  // Every advert request of the app goes through this one object.
  std::unique_ptr<Ad::AdBase> ad;
  // Games finished (won or lost) in this run; not stored.
  int32_t playNum = 0;
  // The latest caller's callback of each social request; an answer goes to whoever asked last.
  BoolCallback FACEBOOK_LOGIN_CALLBACK;
  BoolCallback FACEBOOK_LOGIN_STATUS_CALLBACK;
  BoolCallback FACEBOOK_SHARE_CALLBACK;

  // Starts the advert layer.
  void Init();

  void vibrateEnabled(bool Vibration);
  bool getVibrateEnabled();
  void vibrateShort();
  void vibrateLong();
  void vibrate(platform::sdk::HapticPreset presetType);
  void vibrate(float amplitude, float frequency);
  void vibrate(float amplitude, float frequency, float duration);

  // Two upper-case letters of the device locale's country, or "" when it names none.
  std::string getCountry();
  std::string getISO3Country();

  // Logs in with "public_profile" and "email"; `callback` hears whether the player is logged in afterwards.
  void FacebookLogin(BoolCallback callback);
  // Asks the device's social network app; `callback` hears true when someone is logged in there.
  void FaceBookLoginStatus(BoolCallback callback);
  // Shares the link `url`; `callback` hears true when the share went through, false when it was cancelled or
  // failed.
  void ShareToFacebook(const std::string& url, BoolCallback callback);

 private:
  // Guards the answers against a Dovrin of an earlier process.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Max
