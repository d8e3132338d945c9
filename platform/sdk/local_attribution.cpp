/*
 * Checks attribution calls and turns them into lines of a JSON lines file. Both tracking methods
 * build a parameter object through CallbackParams and hand it to Report, which appends it once the
 * service has started and queues it in _held before that. Start writes its own line, empties the
 * queue into the file and posts the tracker's answer for later delivery. Global parameters are
 * merged when a report is made, so one added afterwards does not reach reports already waiting.
 */
#include "platform/sdk/local_attribution.h"

#include <cmath>

#include "platform/core/debug.h"

namespace platform::sdk {
namespace {
const char* EnvironmentName(AttributionEnvironment e) {
  return e == AttributionEnvironment::Production ? "production" : "sandbox";
}
}  // namespace

// The object keeps insertion order: global parameters come first, and one that an event overrides
// keeps its place but takes the event's value.
nlohmann::ordered_json LocalAttribution::CallbackParams(const StringPairs& extra) const {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [k, v] : _global) params[k] = v;
  for (const auto& [k, v] : extra) params[k] = v;  // an event's own parameter wins over a global one
  return params;
}

void LocalAttribution::AddGlobalCallbackParameter(const std::string& key, const std::string& value) {
  if (key.empty()) {
    Debug::LogError("attribution: a global callback parameter needs a name; ignored");
    return;
  }
  // Replacing in place keeps each key once in _global, at the position where it was first added.
  for (auto& [k, v] : _global)
    if (k == key) {
      v = value;
      return;
    }
  _global.emplace_back(key, value);
}

void LocalAttribution::Start(const AttributionConfig& config) {
  if (_started) {
    Debug::LogWarning("attribution: Start called again; ignored");
    return;
  }
  if (config.appToken.empty()) {
    Debug::LogError("attribution: Start without an app token (the build settings hold it); not started");
    return;
  }
  _started = true;
  // Written before the held reports, so the start line precedes every report of this run.
  _file.Append("start", "", {{"environment", EnvironmentName(config.environment)}});
  // Held reports carry the global parameters of the moment they were made, as the service sends them.
  for (Held& h : _held) _file.Append(h.kind, h.name, h.params);
  _held.clear();
  if (_trackerName.empty()) return;
  _answers.Post([this] {
    // Set before the signal goes out, so a listener that calls CurrentAttribution gets the same
    // data it was handed.
    _current = AttributionInfo{"local", _trackerName, _trackerName, "", "", ""};
    _file.Append("attribution", _trackerName, {{"network", _current->network}});
    AttributionChanged.Emit(*_current);
  });
}

void LocalAttribution::Report(std::string kind, std::string name, nlohmann::ordered_json params) {
  if (_started)
    _file.Append(kind, name, params);
  else
    _held.push_back({std::move(kind), std::move(name), std::move(params)});
}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
  if (event.token.empty()) {
    Debug::LogError("attribution: an event needs a token; not sent");
    return;
  }
  nlohmann::ordered_json params = {{"callback_params", CallbackParams(event.callbackParameters)}};
  if (event.revenue) {
    // Zero and negative revenue pass. A bad revenue drops the whole event, not just the revenue
    // members.
    if (!std::isfinite(*event.revenue) || event.currency.empty()) {
      Debug::LogError("attribution: event " + event.token +
                      " has a revenue that is not a finite number with a currency; not sent");
      return;
    }
    params["revenue"] = *event.revenue;
    params["currency"] = event.currency;
  }
  Report("event", event.token, std::move(params));
}

void LocalAttribution::TrackAdRevenue(const AdRevenueRecord& record) {
  if (record.source.empty() || !std::isfinite(record.revenue) || record.currency.empty()) {
    Debug::LogError(
        "attribution: an advert revenue record needs a source, a finite revenue and a currency; "
        "not sent");
    return;
  }
  Report("ad_revenue", record.source,
         {{"revenue", record.revenue},
          {"currency", record.currency},
          {"network", record.network},
          {"ad_unit", record.adUnit},
          {"placement", record.placement},
          {"callback_params", CallbackParams({})}});
}

}  // namespace platform::sdk
