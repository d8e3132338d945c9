/*
 * Answers the remote-service calls from local state and two files. Analytics calls append lines to
 * a log, while remote values move in stages: Fetch reads the file into _fetched, Activate copies
 * that to _active, and GetValue looks in _active and then in _defaults. State changes at once in
 * Fetch, Activate and SetDefaults, but their callbacks go through the answer queue and run later.
 */
#include "platform/sdk/local_remote_services.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/clock.h"
#include "platform/core/debug.h"

namespace platform::sdk {
namespace {
using nlohmann::json;

// The initial values stand for absent members, so a file holding just an empty object is a
// successful fetch of no values.
struct RemoteFile {
  std::string status = "success";
  double throttleSeconds = 3600;
  std::map<std::string, json> values;
};

// Reads the local source of remote values; false with `error` naming the file and the member at fault.
bool ReadRemoteFile(const std::filesystem::path& file, RemoteFile& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  json j;
  try {
    j = json::parse(text.str());
  } catch (const json::parse_error& e) {
    error = file.string() + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
    return false;
  } catch (const json::exception&) {
    error = file.string() + ": not valid JSON (a number too large)";
    return false;
  }
  if (!j.is_object()) {
    error = file.string() + ": must hold a JSON object";
    return false;
  }
  // Members are stored as they are met, so a fault can leave the output partly filled. Fetch
  // therefore reads into a fresh object and uses it only on success.
  for (const auto& [key, value] : j.items()) {
    if (key == "fetch_status") {
      // A value of another type becomes an empty string, which the list of accepted words then
      // refuses.
      const std::string s = value.is_string() ? value.get<std::string>() : "";
      if (s != "success" && s != "failure" && s != "throttled" && s != "pending") {
        error = file.string() + ": fetch_status must be one of success, failure, throttled, pending";
        return false;
      }
      out.status = s;
    } else if (key == "throttle_seconds") {
      // The type is tested first because get would throw on a value that is not a number.
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
        error = file.string() + ": throttle_seconds must be a number >= 0";
        return false;
      }
      out.throttleSeconds = value.get<double>();
    } else if (key == "values") {
      if (!value.is_object()) {
        error = file.string() + ": values must be an object";
        return false;
      }
      for (const auto& [name, v] : value.items()) {
        // The JSON library counts null as primitive, hence the separate test; objects and arrays
        // are refused by the first one.
        if (!v.is_primitive() || v.is_null()) {
          error = file.string() + ": values." + name + " must be a string, number or bool";
          return false;
        }
        out.values[name] = v;
      }
    } else {
      error = file.string() + ": " + key + " is not a member (fetch_status, throttle_seconds, values)";
      return false;
    }
  }
  return true;
}
}  // namespace

void LocalRemoteServices::CheckDependencies(std::function<void(DependencyStatus)> answer) {
  if (!answer) return;
  // The status is read on delivery, so a SetDependencyStatus made between request and answer still
  // counts.
  _answers.Post([this, answer = std::move(answer)] { answer(_status); });
}

void LocalRemoteServices::SetAnalyticsCollectionEnabled(bool enabled) {
  _collecting = enabled;
  // Written whichever way the switch goes. The flag holds back events only; user properties, the
  // user id and the session timeout are still logged.
  _analytics.Append("collection", "", {{"enabled", enabled}});
}

void LocalRemoteServices::SetUserProperty(const std::string& name, const std::string& value) {
  if (name.empty()) {
    Debug::LogError("analytics: a user property needs a name; ignored");
    return;
  }
  _analytics.Append("user_property", name, {{"value", value}});
}

void LocalRemoteServices::SetUserId(const std::string& userId) {
  _analytics.Append("user_id", "", {{"id", userId}});
}

void LocalRemoteServices::SetSessionTimeout(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Debug::LogError("analytics: the session timeout must be a positive number of seconds; kept as it was");
    return;
  }
  _analytics.Append("session_timeout", "", {{"seconds", seconds}});
}

void LocalRemoteServices::LogEvent(std::string_view name, const StringPairs& parameters) {
  if (name.empty()) {
    Debug::LogError("analytics: an event needs a name; not sent");
    return;
  }
  if (!_collecting) return;  // collection off: the provider drops events, and so do we
  _analytics.AppendPairs("event", name, parameters);
}

