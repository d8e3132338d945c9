// The remote-service provider: a dependency check that must answer "available" before anything else is used,
// analytics (named events with string parameters, user properties, user id), remote settings (defaults, fetch,
// activate, typed look-up) and push messaging (registration token, permission, incoming messages). Every answer
// arrives at the start of a later frame on the main thread.
// Implementations: LocalRemoteServices (analytics as JSON lines, settings from a file), ScriptedRemoteServices.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/clock.h"
#include "platform/sdk/signal.h"
#include "platform/sdk/string_pairs.h"

namespace platform::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};
// "Available", "UnavailableMissing", ...: the status name the service layer logs.
std::string_view DependencyStatusName(DependencyStatus status);
// The status of a name as written by DependencyStatusName; false when the name is unknown.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

// How an asynchronous request of the provider ended.
struct TaskOutcome {
  enum class State { Completed, Cancelled, Faulted };
  State state = State::Completed;
  std::vector<int> errorCodes;  // for Faulted: one code per underlying error
};

// [SECTION] remote settings

enum class RemoteValueSource { Static, Default, Remote };

// One remote setting as the provider holds it: a JSON scalar (missing keys read as the static empty value).
struct RemoteValue {
  nlohmann::json value;  // null for Static
  RemoteValueSource source = RemoteValueSource::Static;

  // Conversions as the provider does them; a value that does not convert gives "", false, 0 or 0.0.
  std::string AsString() const;
  bool AsBool() const;
  int64_t AsLong() const;
  double AsDouble() const;
};

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct FetchInfo {
  FetchStatus lastFetchStatus = FetchStatus::NoFetchYet;
  FetchFailureReason failureReason = FetchFailureReason::None;
  DateTime fetchTime;         // of the last successful fetch
  DateTime throttledEndTime;  // with Throttled: when a fetch may be tried again
};

// [SECTION] push messaging

struct PushMessage {
  std::string from;
  std::string title;
  std::string body;
  std::string channelId;
  std::string link;
  StringPairs data;
};

class RemoteServices {
 public:
  virtual ~RemoteServices() = default;

  // Asks the provider to check (and where it can, fix) what it needs on this machine. Answered once, in a later
  // frame. Main thread only.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> answer) = 0;

  // [SECTION] analytics (main thread)
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetSessionTimeout(double seconds) = 0;
  // Logs an event; dropped while collection is off. An empty name is refused with an error.
  virtual void LogEvent(std::string_view name, const StringPairs& parameters = {}) = 0;

  // [SECTION] remote settings (main thread)
  // Replaces the defaults; `stored` runs in a later frame once they are in place.
  virtual void SetDefaults(const std::map<std::string, nlohmann::json>& defaults, std::function<void()> stored) = 0;
  // Fetches the remote values (from the cache when it is younger than `cacheExpirationSeconds`). `done` runs in a
  // later frame; the outcome is in GetFetchInfo(). Fetched values are used only after Activate.
  virtual void Fetch(double cacheExpirationSeconds, std::function<void()> done) = 0;
  virtual FetchInfo GetFetchInfo() const = 0;
  // Makes the last fetched values current; `done(changed)` runs in a later frame.
  virtual void Activate(std::function<void(bool changed)> done) = 0;
  // The current value of `key`: activated remote value, else default, else the static empty value.
  virtual RemoteValue GetValue(const std::string& key) const = 0;
  std::string GetString(const std::string& key) const { return GetValue(key).AsString(); }
  bool GetBool(const std::string& key) const { return GetValue(key).AsBool(); }
  int64_t GetLong(const std::string& key) const { return GetValue(key).AsLong(); }
  double GetDouble(const std::string& key) const { return GetValue(key).AsDouble(); }

  // [SECTION] push messaging (main thread)
  Signal<const std::string& /*token*/> TokenReceived;
  Signal<const PushMessage&> MessageReceived;
  // Asks for this device's registration token; answered in a later frame (token empty unless Completed).
  virtual void GetPushToken(std::function<void(const TaskOutcome&, const std::string& token)> answer) = 0;
  // Asks the player for permission to show notifications; answered in a later frame.
  virtual void RequestPushPermission(std::function<void(const TaskOutcome&)> answer) = 0;
};

}  // namespace platform::sdk
