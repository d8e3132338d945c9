// The outside-service adapters: delivery through the main thread's queue, the scripted set a test drives, the
// local set end to end (adverts with the headless presenter, event files, remote settings, social dialogs,
// locale, reachability) and the build settings.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/build_settings.h"
#include "platform/sdk/json_lines_file.h"
#include "platform/sdk/secrets.h"
#include "platform/sdk/services.h"
#include "tests/platform/engine_fixture.h"

namespace {
namespace fs = std::filesystem;
using namespace platform;
using namespace platform::sdk;
using nlohmann::json;

// The shipped settings, named directly: another test may have pointed the content root elsewhere.
const fs::path kSettings = fs::path(PUZZLE_ASSET_DIR) / "Settings";

// Strict counterpart of JsonLinesFile::Read, which skips and counts bad lines: here one bad line
// fails the test. A file that cannot be opened gives an empty list.
std::vector<json> ReadLines(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));  // throws on a torn line
  return out;
}

// Returns the raw bytes for exact comparisons and secret searches; a file that cannot be opened
// reads as empty text.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a set clock, a data folder of its own and a log of advert notifications. Tests
// choose a service set, call Watch for the formats they care about, act, step frames and compare
// _heard.
class SdkTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Written lines carry the time, so a set clock lets tests compare them exactly.
    Clock::Set(DateTime::FromCivil(2024, 5, 1, 12, 0, 0));
    // The process id and test name keep test processes running side by side out of each other's
    // folders.
    _dir = fs::temp_directory_path() / ("sdk_test_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an interrupted run with the same id may have left; files here are appended to,
    // so old lines would be counted.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(_dir);
  }

  // Local services on a temp data folder, the shipped sdk.json with `ads` merged over it.
  LocalServices& Local(json ads = nullptr, std::optional<bool> online = true) {
    LocalOptions o;
    o.dataDir = _dir / "data";
    o.settingsDir = kSettings;
    // A null `ads` means no override. An empty object would still count as a patch.
    if (!ads.is_null()) o.adSettings = std::move(ads);
    // True and false force the network state; nullopt asks the system's interfaces instead.
    o.online = online;
    // Each call installs a new set with its own listeners, so Watch and InitAds have to be
    // repeated after it.
    return Services::UseLocal(o);
  }

  // Records every notification of `format` as a short line ("loaded", "failed -1", "revenue 0.025 @P", ...).
  void Watch(AdFormat format) {
    // Listeners belong to the service set in use at this moment and capture the fixture by
    // pointer.
    AdEvents& e = Services::Ads().Events(format);
    e.Loaded.Add([this](const AdInfo&) { _heard.emplace_back("loaded"); });
    e.LoadFailed.Add(
        [this](const std::string&, const AdError& err) { _heard.emplace_back("failed " + std::to_string(err.code)); });
    e.Displayed.Add([this](const AdInfo& i) { _heard.emplace_back("displayed @" + i.placement); });
    e.DisplayFailed.Add([this](const AdInfo&, const AdError& err) {
      _heard.emplace_back("display failed " + std::to_string(err.code));
    });
    e.Rewarded.Add([this](const AdInfo&, const AdReward&) { _heard.emplace_back("rewarded"); });
    e.Hidden.Add([this](const AdInfo&) { _heard.emplace_back("hidden"); });
    e.RevenuePaid.Add([this](const AdInfo& i) {
      // A stream prints 0.025 as "0.025", where std::to_string would give "0.025000".
      std::ostringstream s;
      s << "revenue " << i.revenue << " @" << i.placement;
      _heard.emplace_back(s.str());
    });
  }

  // Makes the local adverts ready. The key must be set before Initialize, which refuses to start
  // without one. A single frame is enough only because callers set init_seconds to 0. A failed
  // ASSERT here leaves this helper, not the calling test.
  void InitAds() {
    Services::Ads().SetSdkKey("key");
    Services::Ads().Initialize();
    Frames(1);
    ASSERT_TRUE(Services::Ads().IsInitialized());
  }

  fs::path _dir;
  // Notifications in the order they were delivered, across the formats being watched.
  std::vector<std::string> _heard;
};

// [SECTION] delivery

TEST_F(SdkTest, AnswersComeAtTheStartOfTheNextFrameInCallOrder) {
  ScriptedServices& s = Services::UseScripted();
  auto& calls = testing_support::Calls();
  Object::Create("Game")->AddComponent<testing_support::Recorder>();
  // Lets the recorder's start-up entries happen and then drops them, so the comparison below sees
  // just one plain frame.
  Frames(1);
  calls.clear();

  // Three different services are asked, to show that they share one queue: answers come in call
  // order, not grouped by service.
  Services::Remote().CheckDependencies([&](DependencyStatus) { calls.emplace_back("dependencies"); });
  Services::Ads().SdkInitialized.Add([&] { calls.emplace_back("ads ready"); });
  Services::Ads().Initialize();
  Services::Social().Initialize([&] { calls.emplace_back("social ready"); });
  EXPECT_TRUE(calls.empty()) << "nothing may answer inside the call";

  // The next frame starts with all three, before any game code runs.
  Frames(1);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"dependencies", "ads ready", "social ready", "Game:Update", "Game:LateUpdate"}));
  EXPECT_EQ(s.calls.Count("ads.Initialize"), 1);
}

