// An advert layer for page tests of both games: it records every advert request as "Kind(scenes,position)" and
// answers rewarded requests at once as a test says.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/ad_base.h"

namespace pages_testing {

// Records every advert request as "Kind(scenes,position)"; rewarded requests answer as `reward` says, at once.
class RecordingAd final : public Max::Ad::AdBase {
 public:
  enum class Answer { Grant, NoAdvert, Skip, Hold };
  Answer reward = Answer::Grant;
  std::vector<std::string> requests;
  Action heldSuccess;

  void Init() override {}
  void ShowAppOpen(const std::string& s, const std::string& p) override { Note("AppOpen", s, p); }
  void ShowBanner(const std::string& s, const std::string& p) override { Note("ShowBanner", s, p); }
  void HidBanner(const std::string& s, const std::string& p) override { Note("HidBanner", s, p); }
  void ShowMREC(const std::string& s, const std::string& p) override { Note("ShowMREC", s, p); }
  void HidMREC(const std::string& s, const std::string& p) override { Note("HidMREC", s, p); }
  void ShowRewardAd(const std::string& s, const std::string& p, Action success, Action error, Action skip) override {
    Note("Reward", s, p);
    const Action& run = reward == Answer::Grant ? success : reward == Answer::NoAdvert ? error : skip;
    if (reward == Answer::Hold) {
      heldSuccess = std::move(success);
      return;
    }
    if (run) run();
  }
  void ShowAd(const std::string& s, const std::string& p, Action close) override {
    Note("Interstitial", s, p);
    if (close) close();
  }
  bool AdIsReady() override { return true; }
  bool RewardAdIsReady() override { return reward == Answer::Grant; }
  void RandomAds(int, const std::string&) override {}

  // The requests of one kind ("Interstitial", "Reward", ...), as "scenes,position".
  std::vector<std::string> Of(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& r : requests)
      if (r.rfind(kind + "(", 0) == 0) out.push_back(r.substr(kind.size() + 1, r.size() - kind.size() - 2));
    return out;
  }

 private:
  void Note(const char* kind, const std::string& s, const std::string& p) {
    requests.push_back(std::string(kind) + "(" + s + "," + p + ")");
  }
};

}  // namespace pages_testing
