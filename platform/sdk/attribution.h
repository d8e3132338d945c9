// The attribution service: started once with the app token, it reports events identified by short tokens and
// advert revenue records, each carrying the global callback parameters, and tells when the install's
// attribution changes. Events tracked before Start are held and sent, in order, when it starts.
// Implementations: LocalAttribution (JSON lines in the data folder), ScriptedAttribution.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/signal.h"
#include "platform/sdk/string_pairs.h"

namespace platform::sdk {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

struct AttributionConfig {
  std::string appToken;  // a build setting; never logged or written out
  AttributionEnvironment environment = AttributionEnvironment::Production;
  AttributionLogLevel logLevel = AttributionLogLevel::Suppress;
};

struct AttributionEvent {
  std::string token;
  std::optional<double> revenue;  // with `currency`
  std::string currency;
  StringPairs callbackParameters;  // in addition to the global ones
};

struct AdRevenueRecord {
  std::string source;  // which mediation SDK reported it
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string adUnit;
  std::string placement;
};

struct AttributionInfo {
  std::string trackerToken;
  std::string trackerName;
  std::string network;
  std::string campaign;
  std::string adGroup;
  std::string creative;
};

class Attribution {
 public:
  virtual ~Attribution() = default;

  // Raised (at the start of a frame) whenever the service reports the install's attribution.
  Signal<const AttributionInfo&> AttributionChanged;

  // Adds a parameter sent with every later report (and with those held until Start). Main thread only.
  virtual void AddGlobalCallbackParameter(const std::string& key, const std::string& value) = 0;
  // Starts the service; a second call is ignored with a warning. Main thread only.
  virtual void Start(const AttributionConfig& config) = 0;
  virtual bool IsStarted() const = 0;
  // Reports an event by token; an empty token is refused with an error. Main thread only.
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  // Reports one advert revenue record. Main thread only.
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
  // The attribution last reported, or nullopt before the first report. Main thread only.
  virtual std::optional<AttributionInfo> CurrentAttribution() const = 0;
};

}  // namespace platform::sdk