TEST_F(SdkTest, RemovedListenersDoNotHear) {
  ScriptedServices& s = Services::UseScripted();
  AdEvents& e = Services::Ads().Events(AdFormat::Interstitial);
  int first = 0, second = 0, third = 0;
  // Declared ahead of the first listener, which reads it by reference at delivery time, after the
  // real id has been assigned below.
  ListenerId secondId = 0;
  const ListenerId firstId = e.Loaded.Add([&](const AdInfo&) {
    ++first;
    e.Loaded.Remove(secondId);  // removed while the same notification is being delivered
  });
  // Added after the first listener, so it is still waiting for its turn when that one removes it.
  // Delivery must look at the list again rather than walk a copy taken at the start.
  secondId = e.Loaded.Add([&](const AdInfo&) { ++second; });
  const ListenerId thirdId = e.Loaded.Add([&](const AdInfo&) { ++third; });
  e.Loaded.Remove(thirdId);
  EXPECT_EQ(e.Loaded.Add(nullptr), 0u) << "an absent listener is not kept";

  s.ads.LoadAd(AdFormat::Interstitial, "unit");
  Frames(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 0);

  e.Loaded.Remove(firstId);
  s.ads.LoadAd(AdFormat::Interstitial, "unit");
  Frames(1);
  EXPECT_EQ(first, 1);
  // The second listener went during delivery, the third before it and the first just now, so none
  // is left.
  EXPECT_EQ(e.Loaded.Count(), 0u);
}

TEST_F(SdkTest, ReplacedServicesDeliverNothingMoreAndProcessResetForgetsTheChoice) {
  Services::UseScripted();
  Services::Remote().CheckDependencies([&](DependencyStatus) { _heard.emplace_back("old answer"); });
  // The answer is already queued when the set is replaced. It must be dropped, or it would reach
  // code that now talks to other services.
  Services::UseScripted();  // a new set before the answer came
  Frames(2);
  EXPECT_TRUE(_heard.empty());

  ProcessState::Reset();
  // Both accessors return null while no set of their kind is chosen.
  EXPECT_EQ(Services::Scripted(), nullptr);
  EXPECT_EQ(Services::Local(), nullptr);
}

// [SECTION] scripted adverts

TEST_F(SdkTest, ScriptedLoadsFailOrSucceedAsScriptedAndShowsAreRecorded) {
  ScriptedServices& s = Services::UseScripted();
  Watch(AdFormat::Rewarded);
  // Scripts one load only; the next one falls back to the default, success.
  s.ads.NextLoadFails(AdFormat::Rewarded, -1);
  Services::Ads().LoadAd(AdFormat::Rewarded, "r1");
  Frames(1);
  EXPECT_FALSE(Services::Ads().IsAdReady(AdFormat::Rewarded, "r1"));

  Services::Ads().LoadAd(AdFormat::Rewarded, "r1");  // the script is used up: success
  EXPECT_FALSE(Services::Ads().IsAdReady(AdFormat::Rewarded, "r1")) << "ready only once Loaded was delivered";
  Frames(1);
  EXPECT_TRUE(Services::Ads().IsAdReady(AdFormat::Rewarded, "r1"));

  Services::Ads().ShowAd(AdFormat::Rewarded, "r1", "WinMenu");
  // Showing uses the advert up inside the call, before its notifications are delivered, so a
  // second show in the same frame would find nothing ready.
  EXPECT_FALSE(Services::Ads().IsAdReady(AdFormat::Rewarded, "r1"));
  Frames(1);
  EXPECT_EQ(_heard, (std::vector<std::string>{"failed -1", "loaded", "displayed @WinMenu", "revenue 0.01 @WinMenu",
                                              "rewarded", "hidden"}));
  // An ASSERT, because the next line indexes the first recorded call.
  ASSERT_EQ(s.calls.Count("ads.ShowAd"), 1);
  EXPECT_EQ(s.calls.Of("ads.ShowAd")[0]["placement"], "WinMenu");
  // The failed load counts too: calls are recorded whatever their outcome.
  EXPECT_EQ(s.calls.Count("ads.LoadAd"), 2);
}

TEST_F(SdkTest, ScriptedShowCanBeHeldAndClosedWithoutReward) {
  ScriptedServices& s = Services::UseScripted();
  Watch(AdFormat::Rewarded);
  Services::Ads().LoadAd(AdFormat::Rewarded, "r1");
  Frames(1);
  // A held show delivers displayed and revenue, then waits for CloseShowing; without the hold,
  // reward and hidden would come in the same frame.
  s.ads.ScriptShow(AdFormat::Rewarded, {.hold = true});
  Services::Ads().ShowAd(AdFormat::Rewarded, "r1", "P");
  Frames(3);
  EXPECT_EQ(_heard.back(), "revenue 0.01 @P") << "held: no close yet";
  // The argument says whether the reward is granted before closing. With false, hidden comes
  // without rewarded. The second call returns false because no advert is showing any more.
  ASSERT_TRUE(s.ads.CloseShowing(false));
  EXPECT_FALSE(s.ads.CloseShowing(false));
  Frames(1);
  EXPECT_EQ(_heard.back(), "hidden");
  EXPECT_EQ(std::count(_heard.begin(), _heard.end(), "rewarded"), 0);

  // Nothing loaded: display failure, never a hidden.
  _heard.clear();
  Services::Ads().ShowAd(AdFormat::Rewarded, "r1", "P");
  Frames(1);
  EXPECT_EQ(_heard, (std::vector<std::string>{"display failed " + std::to_string(AdErrorCode::kNotReady)}));
}

