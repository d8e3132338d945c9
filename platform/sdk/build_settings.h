// The build settings of the outside services: the mediation SDK key, the five ad unit ids, the attribution app
// token and the store-page address, read from the content's Settings/build.json. They are secrets of a kind:
// a load error names the file and the member, never the value, and a loaded set registers its values with
// Secrets so nothing the local services write can carry them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdk/ad_mediation.h"

namespace platform::sdk {

struct BuildSettings {
  std::string mediationSdkKey;       // 86 characters: letters, digits, '_'
  std::string interstitialAdUnitId;  // each ad unit id: 16 lower-case hexadecimal digits
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  std::string mrecAdUnitId;
  std::string appOpenAdUnitId;
  std::string attributionAppToken;  // 12 characters: lower-case letters and digits
  std::string storePageUrl;         // https://host/...

  const std::string& AdUnitId(AdFormat format) const;

  // Reads <content root>/Settings/build.json. On failure: nullopt, one logged error naming the file and the
  // member, and the same text in `error`. Main thread only.
  static std::optional<BuildSettings> Load(std::string* error = nullptr);
  static std::optional<BuildSettings> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
  // Parses the text of a build settings file; `fileLabel` names it in errors.
  static std::optional<BuildSettings> Parse(std::string_view text, std::string_view fileLabel,
                                            std::string* error = nullptr);
};

}  // namespace platform::sdk
