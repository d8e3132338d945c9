// The start-up component: what it starts and in which order, the remote services after a good or failed
// dependency check, the remote settings fetch, a duplicate SDK, the app-open advert on a return from the
// background, and its clean-up.
#include "services/sdk.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "services/g_adjust_even_txt.h"
#include "services/req_fix.h"
#include "services_fixture.h"

namespace {

using Max::PlayMan;
using Max::SDK;
using Max::Analytics::ReportManager;
using platform::Clock;
using platform::sdk::DependencyStatus;
using platform::sdk::FetchFailureReason;
using platform::sdk::FetchStatus;
using services_testing::At;
using services_testing::ServicesTest;

class SdkTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ReportManager::isOK = false;  // as at the start of a run
  }
  // Adding the component does the start-up work at once: the order test below looks at the
  // recorded calls without running a frame first.
  static SDK* StartSdk() {
    platform::Object* o = platform::Object::Create("Services");
    return o->AddComponent<SDK>();
  }
  // Gives the place of the first call with this name, or -1 if there was none. The const_cast is
  // needed because S() can't be called from a const method.
  int Index(const std::string& call) const {
    const auto& all = const_cast<SdkTest*>(this)->S().calls.All();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].name == call) return static_cast<int>(i);
    return -1;
  }
  // Counts every app-open advert shown since the install, the one at the start included, so
  // callers compare the number before and after a step.
  int AppOpenShows() {
    int n = 0;
    for (const std::string& f : Shown()) n += f == "app_open";
    return n;
  }
};

TEST_F(SdkTest, StartsProfileAdvertsDependencyCheckAndSocialInThatOrder) {
  StartSdk();
  EXPECT_TRUE(SDK::IsSDK);
  EXPECT_TRUE(platform::Prefs::HasKey("Dovrin_PlayMan_"));
  EXPECT_NE(platform::FindObjectOfType<Max::Analytics::GAdjustEvenTxt>(), nullptr);
  const int ads = Index("ads.Initialize"), check = Index("remote.CheckDependencies"),
            social = Index("social.Initialize");
  // Index gives -1 for a call that was never made. With ads at 0 or more, the two comparisons
  // further down also prove that the check and the social start were recorded, since each must be
  // larger than the one before.
  ASSERT_GE(ads, 0);
  EXPECT_LT(Index("ads.SetUserId"), ads);
  EXPECT_LT(ads, check);
  EXPECT_LT(check, social);
  EXPECT_EQ(S().calls.Of("ads.SetUserId")[0]["user_id"], PlayMan::Instance().GetUUID());
  ChangeScene();
  EXPECT_NE(platform::FindObjectOfType<SDK>(), nullptr);  // kept across scene loads
}

TEST_F(SdkTest, AGoodDependencyCheckStartsAnalyticsRemoteSettingsAndMessaging) {
  SDK* sdk = StartSdk();
  // Starting only asks for the check. Its answer, and the fetch and activation that follow from
  // it, arrive in the frames below, so events stay off until then.
  EXPECT_FALSE(ReportManager::isOK);
  Frames(4);
  EXPECT_TRUE(ReportManager::isOK);
  EXPECT_TRUE(sdk->isFirebaseInitialized);
  EXPECT_EQ(S().calls.Of("remote.SetAnalyticsCollectionEnabled")[0]["enabled"], true);
  EXPECT_EQ(S().calls.Of("remote.SetUserProperty")[0],
            nlohmann::ordered_json({{"name", "sign_up_method"}, {"value", "Google"}}));
  EXPECT_EQ(S().calls.Of("remote.SetUserId")[0]["user_id"], PlayMan::Instance().GetUUID());
  // 1800 seconds are a session timeout of 30 minutes.
  EXPECT_EQ(S().calls.Of("remote.SetSessionTimeout")[0]["seconds"], 1800.0);
  EXPECT_EQ(S().calls.Of("remote.SetDefaults")[0], nlohmann::ordered_json({{"ads_fix_time_second", 60},
                                                                           {"ads_gap", 30},
                                                                           {"ads_gap_reward", 30},
                                                                           {"ads_level_pass", 5},
                                                                           {"ads_random", 1},
                                                                           {"ads_time", 1}}));
  // An expiration of 0 makes any cached values count as stale, so the settings are asked for anew
  // at each start.
  EXPECT_EQ(S().calls.Of("remote.Fetch")[0]["cache_expiration_seconds"], 0.0);
  EXPECT_EQ(S().calls.Count("remote.Activate"), 1);
  EXPECT_EQ(S().calls.Count("remote.GetPushToken"), 1);
  EXPECT_EQ(S().calls.Count("remote.RequestPushPermission"), 1);
  EXPECT_EQ(S().remote.TokenReceived.Count(), 1u);
  EXPECT_EQ(S().remote.MessageReceived.Count(), 1u);
  // The remote values are registered, but the advert layer keeps its own.
  EXPECT_EQ(Max::Dovrin::instance().ad->ads_gap, 30);
  ReportManager::Send("after");
  EXPECT_EQ(Events().back(), "after");
}