TEST_F(SdkTest, ScriptedServicesRecordEverythingAndAnswerAsScripted) {
  ScriptedServices& s = Services::UseScripted();
  s.remote.dependencyStatus = DependencyStatus::UnavailableMissing;
  std::optional<DependencyStatus> status;
  Services::Remote().CheckDependencies([&](DependencyStatus st) { status = st; });
  // The outcome is scripted before the login is requested, and like every other answer here it
  // arrives only with the next frame.
  s.social.ScriptLogin({SocialLoginResult::Status::Cancelled});
  std::optional<SocialLoginResult> login;
  Services::Social().LogInWithReadPermissions({"public_profile", "email"},
                                              [&](const SocialLoginResult& r) { login = r; });
  s.network.state = NetworkReachability::NotReachable;
  Services::Remote().LogEvent("DV_Rewarded_WillShow", {{"ad_scenes", "Win"}, {"ad_position", "Next"}});
  Frames(1);

  // Both answers must have come before the optionals are read below.
  ASSERT_TRUE(status && login);
  EXPECT_EQ(DependencyStatusName(*status), "UnavailableMissing");
  EXPECT_EQ(login->status, SocialLoginResult::Status::Cancelled);
  EXPECT_FALSE(Services::Social().IsLoggedIn());
  EXPECT_FALSE(Services::Network().IsReachable());
  ASSERT_EQ(s.remote.Events().size(), 1u);
  // ordered_json keeps insertion order and compares it, so this also checks the order of the
  // parameters; plain json would sort the keys and hide a change.
  EXPECT_EQ(s.remote.Events()[0], (nlohmann::ordered_json{{"name", "DV_Rewarded_WillShow"},
                                                          {"params", {{"ad_scenes", "Win"}, {"ad_position", "Next"}}}}))
      << "parameters keep their order";
  EXPECT_EQ(s.calls.Of("social.LogInWithReadPermissions")[0]["permissions"],
            nlohmann::ordered_json({"public_profile", "email"}));
  EXPECT_EQ(s.calls.CountService("attribution"), 0) << "sent nothing to attribution";
}

// [SECTION] local adverts

