// The player profile: made on first use from the settings store (or new for a new install), counting a login
// day whenever the app starts on another calendar date than the last start. Read by the advert layer (removal,
// install id, login day), the service start-up and the network check.
#pragma once

#include <string>

#include "services/play_man_bean.h"

namespace Max {

class PlayMan {
 public:
  // The profile; making it runs the start: load or create, count the login day, store.
  static PlayMan& Instance();

  PlayManBean player;
  std::string playerPrefsTag = "Dovrin_PlayMan_";

  // Nothing beyond making sure the profile exists.
  void Init() {}
  // Turns advert removal on for good and stores the profile.
  void SetRemoveAd();
  bool IsRemoveAd() const { return player.isRemoveAd; }
  const std::string& GetUUID() const { return player.uuid; }
  int GetLoginDay() const { return player.loginDay; }

  PlayMan();

 private:
  // Stores the record and reads it back, so what is used is what a restart would find.
  void UpdateAl();
  void Store();
};

}  // namespace Max