TEST_F(SdkTest, AFailedDependencyCheckLogsOneErrorAndKeepsAnalyticsOffForTheRun) {
  for (DependencyStatus status : {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableUpdateRequired}) {
    const std::string name(platform::sdk::DependencyStatusName(status));
    SCOPED_TRACE(name);
    NewInstall();
    // SetUp runs once for the whole test, so the flag is cleared by hand for each status.
    ReportManager::isOK = false;
    // The status must be in place before StartSdk, which asks for the check straight away.
    S().remote.dependencyStatus = status;
    platform::LogCapture log;
    StartSdk();
    Frames(4);
    // Without an argument every logged error is counted. One in total and one with this text
    // together mean that nothing else was logged as an error.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Errors("Could not resolve all Firebase dependencies: " + name), 1);
    EXPECT_FALSE(ReportManager::isOK);
    EXPECT_EQ(S().calls.Count("remote.SetDefaults"), 0);
    EXPECT_EQ(S().calls.Count("remote.Fetch"), 0);
    EXPECT_EQ(S().calls.Count("remote.LogEvent"), 0);    // the advert loads' events were dropped
    EXPECT_EQ(S().calls.Count("attribution.Start"), 1);  // adverts and attribution go on
    EXPECT_GE(S().calls.Count("ads.LoadAd"), 2);
  }
}

TEST_F(SdkTest, OnlyASuccessfulFetchIsActivated) {
  struct Case {
    FetchStatus status;
    FetchFailureReason reason;
    int activations;
  };
  // A fetch that is still pending counts like a failed one: the values are activated only on
  // Success.
  for (const Case c : {Case{FetchStatus::Success, FetchFailureReason::None, 1},
                       Case{FetchStatus::Failure, FetchFailureReason::Throttled, 0},
                       Case{FetchStatus::Failure, FetchFailureReason::Error, 0},
                       Case{FetchStatus::Pending, FetchFailureReason::None, 0}}) {
    // The trace number holds the status in its tens and the failure reason in its units.
    SCOPED_TRACE(static_cast<int>(c.status) * 10 + static_cast<int>(c.reason));
    NewInstall();
    platform::sdk::FetchScript script;
    script.info.lastFetchStatus = c.status;
    script.info.failureReason = c.reason;
    // The scripted answer has to be set after the new install and before the start, as the start
    // leads to the fetch without any further call from the test.
    S().remote.ScriptFetch(script);
    StartSdk();
    Frames(5);
    EXPECT_EQ(S().calls.Count("remote.Activate"), c.activations);
  }
}