TEST_F(SdkTest, LocalRewardedFlowRunsEndToEndWithTheHeadlessPresenter) {
  // Each time is chosen so that the steps below stop just before and just after it: load at 1 s,
  // reward at 5 s, close at 6 s. A fill rate of 1 keeps chance out of the load.
  LocalServices& local = Local({{"init_seconds", 0},
                                {"formats",
                                 {{"rewarded",
                                   {{"fill_rate", 1},
                                    {"load_seconds", 1},
                                    {"revenue_usd", 0.025},
                                    {"display_seconds", 6},
                                    {"reward_seconds", 5}}}}}});
  InitAds();
  Watch(AdFormat::Rewarded);
  AdMediation& ads = Services::Ads();
  Time::timeScale = 0;  // a paused game: loads run on real time all the same
  ads.LoadAd(AdFormat::Rewarded, "r1");
  // 0.9 s falls short of the 1 s load; the next 0.2 s takes it to 1.1 s.
  Engine::StepSeconds(0.9);
  EXPECT_FALSE(ads.IsAdReady(AdFormat::Rewarded, "r1"));
  Engine::StepSeconds(0.2);
  EXPECT_TRUE(ads.IsAdReady(AdFormat::Rewarded, "r1"));

  ads.ShowAd(AdFormat::Rewarded, "r1", "WinMenu");
  // The presenter opens inside ShowAd, but the notifications wait for a frame, so only the earlier
  // load has been heard.
  EXPECT_EQ(_heard, (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(local.HeadlessAds().IsShowing());
  // 4.9 s into the show the 5 s countdown is still running; 0.2 s more reaches 5.1 s and earns the
  // reward, and another second passes the 6 s display time and closes it.
  Engine::StepSeconds(4.9);
  EXPECT_EQ(_heard, (std::vector<std::string>{"loaded", "displayed @WinMenu", "revenue 0.025 @WinMenu"}));
  Engine::StepSeconds(0.2);
  EXPECT_EQ(_heard.back(), "rewarded");
  Engine::StepSeconds(1.0);
  EXPECT_EQ(_heard,
            (std::vector<std::string>{"loaded", "displayed @WinMenu", "revenue 0.025 @WinMenu", "rewarded", "hidden"}));
  EXPECT_FALSE(local.HeadlessAds().IsShowing());
  ASSERT_EQ(local.HeadlessAds().Presented().size(), 1u);
  EXPECT_EQ(local.HeadlessAds().Presented()[0].placement, "WinMenu");
  EXPECT_FALSE(ads.IsAdReady(AdFormat::Rewarded, "r1")) << "a shown advert is used up";
}

TEST_F(SdkTest, LocalRewardIsEarnedOnlyWhenTheCardStaysOpenThroughTheCountdown) {
  struct Case {
    std::optional<double> closeAfter;
    bool rewarded;
  };
  // With no scripted close the card stays for its 6 s display time and pays. Closing at 5 s,
  // exactly the countdown, still pays; closing at 2 s does not.
  for (const Case& c : {Case{std::nullopt, true}, Case{5.0, true}, Case{2.0, false}}) {
    SCOPED_TRACE(c.closeAfter ? std::to_string(*c.closeAfter) : "display time");
    // Entries of the previous case must go, as the counts below cover the whole list.
    _heard.clear();
    LocalServices& local =
        Local({{"init_seconds", 0},
               {"formats", {{"rewarded", {{"load_seconds", 0}, {"display_seconds", 6}, {"reward_seconds", 5}}}}}});
    InitAds();
    Watch(AdFormat::Rewarded);
    Services::Ads().LoadAd(AdFormat::Rewarded, "r1");
    Frames(1);
    // The script applies to the next presentation, so it has to be set before ShowAd.
    local.HeadlessAds().ScriptNext({.closeAfterSeconds = c.closeAfter});
    Services::Ads().ShowAd(AdFormat::Rewarded, "r1", "P");
    // Longer than the 6 s display time, so the card has closed in every case and hidden is the
    // last entry.
    Engine::StepSeconds(7);
    EXPECT_EQ(std::count(_heard.begin(), _heard.end(), "rewarded"), c.rewarded ? 1 : 0);
    EXPECT_EQ(_heard.back(), "hidden");
  }
}

TEST_F(SdkTest, LocalLoadsFailWithNoFillAtFillRateZeroAndWithoutNetwork) {
  LocalServices& local =
      Local({{"init_seconds", 0}, {"formats", {{"interstitial", {{"fill_rate", 0}, {"load_seconds", 0.5}}}}}});
  LogCapture log;
  InitAds();
  Watch(AdFormat::Interstitial);
  // Repeated because the fill is a matter of chance: at rate 0 none of the 20 loads may succeed.
  // Each step of 0.6 s outlasts the 0.5 s load, so one answer arrives before the next request.
  for (int i = 0; i < 20; ++i) {
    Services::Ads().LoadAd(AdFormat::Interstitial, "i1");
    Engine::StepSeconds(0.6);
  }
  EXPECT_EQ(_heard, std::vector<std::string>(20, "failed " + std::to_string(AdErrorCode::kNoFill)));

  _heard.clear();
  // A full fill rate rules out a no-fill answer, so the failure that follows can come only from
  // the network being off.
  ASSERT_TRUE(local.SetAdSettings({{"formats", {{"interstitial", {{"fill_rate", 1}}}}}}));
  local.SetOnline(false);
  Services::Ads().LoadAd(AdFormat::Interstitial, "i1");
  Engine::StepSeconds(0.6);
  EXPECT_EQ(_heard, (std::vector<std::string>{"failed " + std::to_string(AdErrorCode::kNoNetwork)}));
}

TEST_F(SdkTest, LocalAdMisuseIsAnsweredWithAnErrorCode) {
  Local({{"init_seconds", 0}, {"formats", {{"interstitial", {{"load_seconds", 0}}}}}});
  LogCapture log;
  // Watching starts before the early load so that its failure is heard; InitAds is left until
  // later on purpose.
  Watch(AdFormat::Interstitial);
  Services::Ads().LoadAd(AdFormat::Interstitial, "i1");  // before the SDK is ready
  Frames(1);
  InitAds();
  Services::Ads().ShowAd(AdFormat::Interstitial, "i1", "P");  // nothing loaded
  // The show failure above and this load failure are queued in call order and arrive in the same
  // frame.
  Services::Ads().LoadAd(AdFormat::Interstitial, "");
  Frames(1);
  EXPECT_EQ(_heard, (std::vector<std::string>{"failed " + std::to_string(AdErrorCode::kNotInitialized),
                                              "display failed " + std::to_string(AdErrorCode::kNotReady),
                                              "failed " + std::to_string(AdErrorCode::kInvalidAdUnit)}));

  // Initialize without a key is refused, loudly.
  ProcessState::Reset();
  // This new set has not been given the key that InitAds set on the earlier one.
  Local();
  Services::Ads().Initialize();
  Frames(2);
  EXPECT_FALSE(Services::Ads().IsInitialized());
  // The capture has been running since the start of the test, so the count also shows that the
  // earlier initialisation, with a key, logged no such error.
  EXPECT_EQ(log.Errors("SDK key"), 1);
}

TEST_F(SdkTest, LocalBannerPaysPerImpressionAndRefreshesOnlyOnScreen) {
  LocalServices& local =
      Local({{"init_seconds", 0},
             {"formats", {{"banner", {{"load_seconds", 0.5}, {"revenue_usd", 0.001}, {"refresh_seconds", 10}}}}}});
  InitAds();
  Watch(AdFormat::Banner);
  AdMediation& ads = Services::Ads();
  // Creating the view starts a load by itself; no LoadAd call is needed. It brings no revenue yet,
  // because nothing has been on screen.
  ads.CreateAdView(AdFormat::Banner, "b1", AdViewPosition::BottomCenter);
  Engine::StepSeconds(1);
  EXPECT_EQ(_heard, (std::vector<std::string>{"loaded"}));
  EXPECT_FALSE(local.HeadlessAds().IsViewVisible(AdFormat::Banner)) << "created hidden";

  ads.ShowAdView("b1");
  EXPECT_TRUE(local.HeadlessAds().IsViewVisible(AdFormat::Banner));
  // The refresh is due after 10 s and its load takes 0.5 s, so the new advert is in place by 10.5
  // s, just inside this step. The placement after the @ is blank because the view was given none.
  Engine::StepSeconds(10.6);  // one refresh: a new advert, a new impression
  EXPECT_EQ(_heard, (std::vector<std::string>{"loaded", "revenue 0.001 @", "loaded", "revenue 0.001 @"}));

  ads.HideAdView("b1");
  // Time for two refreshes if the view were visible.
  Engine::StepSeconds(25);
  EXPECT_EQ(_heard.size(), 4u) << "no refresh while hidden";
  EXPECT_FALSE(local.HeadlessAds().IsViewVisible(AdFormat::Banner));
}

TEST_F(SdkTest, AdSettingsThatDoNotFitAreRefusedNamingTheMemberAndKeepTheOldOnes) {
  LocalServices& local = Local();
  // Kept to show at the end that a refused patch leaves the earlier value in force.
  const double before = local.Ads().Settings().Of(AdFormat::Interstitial).fillRate;
  struct Case {
    json patch;
    const char* named;
  };
  // One case for each kind of mistake: a value out of range, an unknown member, an unknown format
  // and a wrong type. The error names the full path of the member, so it can be found in the file.
  for (const Case& c : {Case{{{"formats", {{"interstitial", {{"fill_rate", 1.5}}}}}}, "formats.interstitial.fill_rate"},
                        Case{{{"formats", {{"interstitial", {{"fill", 1}}}}}}, "formats.interstitial.fill"},
                        Case{{{"formats", {{"popup", {{"fill_rate", 1}}}}}}, "formats.popup"},
                        Case{{{"init_seconds", "soon"}}, "init_seconds"}}) {
    LogCapture log;
    EXPECT_FALSE(local.SetAdSettings(c.patch));
    EXPECT_EQ(log.Errors(c.named), 1) << c.patch.dump();
  }
  EXPECT_EQ(local.Ads().Settings().Of(AdFormat::Interstitial).fillRate, before);
}

TEST_F(SdkTest, ShippedSdkSettingsLoadWithoutComplaint) {
  // Installed before the services are made, since the settings are read and complained about while
  // they are being set up.
  LogCapture log;
  LocalServices& local = Local();
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(log.Warnings(), 0);
  EXPECT_GT(local.Ads().Settings().Of(AdFormat::Rewarded).rewardSeconds, 0);
}

// [SECTION] event files

TEST_F(SdkTest, AnalyticsLinesAreAppendedAsJsonAndSurviveAReopen) {
  Local();
  Services::Remote().LogEvent("GameBegin");
  // Moves the clock 5 s, which the second event must show as 12:00:05.
  Clock::Advance(5);
  Services::Remote().LogEvent("DV_Interstitial_WillShow", {{"ad_scenes", "GamePlay"}, {"ad_position", "Next"}});

  Local();  // a new run on the same folder
  // Turning collection off drops events instead of holding them: nothing of this one appears once
  // collection is on again.
  Services::Remote().SetAnalyticsCollectionEnabled(false);
  Services::Remote().LogEvent("dropped while collection is off");
  Services::Remote().SetAnalyticsCollectionEnabled(true);
  Services::Remote().LogEvent("GameEnd");

  const auto lines = ReadLines(_dir / "data" / "analytics.jsonl");
  std::vector<json> events;
  for (const auto& l : lines)
    if (l["kind"] == "event") events.push_back(l);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(
      events[0],
      (json{{"time", "2024-05-01 12:00:00"}, {"kind", "event"}, {"name", "GameBegin"}, {"params", json::object()}}));
  EXPECT_EQ(events[1]["time"], "2024-05-01 12:00:05");
  EXPECT_EQ(events[1]["params"], (json{{"ad_scenes", "GamePlay"}, {"ad_position", "Next"}}));
  EXPECT_EQ(events[2]["name"], "GameEnd");
}

// A disk that fills up mid-line: the cut line is taken back, kept, and written whole once there is room; a line
// cut before (by a crash) neither merges with the next one nor makes a reader reject the file.
TEST_F(SdkTest, EventLinesAreWrittenWholeOrNotAtAll) {
  const fs::path file = _dir / "events.jsonl";
  {
    std::ofstream out(file, std::ios::binary);
    out << R"({"time":"2024-05-01 12:00:00","kind":"event","name":"Earlier","params":{}})" << '\n'
        << R"({"time":"2024-05-01 12:00:00","kind":"ev)";  // torn by a crash
  }
  // The file ends in half a line without a newline. The first append must start on a line of its
  // own, or it would be joined to the torn text and lost with it.
  JsonLinesFile events(file);
  ASSERT_TRUE(events.Append("event", "First", {}));
  const auto size = fs::file_size(file);

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the file size limit raises SIGXFSZ, which ends the process by default. While it
  // is ignored, the write fails with an error instead, much as on a full disk.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  // Only the soft limit is lowered, so an unprivileged process can raise it again. The next line
  // cannot fit: its padding alone is 60 characters, against 40 bytes of room.
  tight.rlim_cur = size + 40;  // room for part of the next line only
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  bool appended = true;
  {
    LogCapture log;
    // The result is stored rather than asserted, because a failed ASSERT would leave the test with
    // the process still under the tight limit.
    appended = events.Append("event", "Second", {{"padding", std::string(60, 'p')}});
    EXPECT_EQ(log.Errors("events.jsonl"), 1);
  }
  // Measured before the limit is lifted and before another append can write the kept line.
  const auto sizeWhenFull = fs::file_size(file);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(appended);
  // Equal to the size before the attempt, so the part that did fit was cut off again.
  EXPECT_EQ(sizeWhenFull, size);  // nothing of the cut line is left

  // This append first writes the kept line, so "Second" stands before "Third" although its own
  // call returned false.
  ASSERT_TRUE(events.Append("event", "Third", {}));
  LogCapture log;
  int skipped = 0;
  const auto lines = JsonLinesFile::Read(file, &skipped);
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(log.Warnings("line 2"), 1);
  std::vector<std::string> names;
  for (const auto& l : lines) names.push_back(l["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Earlier", "First", "Second", "Third"})) << ReadText(file);
}

