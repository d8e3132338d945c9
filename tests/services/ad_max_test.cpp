// The advert layer against the scripted mediation and attribution services: what each show request does with
// and without a loaded advert and with advert removal, the outcome callbacks and events of closed and failed
// adverts, the load back-off, the next-advert time, the random choice, revenue and the formats made at start.
#include "services/ad_max.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "services/req_fix.h"
#include "services/revenue_ad.h"
#include "services_fixture.h"

namespace {

using Max::Dovrin;
using Max::PlayMan;
using Max::Ad::AdBase;
using Max::Analytics::REQ_FIX;
using platform::Clock;
using platform::Prefs;
using platform::sdk::AdFormat;
using platform::sdk::AdInfo;
using platform::sdk::AdShowScript;
using services_testing::At;
using services_testing::ServicesTest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using AdMaxTest = ServicesTest;

// The layer is looked up on each call instead of being kept, so lambdas in a case table built
// before Restart() reach whatever Dovrin holds when they run. Dovrin's ad must be set by then.
AdBase& Ad() {
  return *Dovrin::instance().ad;
}

// Records which callback ran, and how many analytics events had been sent at that moment.
struct Heard {
  // Names in the order the callbacks ran. Entry i belongs with entry i of eventsAtCall.
  std::vector<std::string> calls;
  std::vector<std::size_t> eventsAtCall;
  // The returned callback keeps pointers to this object and to the services but its own copy of
  // the name. Both must therefore outlive a pending advert, and the Heard must not be moved
  // meanwhile.
  std::function<void()> Note(const std::string& name, const platform::sdk::ScriptedServices& s) {
    return [this, name, &s] {
      calls.push_back(name);
      eventsAtCall.push_back(s.remote.Events().size());
    };
  }
};

// Removal turns an interstitial request into an immediate completion, so game code waiting on the
// callback carries on as if an advert had closed.
TEST_F(AdMaxTest, ShowAdWithRemovalRunsTheCallbackInsideTheCallAndSendsNothing) {
  StartAdverts();
  PlayMan::Instance().SetRemoveAd();
  // An advert is loaded at this point, so the silence that follows comes from the removal and not
  // from a missing advert.
  ASSERT_TRUE(Ad().AdIsReady());
  const std::size_t events = Events().size();
  const int calls = static_cast<int>(S().calls.All().size());
  int closed = 0;
  Ad().ShowAd("Win", "Next", [&] { ++closed; });
  EXPECT_EQ(closed, 1);
  // Queued notifications are delivered as frames run. A few frames would expose a second run of
  // the callback or a late service call.
  Frames(3);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Events().size(), events);
  EXPECT_EQ(static_cast<int>(S().calls.All().size()), calls);  // no show, no load, no event
}

