#include "app/service_wiring.h"

#include <fstream>
#include <string>

#include "platform/core/event_stream.h"
#include "platform/core/json_text.h"
#include "platform/sdk/local_services.h"
#include "platform/sdk/services.h"
#include "app/language_choice.h"
#include "app/service_screens.h"

namespace app {
namespace {

using platform::EventStream;
using platform::sdk::AdFormat;
using platform::sdk::AdInfo;

// What a person watching a run wants to know of an advert. The ad unit identifier is a build setting and is
// left out on purpose.
EventStream::Fields Describe(const AdInfo& info) {
  EventStream::Fields f;
  f["format"] = platform::sdk::AdFormatName(info.format);
  if (!info.placement.empty()) f["placement"] = info.placement;
  if (!info.networkName.empty()) f["network"] = info.networkName;
  return f;
}

// An event file's line is an object; its members are the event's fields.
void EmitLine(std::string_view kind, std::string_view line) {
  if (line.size() >= 2 && line.front() == '{' && line.back() == '}')
    EventStream::EmitMembers(kind, line.substr(1, line.size() - 2));
  else
    EventStream::Emit(kind, nlohmann::ordered_json::parse(line, nullptr, false));
}

void EchoAdverts(platform::sdk::AdMediation& ads) {
  for (int i = 0; i < platform::sdk::kAdFormatCount; ++i) {
    auto& events = ads.Events(static_cast<AdFormat>(i));
    events.Displayed.Add([](const AdInfo& info) { EventStream::Emit("advert_shown", Describe(info)); });
    events.Hidden.Add([](const AdInfo& info) { EventStream::Emit("advert_closed", Describe(info)); });
    events.Rewarded.Add([](const AdInfo& info, const platform::sdk::AdReward&) {
      EventStream::Emit("advert_rewarded", Describe(info));
    });
    events.RevenuePaid.Add([](const AdInfo& info) {
      auto f = Describe(info);
      f["revenue"] = info.revenue;
      EventStream::Emit("advert_revenue", f);
    });
    events.LoadFailed.Add([i](const std::string&, const platform::sdk::AdError& error) {
      if (!EventStream::Active()) return;
      EventStream::Buffer fields;
      platform::json_text::Members(fields.text)
          .String("format", platform::sdk::AdFormatName(static_cast<AdFormat>(i)))
          .Int("code", error.code);
      EventStream::EmitMembers("advert_load_failed", fields.text);
    });
  }
}

AdCards g_cards;
ConfirmDialogs g_dialogs;

}  // namespace

void StartLocalServices(const Options& options, const std::filesystem::path& dataDir) {
  platform::sdk::LocalOptions local;
  local.dataDir = dataDir;
  local.country = options.country;
  local.language = LocaleLanguageForCode(options.lang);
  // A scripted run must not depend on the machine's network interfaces: it starts online and goes offline only
  // when the script says {"online": false}. The window asks the system.
  if (options.headless) local.online = true;
  platform::sdk::LocalServices& services = platform::sdk::Services::UseLocal(local);
  // The event files are what was sent; the driver shows each line as it is written.
  services.AnalyticsLog().Written.Add([](std::string_view line) { EmitLine("analytics", line); });
  services.AttributionLog().Written.Add([](std::string_view line) { EmitLine("attribution", line); });
  EchoAdverts(services.Ads());
  // Real screens, in the window and in headless runs alike (a script closes a card by tapping its button).
  services.SetAdPresenter(&g_cards);
  services.SetDialogPresenter(&g_dialogs);
}

void AddServiceCommands(Driver& driver) {
  // What the event files on disk hold (not what this run meant to send): the number of lines and, per event
  // name, how many lines carry it.
  driver.AddCommand("event_file", [&driver](const nlohmann::json& c) {
    auto* local = platform::sdk::Services::Local();
    if (!local) return std::string("event_file: the local services are not in use");
    const nlohmann::json& which = c["event_file"];
    if (which != "analytics" && which != "attribution")
      return std::string("event_file: expected \"analytics\" or \"attribution\"");
    const auto& file = (which == "analytics" ? local->AnalyticsLog() : local->AttributionLog()).File();
    if (!std::filesystem::exists(file)) return "event_file: cannot read " + file.string();
    nlohmann::ordered_json names = nlohmann::ordered_json::object();
    int skipped = 0;
    const auto lines = platform::sdk::JsonLinesFile::Read(file, &skipped);
    for (const auto& parsed : lines) {
      if (!parsed.contains("name") || !parsed["name"].is_string()) continue;
      const std::string name = parsed["name"].get<std::string>();
      if (!name.empty()) names[name] = names.value(name, 0) + 1;
    }
    const int total = static_cast<int>(lines.size()) + skipped;
    nlohmann::ordered_json fields = {{"file", file.filename().string()}, {"lines", total}, {"names", names}};
    if (skipped > 0) fields["skipped"] = skipped;
    driver.Print("event_file", fields);
    return std::string();
  });
  driver.AddCommand("ads", [](const nlohmann::json& c) {
    auto* local = platform::sdk::Services::Local();
    if (!local) return std::string("ads: the local services are not in use");
    if (!c["ads"].is_object()) return std::string("ads: expected an object of advert settings");
    if (!local->SetAdSettings(c["ads"])) return std::string("ads: the settings were refused (see the log_error)");
    return std::string();
  });
  driver.AddCommand("online", [](const nlohmann::json& c) {
    auto* local = platform::sdk::Services::Local();
    if (!local) return std::string("online: the local services are not in use");
    if (!c["online"].is_boolean() && !c["online"].is_null())
      return std::string("online: expected true, false or null (ask the system again)");
    local->SetOnline(c["online"].is_null() ? std::nullopt : std::optional<bool>(c["online"].get<bool>()));
    return std::string();
  });
}

}  // namespace app