// Analytics events are written as text, without an object: the lines must be the ones the object path writes,
// secrets redacted in names, keys and values, and parameters that redact to one name merged as an object merges.
TEST_F(SdkTest, TextParametersWriteTheSameLinesAsAnObject) {
  // From here on, written text shows this value as <ad_units.banner>, the registered name in angle
  // brackets.
  Secrets::Register("ad_units.banner", "banner-unit-1234");
  const StringPairs cases[] = {
      {},
      {{"ad_scenes", "GamePlay"}, {"ad_position", "Next \"quoted\"\n"}},
      {{"unit", "shown banner-unit-1234 twice banner-unit-1234"}, {"banner-unit-1234", "as a key"}},
      {{"same", "first"}, {"same", "second"}},                  // one name twice
      {{"banner-unit-1234", "a"}, {"<ad_units.banner>", "b"}},  // two names, one after redaction
      {{"bad utf-8", "\xe8\xb5"}},
  };
  JsonLinesFile objects(_dir / "objects.jsonl");
  JsonLinesFile pairs(_dir / "pairs.jsonl");
  std::vector<std::string> heard;
  pairs.Written.Add([&](std::string_view line) { heard.emplace_back(line); });
  for (const StringPairs& params : cases) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // Assigning a repeated key keeps its first position and takes the last value: "same" ends as
    // "second". The pair path must give the same result without building an object.
    for (const auto& [k, v] : params) object[k] = v;
    ASSERT_TRUE(objects.Append("event", "name banner-unit-1234", object));
    ASSERT_TRUE(pairs.AppendPairs("event", "name banner-unit-1234", params));
  }
  const std::string text = ReadText(_dir / "pairs.jsonl");
  // Compared byte for byte, which works because the set clock gives both files the same times.
  EXPECT_EQ(text, ReadText(_dir / "objects.jsonl"));
  EXPECT_EQ(text.find("banner-unit-1234"), std::string::npos) << text;
  std::string joined;
  for (const auto& line : heard) joined += line + "\n";
  // Listeners hear each line without its newline, and after redaction, since the joined text
  // equals the file.
  EXPECT_EQ(joined, text);
  EXPECT_EQ(pairs.Lines().size(), std::size(cases));
  // Registered secrets are shared by the whole process and would otherwise redact text in later
  // tests.
  Secrets::Clear();
}

