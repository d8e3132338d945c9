// The device services: the country, social login, login status and share answers (and who hears them), and the
// haptics the vibration calls play.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "services_fixture.h"

namespace {

using Max::Dovrin;
using platform::sdk::ShareResult;
using platform::sdk::SocialLoginResult;
using platform::sdk::SocialLoginStatus;
using services_testing::ServicesTest;
using testing::ElementsAre;
using testing::IsEmpty;

using DovrinTest = ServicesTest;

// Collects the flags a callback hears.
struct Answers {
  // One entry is added for each call, in order, so ElementsAre checks both what was answered and
  // how many times.
  std::vector<bool> heard;
  Dovrin::BoolCallback Callback() {
    // The callback holds a pointer to this object and not a copy, so an Answers must stay in place
    // until no frame can deliver an answer to it any more.
    return [this](bool b) { heard.push_back(b); };
  }
};

TEST_F(DovrinTest, TheCountryIsTheLocalesTwoLettersOrEmpty) {
  for (const char* country : {"US", "DE", ""}) {
    // Both getters hand on the locale's text unchanged. For "US" the ISO3 getter also gives "US",
    // two letters and not three, and an empty locale gives an empty string rather than a default
    // country.
    S().locale.country = country;
    EXPECT_EQ(Dovrin::instance().getCountry(), country);
    EXPECT_EQ(Dovrin::instance().getISO3Country(), country);
  }
}

TEST_F(DovrinTest, AShareGoesThroughUnlessCancelledOrFailed) {
  struct Case {
    const char* name;
    ShareResult result;
    bool expected;
  };
  // The result's members are the cancelled flag, the error text and the post id. A missing post id
  // still counts as shared; only the flag or an error text turns the answer to false.
  const std::vector<Case> cases = {
      {"no post id", {false, "", ""}, true},
      {"with a post id", {false, "", "post-1"}, true},
      {"cancelled", {true, "", ""}, false},
      {"failed", {false, "network down", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S().social.ScriptShare(c.result);
    Answers a;
    Dovrin::instance().ShareToFacebook("https://apps.example.com/p", a.Callback());
    EXPECT_THAT(a.heard, IsEmpty());  // answered later
    Frames();
    EXPECT_THAT(a.heard, ElementsAre(c.expected));
  }
  // Each case shares the same link, so the last recorded call stands for them all: the title,
  // description and picture go out as empty strings, not left out.
  const auto share = S().calls.Of("social.ShareLink").back();
  EXPECT_EQ(share, nlohmann::ordered_json(
                       {{"url", "https://apps.example.com/p"}, {"title", ""}, {"description", ""}, {"picture", ""}}));
}

TEST_F(DovrinTest, LoginAnswersWithWhetherThePlayerIsLoggedInAfterwards) {
  struct Case {
    const char* name;
    bool loggedInBefore;
    SocialLoginResult::Status status;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"success", false, SocialLoginResult::Status::Success, true},
      {"cancelled", false, SocialLoginResult::Status::Cancelled, false},
      {"cancelled while logged in", true, SocialLoginResult::Status::Cancelled, true},
      {"error", false, SocialLoginResult::Status::Error, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer follows the login state after the attempt, not the result's status. In the third
    // case the player was logged in already, so cancelling still answers true.
    S().social.loggedIn = c.loggedInBefore;
    SocialLoginResult result;
    result.status = c.status;
    S().social.ScriptLogin(result);
    Answers a;
    Dovrin::instance().FacebookLogin(a.Callback());
    Frames();
    EXPECT_THAT(a.heard, ElementsAre(c.expected));
  }
  EXPECT_EQ(S().calls.Of("social.LogInWithReadPermissions")[0]["permissions"],
            nlohmann::ordered_json({"public_profile", "email"}));
}

// No frame runs between the two requests, so both are open when the second callback takes the
// place of the first. Each request still gets its answer: the second callback hears true twice and
// the first hears nothing.
TEST_F(DovrinTest, ASecondRequestTakesTheAnswersOfBoth) {
  Answers first, second;
  Dovrin::instance().FacebookLogin(first.Callback());
  Dovrin::instance().FacebookLogin(second.Callback());
  Frames();
  EXPECT_THAT(first.heard, IsEmpty());
  EXPECT_THAT(second.heard, ElementsAre(true, true));
}

TEST_F(DovrinTest, LoginStatusIsTrueOnlyWithoutErrorOrFailure) {
  struct Case {
    SocialLoginStatus status;
    bool expected;
  };
  // The failure flag and the error text each turn the answer to false on their own, and so do both
  // together.
  for (const Case& c : {Case{{false, "", "u"}, true}, Case{{true, "", ""}, false}, Case{{false, "no app", ""}, false},
                        Case{{true, "no app", ""}, false}}) {
    S().social.ScriptLoginStatus(c.status);
    Answers a;
    Dovrin::instance().FaceBookLoginStatus(a.Callback());
    Frames();
    EXPECT_THAT(a.heard, ElementsAre(c.expected)) << c.status.failed << " " << c.status.error;
  }
}

TEST_F(DovrinTest, AnAnswerForAnEarlierProcessReachesNobody) {
  Answers a;
  Dovrin::instance().ShareToFacebook("https://apps.example.com/p", a.Callback());
  // No frame has run since the share, so its answer is still pending here. The two frames
  // afterwards give a late answer the chance to arrive.
  Restart();  // the old services are retired with their pending answers
  Frames(2);
  EXPECT_THAT(a.heard, IsEmpty());
}

TEST_F(DovrinTest, VibrationCallsPlayTheLibrarysHaptics) {
  Dovrin& d = Dovrin::instance();
  // The short call plays Selection and the long one LightImpact, as the expected list below shows
  // by its order; only the explicit preset plays HeavyImpact.
  d.vibrateShort();
  d.vibrateLong();
  d.vibrate(platform::sdk::HapticPreset::HeavyImpact);
  // Two numbers play a single emphasis. The third number in the next call is a length in seconds
  // and makes it a constant vibration.
  d.vibrate(0.5f, 0.25f);
  d.vibrate(0.5f, 0.25f, 2.f);
  d.vibrateEnabled(false);
  EXPECT_FALSE(d.getVibrateEnabled());
  std::vector<std::string> presets;
  for (const auto& c : S().calls.Of("haptics.PlayPreset")) presets.push_back(c["preset"]);
  EXPECT_EQ(presets,
            (std::vector<std::string>{std::string(HapticPresetName(platform::sdk::HapticPreset::Selection)),
                                      std::string(HapticPresetName(platform::sdk::HapticPreset::LightImpact)),
                                      std::string(HapticPresetName(platform::sdk::HapticPreset::HeavyImpact))}));
  EXPECT_EQ(S().calls.Count("haptics.PlayEmphasis"), 1);
  EXPECT_EQ(S().calls.Of("haptics.PlayConstant")[0]["seconds"], 2.0);
}

}  // namespace
