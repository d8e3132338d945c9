// The remote-service provider run locally: the dependency check answers as configured (available unless told
// otherwise) a frame after the request; analytics go to analytics.jsonl in the user data folder (kind "event",
// "user_property", "user_id", "collection" or "session_timeout"); remote values come from a JSON file of the
// content (Settings/remote_config.json), read at each fetch, whose "fetch_status" can also make a fetch fail,
// be throttled or stay pending. Push messaging hands out a fixed local token; messages arrive only through
// Receive. What it lacks: a server, sessions, audiences, and real notifications.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/sdk/answer_queue.h"
#include "platform/sdk/json_lines_file.h"
#include "platform/sdk/remote_services.h"

namespace platform::sdk {

class LocalRemoteServices final : public RemoteServices {
 public:
  LocalRemoteServices(JsonLinesFile& analytics, std::filesystem::path remoteConfigFile, DependencyStatus status)
      : _analytics(analytics), _configFile(std::move(remoteConfigFile)), _status(status) {}

  void CheckDependencies(std::function<void(DependencyStatus)> answer) override;

  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& userId) override;
  void SetSessionTimeout(double seconds) override;
  void LogEvent(std::string_view name, const StringPairs& parameters) override;

  void SetDefaults(const std::map<std::string, nlohmann::json>& defaults, std::function<void()> stored) override;
  void Fetch(double cacheExpirationSeconds, std::function<void()> done) override;
  FetchInfo GetFetchInfo() const override { return _info; }
  void Activate(std::function<void(bool changed)> done) override;
  RemoteValue GetValue(const std::string& key) const override;

  void GetPushToken(std::function<void(const TaskOutcome&, const std::string& token)> answer) override;
  void RequestPushPermission(std::function<void(const TaskOutcome&)> answer) override;

  // [SECTION] local controls
  void SetDependencyStatus(DependencyStatus status) { _status = status; }
  // Delivers a push message as if it had arrived (at the start of the next frame).
  void Receive(PushMessage message);
  void Retire() { _answers.Retire(); }

  static constexpr const char* kPushToken = "local-push-token";

 private:
  JsonLinesFile& _analytics;
  std::filesystem::path _configFile;
  DependencyStatus _status;
  AnswerQueue _answers;
  bool _collecting = true;
  std::map<std::string, nlohmann::json> _defaults;
  std::map<std::string, nlohmann::json> _fetched;
  std::map<std::string, nlohmann::json> _active;
  bool _fetchedPending = false;  // fetched values not yet activated
  FetchInfo _info;
  bool _tokenSent = false;
};

}  // namespace platform::sdk