TEST_F(SdkTest, AttributionHoldsReportsUntilStartAndNeverWritesBuildSecrets) {
  std::string error;
  const auto build = BuildSettings::LoadFile(kSettings / "build.json", &error);
  ASSERT_TRUE(build) << error;
  Local();
  Attribution& a = Services::Attribution();
  a.AddGlobalCallbackParameter("Dovrin_USER_ID", "u-1");
  a.TrackEvent({"abc123"});  // before Start: held
  // Held reports stay in memory: not even the file exists before Start.
  EXPECT_FALSE(fs::exists(_dir / "data" / "attribution.jsonl"));

  std::vector<std::string> trackers;
  a.AttributionChanged.Add([&](const AttributionInfo& info) { trackers.emplace_back(info.trackerName); });
  // Start writes its own line first and then the held event, so the revenue tracked after it comes
  // third and the attribution answer last.
  a.Start({build->attributionAppToken, AttributionEnvironment::Production, AttributionLogLevel::Suppress});
  a.TrackAdRevenue({"local_mediation", 0.45, "USD", "Local", build->bannerAdUnitId, "GamePlay"});
  Frames(1);
  EXPECT_EQ(trackers, (std::vector<std::string>{"Organic"}));
  ASSERT_TRUE(a.CurrentAttribution());

  const auto lines = ReadLines(_dir / "data" / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["kind"], "start");
  EXPECT_EQ(lines[1]["kind"], "event");
  EXPECT_EQ(lines[1]["name"], "abc123");
  // The global parameter was added before the event was tracked and is attached to it, though the
  // event itself named no parameters.
  EXPECT_EQ(lines[1]["params"]["callback_params"], (json{{"Dovrin_USER_ID", "u-1"}}));
  EXPECT_EQ(lines[2]["kind"], "ad_revenue");
  EXPECT_DOUBLE_EQ(lines[2]["params"]["revenue"].get<double>(), 0.45);
  // The test registers no secrets itself, yet the unit id given above must come out as its
  // placeholder.
  EXPECT_EQ(lines[2]["params"]["ad_unit"], "<ad_units.banner>");
  EXPECT_EQ(lines[3]["kind"], "attribution");

  const std::string text = ReadText(_dir / "data" / "attribution.jsonl");
  // Searching the whole file also catches a secret in a field that the checks above do not look
  // at.
  EXPECT_EQ(text.find(build->attributionAppToken), std::string::npos);
  EXPECT_EQ(text.find(build->bannerAdUnitId), std::string::npos);
}

// [SECTION] remote settings and dependency check

class SdkRemoteTest : public SdkTest {
 protected:
  // Local services whose remote values come from `remoteConfig` (a file of the test's own settings folder).
  void WithRemoteFile(const std::string& remoteConfig) {
    const fs::path settings = _dir / "settings";
    fs::create_directories(settings);
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete on disk before the services read them.
    std::ofstream(settings / "sdk.json") << "{}";
    std::ofstream(settings / "remote_config.json") << remoteConfig;
    LocalOptions o;
    o.dataDir = _dir / "data";
    o.settingsDir = settings;
    Services::UseLocal(o);
  }
  // Runs one fetch to its end and also checks that the callback does not come inside the call. The
  // callback writes to a local, so the frame has to deliver it before this function returns.
  FetchInfo FetchNow() {
    bool done = false;
    Services::Remote().Fetch(0, [&] { done = true; });
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    return Services::Remote().GetFetchInfo();
  }
};

TEST_F(SdkRemoteTest, DefaultsHoldUntilFetchedValuesAreActivated) {
  WithRemoteFile(R"({"values": {"ads_gap": 45, "flag": "true", "ratio": 0.5}})");
  RemoteServices& r = Services::Remote();
  bool stored = false;
  // ads_gap is also in the file, so it shows a default being replaced; ads_level_pass is not, so
  // it shows a default that stays.
  r.SetDefaults({{"ads_gap", 30}, {"ads_level_pass", 5}}, [&] { stored = true; });
  EXPECT_FALSE(stored);
  Frames(1);
  EXPECT_TRUE(stored);
  EXPECT_EQ(r.GetLong("ads_gap"), 30);
  EXPECT_EQ(r.GetValue("ads_gap").source, RemoteValueSource::Default);

  EXPECT_EQ(FetchNow().lastFetchStatus, FetchStatus::Success);
  EXPECT_EQ(r.GetLong("ads_gap"), 30) << "fetched values wait for Activate";
  std::optional<bool> changed;
  // Activate reports whether the active values changed, and its answer too waits for the next
  // frame.
  r.Activate([&](bool c) { changed = c; });
  Frames(1);
  EXPECT_EQ(changed, true);
  EXPECT_EQ(r.GetLong("ads_gap"), 45);
  EXPECT_EQ(r.GetValue("ads_gap").source, RemoteValueSource::Remote);
  EXPECT_EQ(r.GetLong("ads_level_pass"), 5);
  // Values convert on reading: the text "true" reads as a bool, and the number 45 reads as the
  // string "45" below.
  EXPECT_TRUE(r.GetBool("flag"));
  EXPECT_DOUBLE_EQ(r.GetDouble("ratio"), 0.5);
  EXPECT_EQ(r.GetString("ads_gap"), "45");
  // A key with neither a default nor a remote value is no error: it reads as blank text or 0, and
  // its source is Static.
  EXPECT_EQ(r.GetValue("missing").source, RemoteValueSource::Static);
  EXPECT_EQ(r.GetString("missing"), "");
  EXPECT_EQ(r.GetLong("missing"), 0);
}

