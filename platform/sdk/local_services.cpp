/*
 * Builds the local services from sdk.json and the start options, owns what they share, and shuts
 * them down together. The constructor reads the file, lays the command line's advert settings over
 * it and then creates the services, which are handed the shared timers, network state, logs and
 * presenter switches. The switches let the advert and dialog presenters be replaced later without
 * rebuilding a service. Retire drops pending answers and timers, and the destructor calls it too.
 */
#include "platform/sdk/local_services.h"

#include <fstream>
#include <sstream>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"

namespace platform::sdk {
namespace {
using nlohmann::json;

// The built-in settings: returned as they are when the file cannot be used, and kept for each
// section that is absent or faulty.
struct SdkFile {
  AdSettings ads;
  std::string trackerName = "Organic";
  std::string socialUserId = "local-player";
  bool sharePostId = false;
  DependencyStatus dependencyStatus = DependencyStatus::Available;
};

// Reads sdk.json section by section: a faulty section is reported (file and member) and keeps its defaults,
// the others still apply.
SdkFile ReadSdkFile(const std::filesystem::path& file) {
  SdkFile out;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogWarning(file.string() + ": cannot be read; the local services use their built-in settings");
    return out;
  }
  std::stringstream text;
  text << in.rdbuf();
  json j;
  try {
    j = json::parse(text.str());
  } catch (const json::parse_error& e) {
    Debug::LogError(file.string() + ": not valid JSON (at byte " + std::to_string(e.byte) +
                    "); the local services use their built-in settings");
    return out;
  } catch (const json::exception&) {
    Debug::LogError(file.string() +
                    ": not valid JSON (a number too large); the local services use their built-in settings");
    return out;
  }
  if (!j.is_object()) {
    Debug::LogError(file.string() + ": must hold a JSON object; the local services use their built-in settings");
    return out;
  }
  auto fault = [&](const std::string& what) { Debug::LogError(file.string() + ": " + what + "; section ignored"); };
  for (const auto& [section, value] : j.items()) {
    if (section == "ads") {
      std::string error;
      if (!AdSettings::Read(value, out.ads, error)) fault("ads." + error);
    } else if (section == "attribution") {
      // The object test must come first, since value() throws on anything else. The string default
      // lets an absent member pass, and the name set before is then kept.
      if (!value.is_object() || !value.value("tracker_name", json("")).is_string())
        fault("attribution.tracker_name must be a string");
      else
        out.trackerName = value.value("tracker_name", out.trackerName);
    } else if (section == "social") {
      // Both members are checked before either is stored, so one of the wrong type discards the
      // whole section.
      if (!value.is_object() || !value.value("user_id", json("x")).is_string() ||
          !value.value("share_post_id", json(false)).is_boolean())
        fault("social must hold user_id (a string) and share_post_id (a bool)");
      else {
        out.socialUserId = value.value("user_id", out.socialUserId);
        out.sharePostId = value.value("share_post_id", out.sharePostId);
      }
    } else if (section == "remote") {
      DependencyStatus status;
      // A section that is not an object becomes null and fails the string test below, while an
      // object without the member counts as "Available".
      const json name = value.is_object() ? value.value("dependency_status", json("Available")) : json();
      if (!name.is_string() || !ParseDependencyStatus(name.get<std::string>(), status))
        fault("remote.dependency_status must name a status (Available, UnavailableMissing, ...)");
      else
        out.dependencyStatus = status;
    } else {
      Debug::LogError(file.string() + ": " + section + " is not a section (ads, attribution, social, remote)");
    }
  }
  return out;
}
}  // namespace

// The services hold one presenter for their whole life; these switch what is behind it.
class LocalServices::AdPresenterSwitch final : public AdPresenter {
 public:
  explicit AdPresenterSwitch(AdPresenter& fallback) : _fallback(fallback), _current(&fallback) {}
  // A null pointer selects the fallback, so _current always points to a presenter. Only later
  // calls go to the new one; adverts and views already handed over stay with the presenter that
  // received them.
  void Set(AdPresenter* p) { _current = p ? p : &_fallback; }
  void Present(const AdPresentation& advert, AdPresentationCallbacks callbacks) override {
    _current->Present(advert, std::move(callbacks));
  }
  void ShowView(AdFormat format, AdViewPosition position) override { _current->ShowView(format, position); }
  void HideView(AdFormat format) override { _current->HideView(format); }