void LocalRemoteServices::SetDefaults(const std::map<std::string, json>& defaults, std::function<void()> stored) {
  // Replaces the earlier defaults as a whole rather than merging, and GetValue sees the new ones
  // before the callback runs.
  _defaults = defaults;
  _answers.Post([stored = std::move(stored)] {
    if (stored) stored();
  });
}

void LocalRemoteServices::Fetch(double cacheExpirationSeconds, std::function<void()> done) {
  const DateTime now = Clock::Now();
  // With an expiration of 3600 seconds, a success 600 seconds old is reused and the file is not
  // read. An expiration of 0 always reads, and so does any call after a fetch that did not
  // succeed.
  const bool cached = _info.lastFetchStatus == FetchStatus::Success && cacheExpirationSeconds > 0 &&
                      now.SecondsSince(_info.fetchTime) < cacheExpirationSeconds;
  if (!cached) {
    RemoteFile file;
    std::string error;
    if (!ReadRemoteFile(_configFile, file, error)) {
      Debug::LogError("remote settings: " + error + "; the fetch fails");
      // The failing branches leave _fetched and its pending flag alone, so values from an earlier
      // success can still be activated.
      _info.lastFetchStatus = FetchStatus::Failure;
      _info.failureReason = FetchFailureReason::Error;
    } else if (file.status == "success") {
      // Kept apart from _active so that a fetch alone never changes what GetValue returns.
      _fetched = std::move(file.values);
      _fetchedPending = true;
      _info.lastFetchStatus = FetchStatus::Success;
      _info.failureReason = FetchFailureReason::None;
      _info.fetchTime = now;
    } else if (file.status == "throttled") {
      _info.lastFetchStatus = FetchStatus::Failure;
      _info.failureReason = FetchFailureReason::Throttled;
      // With the default of 3600 seconds the end time lies one hour from now.
      _info.throttledEndTime = now.AddSeconds(file.throttleSeconds);
    } else if (file.status == "pending") {
      _info.lastFetchStatus = FetchStatus::Pending;
      _info.failureReason = FetchFailureReason::None;
    } else {
      _info.lastFetchStatus = FetchStatus::Failure;
      _info.failureReason = FetchFailureReason::Error;
    }
  }
  // Called after cached, failed and pending fetches alike; the caller learns the outcome from
  // GetFetchInfo.
  _answers.Post([done = std::move(done)] {
    if (done) done();
  });
}

void LocalRemoteServices::Activate(std::function<void(bool changed)> done) {
  bool changed = false;
  if (_fetchedPending) {
    // Compares contents, so fetching and activating identical values reports no change. With
    // nothing pending, the answer is false and _active stays as it is.
    changed = _active != _fetched;
    _active = _fetched;
    _fetchedPending = false;
  }
  _answers.Post([done = std::move(done), changed] {
    if (done) done(changed);
  });
}

// An activated value hides a default of the same name; a key found in neither map gives a
// default-constructed RemoteValue.
RemoteValue LocalRemoteServices::GetValue(const std::string& key) const {
  if (auto it = _active.find(key); it != _active.end()) return {it->second, RemoteValueSource::Remote};
  if (auto it = _defaults.find(key); it != _defaults.end()) return {it->second, RemoteValueSource::Default};
  return {};
}

void LocalRemoteServices::GetPushToken(std::function<void(const TaskOutcome&, const std::string& token)> answer) {
  _answers.Post([this, answer = std::move(answer)] {
    if (answer) answer(TaskOutcome{}, kPushToken);
    // The signal goes out once however often the token is requested, after the first request's own
    // answer, and even if that request passed no callback.
    if (!_tokenSent) {
      _tokenSent = true;
      TokenReceived.Emit(kPushToken);
    }
  });
}

void LocalRemoteServices::RequestPushPermission(std::function<void(const TaskOutcome&)> answer) {
  _answers.Post([answer = std::move(answer)] {
    if (answer) answer(TaskOutcome{});
  });
}

void LocalRemoteServices::Receive(PushMessage message) {
  // The message is moved into the queued call, so it outlives the caller's copy until delivery.
  _answers.Post([this, message = std::move(message)] { MessageReceived.Emit(message); });
}

}  // namespace platform::sdk