TEST_F(SdkRemoteTest, FetchOutcomesFollowTheFile) {
  WithRemoteFile(R"({"fetch_status": "throttled", "throttle_seconds": 600})");
  FetchInfo info = FetchNow();
  EXPECT_EQ(info.lastFetchStatus, FetchStatus::Failure);
  EXPECT_EQ(info.failureReason, FetchFailureReason::Throttled);
  // The set clock stands at 12:00:00, and 600 s of throttling end ten minutes later.
  EXPECT_EQ(info.throttledEndTime.ToString(), "2024-05-01 12:10:00");

  WithRemoteFile(R"({"fetch_status": "pending"})");
  EXPECT_EQ(FetchNow().lastFetchStatus, FetchStatus::Pending);

  LogCapture log;
  // A value has to be a single scalar. One array fails the fetch as a whole, and the log names the
  // key.
  WithRemoteFile(R"({"values": {"ads_gap": [1, 2]}})");
  info = FetchNow();
  EXPECT_EQ(info.lastFetchStatus, FetchStatus::Failure);
  EXPECT_EQ(info.failureReason, FetchFailureReason::Error);
  EXPECT_EQ(log.Errors("remote_config.json: values.ads_gap"), 1);
}

TEST_F(SdkTest, DependencyCheckAnswersAsConfiguredAFrameLater) {
  for (DependencyStatus expected : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    LocalOptions o;
    o.settingsDir = kSettings;
    o.dependencyStatus = expected;
    Services::UseLocal(o);
    // A new optional for each case, so an answer from the previous set cannot pass for this one.
    std::optional<DependencyStatus> got;
    Services::Remote().CheckDependencies([&](DependencyStatus s) { got = s; });
    EXPECT_FALSE(got);
    Frames(1);
    EXPECT_EQ(got, expected);
  }
}

// [SECTION] social, haptics, locale, reachability

TEST_F(SdkTest, LocalSocialAsksThroughTheDialogAndAnswersALocalUser) {
  LocalServices& local = Local();
  Social& social = Services::Social();
  std::vector<bool> shown;
  social.GameShown.Add([&](bool s) { shown.push_back(s); });
  // The callback may be left out; being ready is checked through IsInitialized instead.
  social.Initialize(nullptr);
  Frames(1);
  ASSERT_TRUE(social.IsInitialized());

  std::vector<SocialLoginResult> logins;
  social.LogInWithReadPermissions({"public_profile", "email"},
                                  [&](const SocialLoginResult& r) { logins.push_back(r); });
  EXPECT_TRUE(logins.empty());
  Frames(1);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].status, SocialLoginResult::Status::Success);
  EXPECT_EQ(logins[0].userId, "local-player");
  EXPECT_TRUE(social.IsLoggedIn());
  // The game is reported hidden while the dialog is up and shown again once it closes.
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));

  std::vector<ShareResult> shares;
  LogCapture log;
  // Applies to one dialog only: the first share is cancelled and the second is accepted as usual.
  local.HeadlessDialogs().ScriptNext(false);
  social.ShareLink({"https://apps.example.com/x"}, [&](const ShareResult& r) { shares.push_back(r); });  // cancelled
  social.ShareLink({"https://apps.example.com/x"}, [&](const ShareResult& r) { shares.push_back(r); });
  local.SetOnline(false);
  social.ShareLink({"https://apps.example.com/x"}, [&](const ShareResult& r) { shares.push_back(r); });
  Frames(1);
  ASSERT_EQ(shares.size(), 3u);
  EXPECT_TRUE(shares[0].cancelled);
  EXPECT_FALSE(shares[1].cancelled);
  EXPECT_TRUE(shares[1].error.empty());
  EXPECT_TRUE(shares[1].postId.empty()) << "the share dialog reports no post unless configured to";
  EXPECT_FALSE(shares[2].error.empty());
  EXPECT_EQ(log.Warnings("no network"), 1);
  // The login and the first two shares opened a dialog. The offline share failed before reaching
  // one, so the count is 3, not 4.
  EXPECT_EQ(local.HeadlessDialogs().Shown().size(), 3u);
}

TEST_F(SdkTest, LocalHapticsFollowTheSwitchAndClampBadValues) {
  LocalServices& local = Local();
  LogCapture log;
  Haptics& h = Services::Haptics();
  h.PlayPreset(HapticPreset::Selection);
  // An amplitude of 2 is brought back into range with a warning and still plays, so it is one of
  // the two effects counted below; the two after the switch are not counted.
  h.PlayEmphasis(2.f, 0.5f);
  h.SetEnabled(false);
  h.PlayPreset(HapticPreset::HeavyImpact);
  h.PlayConstant(0.5f, 0.5f, 1.f);
  EXPECT_EQ(local.Haptics().Played(), 2);
  EXPECT_EQ(log.Warnings("amplitude must lie in [0, 1]"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "haptics: selection"), 1);
}

// Environment variables belong to the whole process, so this fixture saves the two that its test
// overwrites and puts them back.
class SdkLocaleTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    for (const char* v : {"LC_ALL", "LANG"}) {
      const char* old = std::getenv(v);
      // The text is copied because a later setenv may invalidate the pointer from getenv. nullopt
      // marks a variable that was not set at all.
      _saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
  }
  void TearDown() override {
    // A variable that did not exist is removed again rather than left behind with blank text.
    for (const auto& [name, value] : _saved) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    SdkTest::TearDown();
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(SdkLocaleTest, CountryAndLanguageComeFromTheSettingElseTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* country;  // the --country setting
    const char* wantLanguage;
    const char* wantCountry;
  };
  // LC_ALL wins over LANG: de_AT.UTF-8@euro against en_US.UTF-8 gives de and AT, with encoding and
  // modifier cut off. C.UTF-8 names neither language nor country, and a bare "en" has no country.
  // The setting "vn" replaces only the country and is raised to VN, while the language still comes
  // from LANG.
  for (const Case& c :
       {Case{"", "pt_BR.UTF-8", "", "pt", "BR"}, Case{"de_AT.UTF-8@euro", "en_US.UTF-8", "", "de", "AT"},
        Case{"", "C.UTF-8", "", "", ""}, Case{"", "en", "", "en", ""}, Case{"", "", "", "", ""},
        Case{"", "en_US.UTF-8", "vn", "en", "VN"}}) {
    SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lang + "|" + c.country);
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LANG", c.lang, 1);
    LocalOptions o;
    o.settingsDir = kSettings;
    o.country = c.country;
    Services::UseLocal(o);
    EXPECT_EQ(Services::Locale().LanguageCode(), c.wantLanguage);
    EXPECT_EQ(Services::Locale().CountryCode(), c.wantCountry);
  }

  LogCapture log;
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  LocalOptions o;
  o.settingsDir = kSettings;
  // Three letters are not accepted as a country code, so the setting is reported and the FR of
  // fr_FR is used.
  o.country = "FRA";
  Services::UseLocal(o);
  EXPECT_EQ(log.Errors("country setting"), 1);
  EXPECT_EQ(Services::Locale().CountryCode(), "FR") << "a bad setting falls back to the environment";
}