TEST_F(SdkTest, ASecondSdkRemovesItselfWithoutStartingAnything) {
  StartSdk();
  Frames(2);
  // A Ref turns false once its object is destroyed, which lets the test see that the second
  // component is gone.
  platform::Ref<SDK> second;
  platform::SceneManager::SetSceneCount([] { return 1; });
  // The loader plays the part of the first scene, which brings its own Services object each time
  // it loads. The first component has outlived the scene change, so two exist until the new one
  // removes itself.
  platform::SceneManager::SetLoader([&second](int, platform::Scene& scene) {
    second = platform::Object::CreateRootIn(scene, "Services")->AddComponent<SDK>();
    return true;
  });
  platform::SceneManager::LoadScene(0);  // the first scene again
  Frames(3);
  EXPECT_FALSE(second);
  EXPECT_EQ(platform::FindObjectsOfType<SDK>().size(), 1u);
  // One call of each kind in total: the second component went away before it could start any
  // service again.
  EXPECT_EQ(S().calls.Count("ads.Initialize"), 1);
  EXPECT_EQ(S().calls.Count("remote.CheckDependencies"), 1);
  EXPECT_EQ(S().calls.Count("social.Initialize"), 1);
}

TEST_F(SdkTest, AReturnAfterAtLeast45SecondsAwayAsksForAnAppOpenAdvert) {
  struct Case {
    int startMillis;  // of the second in which the app is paused
    double away;
    bool pause;
    int shows;
  };
  // The time away is counted from the start of the second in which the app was paused. With a
  // pause at 12:10:00.6 and 44.5 seconds away, the return is at 12:10:45.1, which counts as 45 and
  // shows an advert. With 44.0 seconds away the return is at 12:10:44.6, which is too short. A
  // pause on the full second gains nothing, so 44.9 stays below the limit and 45.0 reaches it.
  const std::vector<Case> cases = {
      {0, 30, true, 0},   {600, 44.0, true, 0}, {0, 44.9, true, 0}, {600, 44.5, true, 1},
      {0, 45.0, true, 1}, {0, 300, true, 1},    {0, 0.1, false, 1},  // no pause seen since start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startMillis) + " ms, " + std::to_string(c.away) + " s away");
    NewInstall();
    StartSdk();
    Seconds(3);  // the start's own app-open advert has come and gone, and the next one is loaded
    // The start shows an app-open advert of its own, so only the difference from this number
    // belongs to the return.
    const int before = AppOpenShows();
    const platform::DateTime t0 = At(12, 10, 0).AddSeconds(c.startMillis / 1000.0);
    Clock::Set(t0);
    // Without this call only the clock moves, and the return below is the first pause message the
    // component gets.
    if (c.pause) platform::Engine::SendApplicationPause(true);
    Clock::Set(t0.AddSeconds(c.away));
    platform::Engine::SendApplicationPause(false);
    EXPECT_EQ(AppOpenShows() - before, c.shows);
  }
}

TEST_F(SdkTest, NoAppOpenAdvertOnReturnWithRemovalOn) {
  StartSdk();
  Seconds(3);
  // Removal is switched on only after the start's adverts have run, and 120 seconds is well over
  // the limit of 45, so nothing but the removal can hold the advert back.
  PlayMan::Instance().SetRemoveAd();
  const int before = AppOpenShows();
  platform::Engine::SendApplicationPause(true);
  Clock::Set(Clock::Now().AddSeconds(120));
  platform::Engine::SendApplicationPause(false);
  EXPECT_EQ(AppOpenShows(), before);
}

TEST_F(SdkTest, TheSocialServiceIsActivatedOnlyWhenItInitialised) {
  for (bool works : {true, false}) {
    NewInstall();
    // Set before the start, because the result of the initialisation decides whether ActivateApp
    // is called.
    S().social.initializeSucceeds = works;
    StartSdk();
    Frames(2);
    EXPECT_EQ(S().calls.Count("social.ActivateApp"), works ? 1 : 0);
  }
}

TEST_F(SdkTest, DestroyingTheSdkUnsubscribesItsMessagingHandlers) {
  SDK* sdk = StartSdk();
  Frames(4);
  ASSERT_EQ(S().remote.TokenReceived.Count(), 1u);
  platform::Destroy(sdk->GetObject());
  // The destroyed component is cleaned up by the time this frame has passed, so the handlers are
  // counted only after it.
  Frames();
  EXPECT_EQ(S().remote.TokenReceived.Count(), 0u);
  EXPECT_EQ(S().remote.MessageReceived.Count(), 0u);
  // A token that arrives now must not reach a handler of the destroyed component.
  S().remote.PostToken("t");
  Frames();  // nothing listens any more
}

}  // namespace