 private:
  AdPresenter& _fallback;
  AdPresenter* _current;
};

// Does for dialogs what AdPresenterSwitch does for adverts: the presenter current at the time of
// Confirm receives the answer callback, even if another is set before the player replies.
class LocalServices::DialogSwitch final : public DialogPresenter {
 public:
  explicit DialogSwitch(DialogPresenter& fallback) : _fallback(fallback), _current(&fallback) {}
  void Set(DialogPresenter* p) { _current = p ? p : &_fallback; }
  void Confirm(const DialogRequest& request, std::function<void(bool accepted)> answer) override {
    _current->Confirm(request, std::move(answer));
  }

 private:
  DialogPresenter& _fallback;
  DialogPresenter* _current;
};

// The settings folder is the one given in the options, else "Settings" under the current assets
// root, else under the default root when no root is set. The network state takes the online
// option, where no value means asking the system.
LocalServices::LocalServices(const LocalOptions& options)
    : _settingsDir(!options.settingsDir.empty() ? options.settingsDir
                   : Assets::Root().empty()     ? Assets::DefaultRoot() / "Settings"
                                                : Assets::Root() / "Settings"),
      _analyticsLog(options.dataDir.empty() ? std::filesystem::path() : options.dataDir / "analytics.jsonl"),
      _attributionLog(options.dataDir.empty() ? std::filesystem::path() : options.dataDir / "attribution.jsonl"),
      _network(options.online) {
  SdkFile file = ReadSdkFile(_settingsDir / "sdk.json");
  if (options.adSettings) {
    std::string error;
    // The patch is merged over the full current settings, so it needs to name only the members it
    // changes. A null in it removes the member from the merged JSON, and Read then leaves that
    // member at its value from the file.
    json merged = file.ads.ToJson();
    merged.merge_patch(*options.adSettings);
    if (!AdSettings::Read(merged, file.ads, error))
      Debug::LogError("advert settings of the command line: " + error + "; ignored");
  }
  // Both switches must exist before the services below, because the advert and social services are
  // given references to them. They start on the headless presenters.
  _adPresenter = std::make_unique<AdPresenterSwitch>(_headlessAds);
  _dialogs = std::make_unique<DialogSwitch>(_headlessDialogs);
  _locale = std::make_unique<LocalDeviceLocale>(options.country, options.language);
  _ads = std::make_unique<LocalAdMediation>(std::move(file.ads), *_adPresenter, _timers, _network);
  _attribution = std::make_unique<LocalAttribution>(_attributionLog, file.trackerName);
  _remote = std::make_unique<LocalRemoteServices>(_analyticsLog, _settingsDir / "remote_config.json",
                                                  options.dependencyStatus.value_or(file.dependencyStatus));
  _social = std::make_unique<LocalSocial>(*_dialogs, _network, file.socialUserId, file.sharePostId);
}

LocalServices::~LocalServices() {
  Retire();
}

// Answers not yet delivered are dropped in each service, then the shared timers are cleared, so
// callbacks that point into the services do not run after they are gone.
void LocalServices::Retire() {
  _ads->Retire();
  _attribution->Retire();
  _remote->Retire();
  _social->Retire();
  _timers.Clear();
}

// Takes a partial patch while running; on a fault the error is logged and the caller gets false.
bool LocalServices::SetAdSettings(const json& patch) {
  std::string error;
  if (_ads->ApplySettings(patch, error)) return true;
  Debug::LogError("advert settings: " + error + "; the settings are unchanged");
  return false;
}

// Passing nullptr goes back to the headless presenter.
void LocalServices::SetAdPresenter(AdPresenter* presenter) {
  _adPresenter->Set(presenter);
}
void LocalServices::SetDialogPresenter(DialogPresenter* presenter) {
  _dialogs->Set(presenter);
}

}  // namespace platform::sdk