TEST_F(SdkTest, ReachabilityCanBeForcedOfflineAndBackToTheSystem) {
  LocalServices& local = Local(nullptr, false);
  EXPECT_EQ(Services::Network().Current(), NetworkReachability::NotReachable);
  local.SetOnline(true);
  EXPECT_EQ(Services::Network().Current(), NetworkReachability::ViaLocalAreaNetwork);
  local.SetOnline(std::nullopt);
  // Compared with what the system reports rather than with a constant, so the test passes on
  // machines with or without a network.
  EXPECT_EQ(Services::Network().Current(), LocalReachability::FromInterfaces());
}

// [SECTION] build settings

TEST_F(SdkTest, ShippedBuildSettingsLoadWithValuesOfTheirForms) {
  std::string error;
  const auto s = BuildSettings::LoadFile(kSettings / "build.json", &error);
  ASSERT_TRUE(s) << error;
  // Only lengths and a prefix position are compared, so a failed check prints numbers and not the
  // shipped values.
  EXPECT_EQ(s->mediationSdkKey.size(), 86u);
  for (int f = 0; f < kAdFormatCount; ++f) EXPECT_EQ(s->AdUnitId(static_cast<AdFormat>(f)).size(), 16u);
  EXPECT_EQ(s->attributionAppToken.size(), 12u);
  EXPECT_EQ(s->storePageUrl.rfind("https://", 0), 0u);
}

TEST_F(SdkTest, MalformedBuildSettingsNameTheMemberButNeverTheValue) {
  // A complete set that parses. Each case below spoils one member of a copy, so the error can have
  // one cause only.
  const json good = {{"mediation_sdk_key", std::string(86, 'k')},
                     {"ad_units",
                      {{"interstitial", "0123456789abcdef"},
                       {"rewarded", "0123456789abcdee"},
                       {"banner", "0123456789abcded"},
                       {"mrec", "0123456789abcdec"},
                       {"app_open", "0123456789abcdeb"}}},
                     {"attribution_app_token", "abcdefghij12"},
                     {"store_page_url", "https://apps.example.com/p"}};
  ASSERT_TRUE(BuildSettings::Parse(good.dump(), "build.json"));

  const std::string secret = "Zq9SecretValueThatMustNotLeak";
  struct Case {
    const char* pointer;  // member to spoil
    json value;           // null: remove it
    const char* named;
    const char* says;
  };
  // The spoiled values cover a wrong length, capital letters in an ad unit id, a space in the page
  // address, a missing member and a wrong type.
  for (const Case& c :
       {Case{"/mediation_sdk_key", secret, "mediation_sdk_key", "malformed"},
        Case{"/ad_units/banner", secret, "ad_units.banner", "malformed"},
        Case{"/ad_units/mrec", "0123456789ABCDEF", "ad_units.mrec", "malformed"},
        Case{"/attribution_app_token", secret, "attribution_app_token", "malformed"},
        Case{"/store_page_url", "https://apps.example.com/" + secret + " x", "store_page_url", "malformed"},
        Case{"/ad_units/app_open", nullptr, "ad_units.app_open", "missing"},
        Case{"/attribution_app_token", 12, "attribution_app_token", "must be a string"}}) {
    SCOPED_TRACE(c.pointer);
    json bad = good;
    // Null stands for removal: the member is erased from its parent object, because writing null
    // would leave it present with a wrong type.
    if (c.value.is_null())
      bad.at(json::json_pointer(c.pointer).parent_pointer()).erase(json::json_pointer(c.pointer).back());
    else
      bad[json::json_pointer(c.pointer)] = c.value;
    LogCapture log;
    std::string error;
    EXPECT_FALSE(BuildSettings::Parse(bad.dump(), "Settings/build.json", &error));
    EXPECT_NE(error.find("Settings/build.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Searching for the first characters alone also catches a message that quotes the value cut
    // short.
    EXPECT_EQ(error.find("Zq9Secret"), std::string::npos) << error;
    EXPECT_EQ(error.find("ABCDEF"), std::string::npos) << error;
    ASSERT_EQ(log.Errors(), 1);
    // The caller and the log get the same text, so the searches above hold for both.
    EXPECT_EQ(log.Entries()[0].text, error);
  }

  // Broken JSON: the parser's own message would quote the text; ours gives the position only.
  LogCapture log;
  std::string error;
  // The fault comes right after the secret string, the spot where a parser's message would quote
  // the text it had just read.
  EXPECT_FALSE(BuildSettings::Parse(R"({"mediation_sdk_key": ")" + secret + R"(" "x"})", "build.json", &error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  EXPECT_EQ(error.find("Zq9Secret"), std::string::npos) << error;
  // A number too large for a double is refused the same way, not thrown.
  EXPECT_FALSE(BuildSettings::Parse(R"({"mediation_sdk_key": ")" + secret + R"(", "x": 1e999})", "build.json", &error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  EXPECT_EQ(error.find("Zq9Secret"), std::string::npos) << error;
}

}  // namespace
