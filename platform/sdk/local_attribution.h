// The attribution service run locally: every report is a line of attribution.jsonl in the user data folder
// (kind "start", "event", "ad_revenue" or "attribution"), with the global callback parameters; the app token is
// never written. Reports made before Start are held and written, in order, once it starts. The attribution
// reported is the configured tracker (an organic install unless told otherwise), once per run, a frame after
// Start. What it lacks: sessions, deep links, device identifiers, and any network traffic.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/answer_queue.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/json_lines_file.h"

namespace platform::sdk {

class LocalAttribution final : public Attribution {
 public:
  // `trackerName` empty: no attribution is ever reported.
  LocalAttribution(JsonLinesFile& file, std::string trackerName) : _file(file), _trackerName(std::move(trackerName)) {}

  void AddGlobalCallbackParameter(const std::string& key, const std::string& value) override;
  void Start(const AttributionConfig& config) override;
  bool IsStarted() const override { return _started; }
  void TrackEvent(const AttributionEvent& event) override;
  void TrackAdRevenue(const AdRevenueRecord& record) override;
  std::optional<AttributionInfo> CurrentAttribution() const override { return _current; }

  void Retire() { _answers.Retire(); }

 private:
  struct Held {
    std::string kind;
    std::string name;
    nlohmann::ordered_json params;
  };
  void Report(std::string kind, std::string name, nlohmann::ordered_json params);
  nlohmann::ordered_json CallbackParams(const StringPairs& extra) const;

  JsonLinesFile& _file;
  std::string _trackerName;
  AnswerQueue _answers;
  StringPairs _global;
  std::vector<Held> _held;
  std::optional<AttributionInfo> _current;
  bool _started = false;
};

}  // namespace platform::sdk