// The order matters to callers: the callback runs between the two events, so a request made inside
// it puts its own events before the outer NoAd. RandomAds shows this nesting when neither format
// is loaded.
TEST_F(AdMaxTest, WithNothingLoadedTheCallbackRunsBeforeTheNoAdvertEvent) {
  struct Case {
    AdFormat format;
    std::function<void(Heard&, platform::sdk::ScriptedServices&)> show;
    std::string willShow, noAd, callback;
  };
  const std::vector<Case> cases = {
      {AdFormat::Interstitial,
       [](Heard& h, platform::sdk::ScriptedServices& s) { Ad().ShowAd("Win", "Next", h.Note("close", s)); },
       REQ_FIX::Interstitial_WillShow, REQ_FIX::Interstitial_NoAd, "close"},
      {AdFormat::Rewarded,
       [](Heard& h, platform::sdk::ScriptedServices& s) {
         // The three callbacks carry different names, so a wrong or additional one shows up in the
         // recorded list.
         Ad().ShowRewardAd("Shop", "Coins", h.Note("success", s), h.Note("error", s), h.Note("skip", s));
       },
       REQ_FIX::Rewarded_WillShow, REQ_FIX::Rewarded_NoAd, "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::sdk::AdFormatName(c.format)));
    Restart();
    // The failure has to be scripted before StartAdverts, because starting is what makes the first
    // load request.
    S().ads.NextLoadFails(c.format);
    StartAdverts();
    // Counted after the start, so that the loading events of the start-up are left out.
    const std::size_t before = Events().size();
    Heard heard;
    c.show(heard, S());
    ASSERT_THAT(heard.calls, ElementsAre(c.callback));  // at once, inside the call
    EXPECT_THAT(EventsSince(before), ElementsAre(c.willShow, c.noAd));
    EXPECT_EQ(heard.eventsAtCall[0], before + 1);  // after WillShow, before NoAd
    const auto params = S().remote.Events().back()["params"];
    // The first argument of the show call is what the event carries as ad_scenes.
    EXPECT_EQ(params["ad_scenes"], c.format == AdFormat::Rewarded ? "Shop" : "Win");
    EXPECT_THAT(Shown(), IsEmpty());
  }
}

// Removal covers interstitials but not rewarded adverts, which the player asks for in exchange for
// something. The request must reach the screen and end in "success", not be completed unseen as
// ShowAd does.
TEST_F(AdMaxTest, ARewardedAdvertStillShowsWithRemovalOn) {
  StartAdverts();
  PlayMan::Instance().SetRemoveAd();
  Heard heard;
  Ad().ShowRewardAd("Shop", "Coins", heard.Note("success", S()), heard.Note("error", S()), heard.Note("skip", S()));
  Frames(3);
  EXPECT_THAT(Shown(), ElementsAre("rewarded"));
  EXPECT_THAT(heard.calls, ElementsAre("success"));
}

// Each case scripts how the show will end, makes the request, and then lets frames deliver the
// result. Both a normal close and a failed display lead to one new load, but a failed display
// leaves the next-advert time alone.
TEST_F(AdMaxTest, AClosedAdvertReportsItsOutcomeReloadsAndMovesTheNextAdvertTime) {
  struct Case {
    const char* name;
    AdFormat format;
    AdShowScript script;
    std::vector<std::string> calls;
    std::vector<std::string> events;  // after the show's own Displayed/WillShow events
    const char* nextAdvert;           // stored next-advert time, or "" when unchanged (absent)
  };
  // Also used for the interstitial case, where the reward makes no difference: an interstitial has
  // just the one callback.
  AdShowScript rewardedClose;
  rewardedClose.reward = true;
  AdShowScript skippedClose;
  skippedClose.reward = false;
  AdShowScript failed;
  failed.displayFails = true;
  // The event order differs by format and is part of the check. A closed rewarded advert sends
  // Loading before Close, while an interstitial sends Close before Loading. An interstitial that
  // fails to display still runs "close", so the caller is not left waiting.
  const std::vector<Case> cases = {
      {"rewarded with reward",
       AdFormat::Rewarded,
       rewardedClose,
       {"success"},
       {REQ_FIX::Rewarded_Reward, REQ_FIX::Rewarded_Loading, REQ_FIX::Rewarded_Close},
       "2026-12-23 12:00:30"},
      {"rewarded skipped",
       AdFormat::Rewarded,
       skippedClose,
       {"skip"},
       {REQ_FIX::Rewarded_Skip, REQ_FIX::Rewarded_Loading, REQ_FIX::Rewarded_Close},
       "2026-12-23 12:00:30"},
      {"rewarded display failed",
       AdFormat::Rewarded,
       failed,
       {"error"},
       {REQ_FIX::Rewarded_Loading, REQ_FIX::Rewarded_Show_Error},
       ""},
      {"interstitial closed",
       AdFormat::Interstitial,
       rewardedClose,
       {"close"},
       {REQ_FIX::Interstitial_Close, REQ_FIX::Interstitial_Loading},
       "2026-12-23 12:00:30"},
      {"interstitial display failed",
       AdFormat::Interstitial,
       failed,
       {"close"},
       {REQ_FIX::Interstitial_Show_Error, REQ_FIX::Interstitial_Loading},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A next-advert time left by an earlier case would break the cases that expect none, such as
    // the failed display after two successful closes. Each case therefore begins as a new install.
    NewInstall();
    StartAdverts();
    // The script must be in place before the request, since it decides how that show ends.
    S().ads.ScriptShow(c.format, c.script);
    Heard heard;
    if (c.format == AdFormat::Rewarded)
      Ad().ShowRewardAd("Win", "Claim", heard.Note("success", S()), heard.Note("error", S()), heard.Note("skip", S()));
    else
      Ad().ShowAd("Win", "Next", heard.Note("close", S()));
    EXPECT_THAT(heard.calls, IsEmpty());  // the outcome comes with the notification
    // Both counts are taken after the request and before the frames, so they separate the events
    // of asking from the events of the outcome.
    const std::size_t before = Events().size();
    const int loads = S().calls.Count("ads.LoadAd");
    Frames(3);
    EXPECT_THAT(heard.calls, ElementsAreArray(c.calls));
    std::vector<std::string> after;
    // The success reports of the show and of the reload fall into the same frames. They are
    // dropped here so that the comparison covers just the outcome events and their order relative
    // to Loading.
    for (const std::string& e : EventsSince(before))
      if (e != REQ_FIX::Rewarded_Show_Success && e != REQ_FIX::Interstitial_Show_Success &&
          e != REQ_FIX::Rewarded_Load_Success && e != REQ_FIX::Interstitial_Load_Success)
        after.push_back(e);
    EXPECT_THAT(after, ElementsAreArray(c.events));
    // One load exactly: none would leave the format empty after its first show, and two would mean
    // a duplicate request.
    EXPECT_EQ(S().calls.Count("ads.LoadAd"), loads + 1);
    EXPECT_EQ(Prefs::GetString("Dovrin_Ad_last_time"), c.nextAdvert);
  }
}

// The callbacks belong to the format and not to the request, so a later request replaces those of
// an earlier one even when it cannot show anything itself.
TEST_F(AdMaxTest, ASecondRewardedRequestTakesOverTheFirstCallersCallbacks) {
  StartAdverts();
  AdShowScript held;
  // A held advert stays on screen until CloseShowing, which leaves room for the second request in
  // between.
  held.hold = true;
  S().ads.ScriptShow(AdFormat::Rewarded, held);
  Heard first, second;
  Ad().ShowRewardAd("A", "1", first.Note("success", S()), first.Note("error", S()), first.Note("skip", S()));
  Frames(2);
  // The advert is on screen, so nothing is ready for the second caller: it hears "error" at once...
  Ad().ShowRewardAd("B", "2", second.Note("success", S()), second.Note("error", S()), second.Note("skip", S()));
  // Passing true closes the advert with its reward, hence the "success" that follows.
  ASSERT_TRUE(S().ads.CloseShowing(true));
  Frames(2);
  // ...and the outcome of the advert on screen as well. The first caller hears nothing.
  EXPECT_THAT(first.calls, IsEmpty());
  EXPECT_THAT(second.calls, ElementsAre("error", "success"));
}

// The game-time wait between each load failure of `format` and the next load request.
class RetryWaits {
 public:
  // Create this before the first load is requested, or the first failure goes unheard. The handler
  // captures this object, so it has to stay in place for as long as load failures can be reported.
  RetryWaits(platform::sdk::ScriptedServices& s, AdFormat format) : _s(s), _format(format) {
    s.ads.Events(format).LoadFailed.Add(
        [this](const std::string&, const platform::sdk::AdError&) { _failedAt = platform::Time::time; });
  }
  // Call once a frame.
  void Poll() {
    // A wait is recorded when the load count has risen since the last poll and a failure is
    // pending. A failure at 10.0 s followed by a load seen at 12.0 s gives 2.0. A load with no
    // failure before it, such as the first one, is counted but gives no wait.
    const int loads = Loads();
    if (loads > _loads && _failedAt >= 0) {
      _waits.push_back(platform::Time::time - _failedAt);
      // Cleared so that one failure is paired with one load; a further load without a new failure
      // then adds nothing.
      _failedAt = -1;
    }
    _loads = loads;
  }
  const std::vector<double>& Waits() const { return _waits; }

 private:
  // The MREC is a view and loads through a different service call. The other formats share
  // ads.LoadAd, so their requests are told apart by the recorded format name.
  int Loads() const {
    if (_format == AdFormat::MRec) return _s.calls.Count("ads.LoadAdView");
    int n = 0;
    for (const auto& c : _s.calls.Of("ads.LoadAd")) n += c["format"] == platform::sdk::AdFormatName(_format);
    return n;
  }
  platform::sdk::ScriptedServices& _s;
  AdFormat _format;
  int _loads = 0;
  // Game time of the last failure not yet followed by a load, or -1 when there is none.
  double _failedAt = -1;
  std::vector<double> _waits;
};

// The wait doubles from 2 s and stops growing at 64 s: the sixth failure reaches 64, and the
// seventh and eighth stay there. One success puts the count back to 0, so the next failure waits 2
// s again.
TEST_F(AdMaxTest, FailedLoadsWaitLongerEachTimeUpTo64SecondsAndASuccessStartsAgain) {
  struct Case {
    AdFormat format;
    int failures;
    std::vector<int> waits;            // the waits of those failures
    std::function<void()> reload;      // asks for the next load after the success
    std::function<int32_t()> attempt;  // the format's failure count
  };
  // The failure counts are read through AdMax, hence the cast. It is a lambda so that the layer is
  // fetched when a case reads its count, after that case's Restart().
  auto max = [] { return &static_cast<Max::Ad::AdMax&>(Ad()); };
  // The reload step differs by format. Showing a full-screen advert uses it up and its end brings
  // the next load, while the MREC asks for a new load when hidden. The null callbacks show that a
  // caller may leave them out.
  const std::vector<Case> cases = {
      {AdFormat::Interstitial,
       8,
       {2, 4, 8, 16, 32, 64, 64, 64},
       [] { Ad().ShowAd("s", "p", nullptr); },
       [max] { return max()->interstitialRetryAttempt; }},
      {AdFormat::Rewarded,
       3,
       {2, 4, 8},
       [] { Ad().ShowRewardAd("s", "p", nullptr, nullptr, nullptr); },
       [max] { return max()->rewardedAdsRetryAttempt; }},
      {AdFormat::AppOpen,
       3,
       {2, 4, 8},
       [] { Ad().ShowAppOpen("s", "p"); },
       [max] { return max()->appOpenAdsRetryAttempt; }},
      {AdFormat::MRec, 3, {2, 4, 8}, [] { Ad().HidMREC("s", "p"); }, [max] { return max()->mrecAdsRetryAttempt; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::sdk::AdFormatName(c.format)));
    Restart();
    // The view loads once when it is made and once more by the layer; the first of the two succeeds here.
    if (c.format == AdFormat::MRec) S().ads.ScriptLoad(c.format, {});
    // Scripted loads are used up in order, so the sequence is the failures, then one success, then
    // one more failure that is reached after the reload.
    for (int i = 0; i < c.failures; ++i) S().ads.NextLoadFails(c.format);
    S().ads.ScriptLoad(c.format, {});  // the success
    S().ads.NextLoadFails(c.format);   // after it the waits start again at 2 s
    // The listener is attached before Init so that it hears the very first failure.
    RetryWaits waits(S(), c.format);
    Dovrin::instance().Init();
    // Four seconds of slack on top of the waits. For the interstitial that is 4 + 254 = 258 s, or
    // 15480 frames at 60 a second; for the three-failure cases it is 18 s, or 1080 frames.
    double total = 4;
    for (int w : c.waits) total += w;
    for (int f = 0; f < static_cast<int>(total * 60); ++f) {
      Frames();
      waits.Poll();
    }
    // Read before the reload, because the failure scripted after it raises the count again.
    EXPECT_EQ(c.attempt(), 0);
    c.reload();
    // HidMREC requests its load inside the call. Polling now counts that load before its failure
    // arrives; otherwise the next poll would pair the two and record a false wait of about 0 s.
    waits.Poll();
    for (int f = 0; f < 4 * 60; ++f) {
      Frames();
      waits.Poll();
    }
    std::vector<int> expected = c.waits;
    expected.push_back(2);
    // Fatal on a mismatch, because the loop below indexes both lists by the same position.
    ASSERT_EQ(waits.Waits().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Resumed in the first frame after the wait has passed.
      EXPECT_GE(waits.Waits()[i], expected[i]) << "retry " << i;
      // The tolerance of 0.05 s is three frames at 60 a second.
      EXPECT_LE(waits.Waits()[i], expected[i] + 0.05) << "retry " << i;
    }
  }
}

// The gap is added to the later of the stored time and the current time. At 12:00:10 with 12:00:30
// stored, another 30 s gives 12:01:00 and not 12:00:40, so a second advert closed soon after the
// first extends the pause.
TEST_F(AdMaxTest, GapsOfAdvertsClosedInQuickSuccessionAddUp) {
  struct Step {
    platform::DateTime at;
    int gap;
    const char* stored;
  };
  struct Case {
    const char* name;
    const char* storedBefore;  // nullptr: nothing stored
    std::vector<Step> steps;
  };
  // A passed time has no influence, a future one is extended, and the date rolls over with the
  // time: 23:59:50 plus 30 s is 00:00:20 on the 24th. Text that is not a time is treated as if
  // nothing were stored.
  const std::vector<Case> cases = {
      {"no stored time",
       nullptr,
       {{At(12, 0, 0), 30, "2026-12-23 12:00:30"}, {At(12, 0, 10), 30, "2026-12-23 12:01:00"}}},
      {"stored time passed", "2026-12-23 11:00:00", {{At(12, 0, 0), 30, "2026-12-23 12:00:30"}}},
      {"stored time ahead", "2026-12-23 12:05:00", {{At(12, 0, 0), 30, "2026-12-23 12:05:30"}}},
      {"across midnight", nullptr, {{At(23, 59, 50), 30, "2026-12-24 00:00:20"}}},
      {"unreadable stored time", "soon", {{At(12, 0, 0), 30, "2026-12-23 12:00:30"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.storedBefore) Prefs::SetString("Dovrin_Ad_last_time", c.storedBefore);
    platform::LogCapture log;
    for (const Step& s : c.steps) {
      Clock::Set(s.at);
      Ad().setAdLastTime(s.gap);
      // The saved preference and the layer's own AD_Last_time must stay equal after each step.
      EXPECT_EQ(Prefs::GetString("Dovrin_Ad_last_time"), s.stored);
      EXPECT_EQ(Ad().AD_Last_time, s.stored);
    }
    // The unreadable value earns one warning. A missing or passed time is ordinary and earns none.
    EXPECT_EQ(log.Warnings("Dovrin_Ad_last_time"), c.storedBefore && std::string(c.storedBefore) == "soon" ? 1 : 0);
  }
}

// Counters 0 and 3 choose the rewarded advert and 4 the interstitial. A 4 with no interstitial
// loaded goes to the rewarded advert, and a rewarded request that finds nothing falls back to an
// interstitial.
TEST_F(AdMaxTest, RandomAdsPicksByTheCounterAndFallsBackToAnInterstitial) {
  struct Case {
    int num;
    bool removal, interstitialLoaded, rewardedLoaded;
    std::vector<std::string> shown;
    std::vector<std::string> events;  // the requests' events
  };
  // With neither loaded, the four events are nested: the rewarded error callback makes the
  // interstitial request before Rewarded_NoAd is sent, so both interstitial events sit between the
  // two rewarded ones. With removal on, a loaded interstitial is preferred even for counter 3
  // because it completes unseen; without one, the rewarded advert is shown.
  const std::vector<Case> cases = {
      {3, false, true, true, {"rewarded"}, {REQ_FIX::Rewarded_WillShow}},
      {0, false, true, true, {"rewarded"}, {REQ_FIX::Rewarded_WillShow}},
      {4, false, true, true, {"interstitial"}, {REQ_FIX::Interstitial_WillShow}},
      {4, false, false, true, {"rewarded"}, {REQ_FIX::Rewarded_WillShow}},
      {4,
       false,
       false,
       false,
       {},
       {REQ_FIX::Rewarded_WillShow, REQ_FIX::Interstitial_WillShow, REQ_FIX::Interstitial_NoAd,
        REQ_FIX::Rewarded_NoAd}},
      {3, true, true, true, {}, {}},  // removal: the interstitial completes at once, unseen
      {3, true, false, true, {"rewarded"}, {REQ_FIX::Rewarded_WillShow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("num " + std::to_string(c.num) + (c.removal ? " removal" : "") +
                 (c.interstitialLoaded ? " interstitial" : "") + (c.rewardedLoaded ? " rewarded" : ""));
    Restart();
    if (!c.interstitialLoaded) S().ads.NextLoadFails(AdFormat::Interstitial);
    if (!c.rewardedLoaded) S().ads.NextLoadFails(AdFormat::Rewarded);
    StartAdverts();
    if (c.removal) PlayMan::Instance().SetRemoveAd();
    const std::size_t before = Events().size();
    Ad().RandomAds(c.num, "Win");
    // No frame has run since the request, so the show itself must already have been asked for
    // inside the call.
    EXPECT_THAT(Shown(), ElementsAreArray(c.shown));
    EXPECT_THAT(EventsSince(before), ElementsAreArray(c.events));
    // The scene is the fixed word "RandomAds" even though the caller passed "Win", and that
    // includes the events of the fallback request.
    for (const auto& e : S().remote.Events())
      if (e["params"].contains("ad_scenes")) {
        EXPECT_EQ(e["params"]["ad_scenes"], "RandomAds");
      }
  }
}

// Two figures come from one payment: attribution receives 0.5 x 0.9 = 0.45, while the running
// total grows by the full 0.5. Five formats take the total from 1.25 to 3.75.
TEST_F(AdMaxTest, RevenueOfEveryFormatGoesToAttributionAtNinetyPercentAndWholeToTheTotal) {
  // Stored before the start, so the total has to continue from the saved amount instead of from
  // zero.
  Prefs::SetFloat("Dovrin_Revenue_adTotal", 1.25f);
  StartAdverts();
  const AdFormat formats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec,
                              AdFormat::AppOpen};
  // 1.25 and steps of 0.5 are exact in a float, so this sum can also be compared as a double
  // below.
  float total = 1.25f;
  for (AdFormat f : formats) {
    SCOPED_TRACE(std::string(platform::sdk::AdFormatName(f)));
    AdInfo info{f, "unit", "NetworkX", "Place", 0.5, "exact"};
    // The lambda holds its own copy of info because the notification is delivered later, by the
    // next frame.
    S().ads.Notify(f, [info](platform::sdk::AdEvents& e) { e.RevenuePaid.Emit(info); });
    Frames();
    const auto record = S().calls.Of("attribution.TrackAdRevenue").back();
    EXPECT_DOUBLE_EQ(record["revenue"].get<double>(), 0.45);
    EXPECT_EQ(record["currency"], "USD");
    EXPECT_EQ(record["source"], "applovin_max_sdk");
    EXPECT_EQ(record["network"], "NetworkX");
    EXPECT_EQ(record["ad_unit"], "unit");
    EXPECT_EQ(record["placement"], "Place");
    total += 0.5f;
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Dovrin_Revenue_adTotal"), total);
    EXPECT_DOUBLE_EQ(Max::RevenueAd::instance().get(), total);
  }
  // One record per format, which rules out a payment being reported twice.
  EXPECT_EQ(S().calls.Count("attribution.TrackAdRevenue"), 5);
}

// The key and user id must be given before the mediation is initialised, and the id is registered
// with attribution before that service starts. Both services get the same UUID, so their records
// can be matched to one player.
TEST_F(AdMaxTest, StartUpGivesTheKeyAndIdThenStartsAttributionAndEveryFormat) {
  StartAdverts();
  const std::string uuid = PlayMan::Instance().GetUUID();
  // Calls to other services may fall in between; just the relative order of the advert and
  // attribution calls is kept.
  std::vector<std::string> order;
  for (const auto& c : S().calls.All())
    if (c.name.rfind("ads.", 0) == 0 || c.name.rfind("attribution.", 0) == 0) order.push_back(c.name);
  ASSERT_GE(order.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(order.begin(), order.begin() + 6),
              ElementsAre("ads.SetSdkKey", "ads.SetUserId", "attribution.AddGlobalCallbackParameter", "ads.Initialize",
                          "attribution.Start", "ads.LoadAd"));
  // The check reads whether the key was empty, not the key itself.
  EXPECT_EQ(S().calls.Of("ads.SetSdkKey")[0]["empty"], false);
  EXPECT_EQ(S().ads.UserId(), uuid);
  EXPECT_EQ(S().calls.Of("attribution.AddGlobalCallbackParameter")[0]["key"], "Dovrin_USER_ID");
  EXPECT_EQ(S().calls.Of("attribution.AddGlobalCallbackParameter")[0]["value"], uuid);
  const auto start = S().calls.Of("attribution.Start")[0];
  EXPECT_EQ(start["has_app_token"], true);
  EXPECT_EQ(start["environment"], "production");
  EXPECT_EQ(start["log_level"], static_cast<int>(platform::sdk::AttributionLogLevel::Suppress));
  std::vector<std::string> loads, views;
  for (const auto& c : S().calls.Of("ads.LoadAd")) loads.push_back(c["format"]);
  for (const auto& c : S().calls.Of("ads.CreateAdView")) views.push_back(c["format"]);
  EXPECT_THAT(loads, ElementsAre("rewarded", "interstitial", "app_open"));
  EXPECT_THAT(views, ElementsAre("mrec", "banner"));
  const auto extra = S().calls.Of("ads.SetAdViewExtraParameter");
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(extra[0]["key"], "adaptive_banner");
  EXPECT_EQ(extra[0]["value"], "false");
  // An alpha of 0 makes the view's background fully transparent.
  EXPECT_EQ(S().calls.Of("ads.SetAdViewBackgroundColor")[0]["rgba"], nlohmann::ordered_json({0, 0, 0, 0}));
  // The banner shows itself with its first advert; the MREC waits for ShowMREC.
  EXPECT_EQ(S().calls.Count("ads.ShowAdView"), 1);
  EXPECT_EQ(S().calls.Count("ads.StartAdViewAutoRefresh"), 1);
}

// Removal is set before the start here, so the banner, MREC and app-open advert are never created.
// The interstitial is still loaded although ShowAd will not display it.
TEST_F(AdMaxTest, WithRemovalAtStartOnlyRewardedAndInterstitialAreMade) {
  PlayMan::Instance().SetRemoveAd();
  platform::LogCapture log;
  StartAdverts();
  // Three seconds go past the two-second limit for the start-up app-open advert, so a late attempt
  // to show one would be seen.
  Seconds(3);
  std::vector<std::string> loads;
  for (const auto& c : S().calls.Of("ads.LoadAd")) loads.push_back(c["format"]);
  EXPECT_THAT(loads, ElementsAre("rewarded", "interstitial"));
  EXPECT_EQ(S().calls.Count("ads.CreateAdView"), 0);
  // From here on, showing or hiding a format that was not made must reach no service and log no
  // error, so game code need not check for removal first.
  const int calls = static_cast<int>(S().calls.All().size());
  Ad().ShowBanner("Menu", "Bottom");
  Ad().ShowMREC("Win", "Middle");
  Ad().ShowAppOpen("GamePlay", "ComeBack");
  Ad().HidBanner("Menu", "Bottom");
  Ad().HidMREC("Win", "Middle");
  Frames(3);
  EXPECT_EQ(static_cast<int>(S().calls.All().size()), calls);
  EXPECT_EQ(log.Errors(), 0);
}

// Visibility is checked without running a frame, so showing and hiding take effect inside the
// call.
TEST_F(AdMaxTest, BannerAndMrecShowHideAndTheMrecReloadsWhenHidden) {
  StartAdverts();
  const std::string mrec = Dovrin::instance().ad ? static_cast<Max::Ad::AdMax&>(Ad()).mrecAdUnitId : "";
  Ad().ShowMREC("Win", "Middle");
  EXPECT_TRUE(S().ads.IsViewVisible(mrec));
  const int loads = S().calls.Count("ads.LoadAdView");
  Ad().HidMREC("Win", "Middle");
  EXPECT_FALSE(S().ads.IsViewVisible(mrec));
  // Hiding the MREC requests exactly one new advert, ready for the next time it is shown.
  EXPECT_EQ(S().calls.Count("ads.LoadAdView"), loads + 1);
  const std::string banner = static_cast<Max::Ad::AdMax&>(Ad()).bannerAdUnitId;
  // Nothing has called ShowBanner yet: the banner came up by itself at the start. That is why
  // hiding is tested before showing.
  EXPECT_TRUE(S().ads.IsViewVisible(banner));
  Ad().HidBanner("Menu", "Bottom");
  EXPECT_FALSE(S().ads.IsViewVisible(banner));
  Ad().ShowBanner("Menu", "Bottom");
  EXPECT_TRUE(S().ads.IsViewVisible(banner));
}

TEST_F(AdMaxTest, AnAppOpenAdvertShowsAtStartOnlyIfItLoadedWithinTwoSeconds) {
  struct Case {
    double loadSeconds;
    bool shown;
  };
  for (const Case c : {Case{0, true}, Case{1.5, true}, Case{2.5, false}}) {
    SCOPED_TRACE(c.loadSeconds);
    Restart();
    // The last value is how long the load takes, in seconds.
    S().ads.ScriptLoad(AdFormat::AppOpen, {true, 0, c.loadSeconds});
    StartAdverts();
    // Just past the two-second limit: the 1.5 s load has been shown by now, and the 2.5 s load has
    // not finished.
    Seconds(2.2);
    EXPECT_EQ(Shown(), c.shown ? std::vector<std::string>{"app_open"} : std::vector<std::string>{});
    // At about 5.2 s the slow advert has long been loaded, yet it must stay unshown so that it
    // does not interrupt a game already under way.
    Seconds(3);
    EXPECT_EQ(Shown().size(), c.shown ? 1u : 0u);  // no second try of its own
  }
}

TEST_F(AdMaxTest, AttributionReportsBecomeTrackerEvents) {
  StartAdverts();
  platform::sdk::AttributionInfo info;
  info.trackerName = "Campaign A";
  S().attribution.PostAttributionChanged(info);
  // Taken after the post and before the frame: the report is queued, so its events appear when the
  // frame runs. One report produces two events, both built from the tracker name.
  const std::size_t before = Events().size();
  Frames();
  EXPECT_THAT(EventsSince(before), ElementsAre("TrackerName_Campaign A", "TrackerName_2_Campaign A"));
}

// The first login is on the fixture's starting day and the second on the 24th. Finding the later
// day completes day one, which is reported at that login, before the adverts are started.
TEST_F(AdMaxTest, ALaterLoginDayReportsTheCompletedDayOnceAfterTheMediationIsReady) {
  // Creating PlayMan records the first login day; without it the login after the restart would be
  // day 1 and have no completed day to report.
  PlayMan::Instance();
  Restart();
  Clock::Set(At(9, 0, 0, 24));
  ASSERT_EQ(PlayMan::Instance().GetLoginDay(), 2);  // reported "a_day_revenue_0001" already
  EXPECT_EQ(S().calls.Count("attribution.TrackEvent"), 1);
  StartAdverts();
  EXPECT_EQ(S().calls.Count("attribution.TrackEvent"), 1);  // found stored, not sent again
  // The stored mark is what keeps the start of the adverts from reporting the same day again.
  EXPECT_EQ(Prefs::GetInt("a_day_revenue_0001"), 1);
}

}  // namespace
