/*
 * Starts the outside services once per process and reacts to their answers. Awake lets the first
 * instance through and discards later ones, then hands callbacks to the remote and social
 * services. A passed dependency check leads through InitializeFirebase to FetchDataAsync, whose
 * answer arrives in FetchComplete, and opens the gate for ReportManager's analytics events.
 * Callbacks that touch the component hold a Ref and check it, since it may be destroyed before
 * they run. Later, OnApplicationPause compares the time of return with a stored due time.
 */
#include "services/sdk.h"

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/schema.h"
#include "platform/sdk/services.h"
#include "services/dovrin.h"
#include "services/g_adjust_even_txt.h"
#include "services/log.h"
#include "services/play_man.h"
#include "services/report_manager.h"

namespace Max {
namespace {

namespace sdk = platform::sdk;
using platform::Clock;
using platform::DateTime;

const bool kReset = platform::ProcessState::OnReset([] { SDK::IsSDK = false; });

// A return from the background earns an app-open advert after this long away.
constexpr double kAwaySeconds = 45;

utils::Log& Log() {
  return utils::Log::instance();
}

}  // namespace

PLATFORM_REGISTER_COMPONENT(SDK);

bool SDK::IsSDK = false;

// A readable time from the start, so OnApplicationPause can parse it even before a pause was
// recorded.
SDK::SDK() : pause_time(Clock::Now().ToString()) {}

std::map<std::string, nlohmann::json> SDK::RemoteDefaults() {
  return {{"ads_gap", 30},   {"ads_gap_reward", 30},      {"ads_time", 1},
          {"ads_random", 1}, {"ads_fix_time_second", 60}, {"ads_level_pass", 5}};
}

// [SECTION] start-up

void SDK::Awake() {
  // _started stays false on a duplicate, so its OnDestroy and OnApplicationPause return at once,
  // removing no listeners and asking for no advert.
  if (IsSDK) {
    platform::Destroy(GetObject());
    return;
  }
  IsSDK = true;
  _started = true;
  platform::DontDestroyOnLoad(GetObject());

  Analytics::GAdjustEvenTxt::Instance()->Hello();
  // Making the profile can already send a login-day milestone, whose token comes from the table
  // loaded just above.
  PlayMan::Instance().Init();
  Dovrin::instance().Init();

  platform::Ref<SDK> self = this;
  sdk::Services::Remote().CheckDependencies([self](sdk::DependencyStatus status) {
    if (SDK* s = self.Get()) s->OnDependencyCheck(status);
  });

  sdk::Social& social = sdk::Services::Social();
  _gameShownListener = social.GameShown.Add(
      [](bool shown) { Log().L(std::string(TAG) + "Is game shown: " + (shown ? "True" : "False")); });
  social.Initialize([self] {
    if (SDK* s = self.Get()) s->OnSocialInitialized();
  });
}

void SDK::OnDependencyCheck(sdk::DependencyStatus status) {
  if (status != sdk::DependencyStatus::Available) {
    platform::Debug::LogError("Could not resolve all Firebase dependencies: " +
                              std::string(sdk::DependencyStatusName(status)));
    // isOK stays false, so analytics events keep being dropped; attribution milestones do not
    // depend on it.
    return;
  }
  InitializeFirebase();
  FetchDataAsync();
  // Set after InitializeFirebase, so no event from ReportManager precedes the collection switch
  // and the user id.
  Analytics::ReportManager::isOK = true;
}

void SDK::InitializeFirebase() {
  sdk::RemoteServices& remote = sdk::Services::Remote();
  remote.SetAnalyticsCollectionEnabled(true);
  remote.SetUserProperty("sign_up_method", "Google");
  remote.SetUserId(PlayMan::Instance().GetUUID());
  remote.SetSessionTimeout(30 * 60);

  platform::Ref<SDK> self = this;
  // The flag follows the callback, so it can still be false when InitializeFirebase returns and
  // the fetch begins.
  remote.SetDefaults(RemoteDefaults(), [self] {
    if (SDK* s = self.Get()) s->isFirebaseInitialized = true;
  });
  remote.GetPushToken(
      [](const sdk::TaskOutcome& outcome, const std::string&) { LogTaskCompletion(outcome, "GetTokenAsync"); });
  _tokenListener =
      remote.TokenReceived.Add([](const std::string&) { Log().L(std::string(TAG) + "Received Registration Token"); });
  _messageListener = remote.MessageReceived.Add([](const sdk::PushMessage& message) {
    std::string text = std::string(TAG) + "Received a new message from: " + message.from;
    // Pointers avoid copying the message's strings; they stay valid because the loop ends before
    // the handler returns.
    for (const auto& [label, part] : {std::pair<const char*, const std::string*>{" title: ", &message.title},
                                      {" body: ", &message.body},
                                      {" channel: ", &message.channelId},
                                      {" link: ", &message.link}}) {
      text += label;
      text += *part;
    }
    for (const auto& [key, value] : message.data) {
      text += ' ';
      text += key;
      text += ": ";
      text += value;
    }
    Log().L(text);
  });
  remote.RequestPushPermission(
      [](const sdk::TaskOutcome& outcome) { LogTaskCompletion(outcome, "RequestPermissionAsync"); });
}

bool SDK::LogTaskCompletion(const sdk::TaskOutcome& outcome, const std::string& operation) {
  switch (outcome.state) {
    case sdk::TaskOutcome::State::Cancelled:
      Log().L(operation + " canceled.");
      return false;
    case sdk::TaskOutcome::State::Faulted:
      Log().L(operation + " encounted an error.");
      for (int code : outcome.errorCodes) Log().L("Error." + std::to_string(code) + ": ");
      return false;
    case sdk::TaskOutcome::State::Completed:
      Log().L(operation + " completed");
      return true;
  }
  // Reached only by a state outside the three enumerators handled above.
  return false;
}

void SDK::FetchDataAsync() {
  platform::Ref<SDK> self = this;
  // A cache expiration of zero: always from the server.
  sdk::Services::Remote().Fetch(0, [self] {
    if (SDK* s = self.Get()) s->FetchComplete();
  });
}

void SDK::FetchComplete() {
  sdk::RemoteServices& remote = sdk::Services::Remote();
  const sdk::FetchInfo info = remote.GetFetchInfo();
  switch (info.lastFetchStatus) {
    case sdk::FetchStatus::Success: {
      // Copied out because the callback may run after this method has returned and info is gone.
      const DateTime fetched = info.fetchTime;
      remote.Activate(
          [fetched](bool) { Log().L("Remote data loaded and ready (last fetch time " + fetched.ToString() + ")."); });
      break;
    }
    case sdk::FetchStatus::Failure:
      if (info.failureReason == sdk::FetchFailureReason::Throttled)
        Log().L("Fetch throttled until " + info.throttledEndTime.ToString());
      else
        Log().L("Fetch failed for unknown reason");
      break;
    case sdk::FetchStatus::Pending:
      Log().L("Latest Fetch call still pending.");
      break;
    case sdk::FetchStatus::NoFetchYet:
      // Not an outcome a completed fetch reports; nothing to activate.
      Log().L("Fetch completed without a status");
      break;
  }
}

void SDK::OnSocialInitialized() {
  sdk::Social& social = sdk::Services::Social();
  // The callback alone is not taken as proof of success: without the initialized state the app is
  // not activated.
  if (!social.IsInitialized()) return;
  social.ActivateApp();
  Log().L(std::string(TAG) + (social.IsLoggedIn() ? "logged in" : "not logged in"));
}

// [SECTION] life

void SDK::OnDestroy() {
  if (!_started) return;
  sdk::RemoteServices& remote = sdk::Services::Remote();
  remote.TokenReceived.Remove(_tokenListener);
  remote.MessageReceived.Remove(_messageListener);
  sdk::Services::Social().GameShown.Remove(_gameShownListener);
}

void SDK::OnApplicationPause(bool paused) {
  if (!_started) return;
  if (paused) {
    // Stores the due time rather than the moment of leaving: a pause at 12:00:00.9 gives 12:00:45,
    // which is reached after 44.1 seconds.
    pause_time = Clock::Now().AddSeconds(kAwaySeconds).ToString();
    return;
  }
  // An unreadable time yields no value, and then no advert is asked for.
  const auto due = DateTime::Parse(pause_time);
  // Whole seconds are kept, so the threshold lies between 44 and 45 seconds away.
  if (due && *due <= Clock::Now()) Dovrin::instance().ad->ShowAppOpen("GamePlay", "ComeBack");
}

}  // namespace Max
