/*
 * Turns a JSON file into a full set of service settings or into none. Load picks the content root,
 * LoadFile reads the bytes, and Parse looks up each row of kMembers, checks its form and copies it
 * into the struct. The first fault ends the parse through Fail, which logs it and hands the same
 * text to the caller. Values go to Secrets only once every row has passed, so a rejected file
 * registers nothing.
 */
#include "platform/sdk/build_settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/sdk/secrets.h"

namespace platform::sdk {
namespace {
using nlohmann::json;

bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsLowerAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}
bool IsKeyChar(char c) {
  return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z') || c == '_';
}

template <class Pred>
bool AllOf(const std::string& s, std::size_t size, Pred pred) {
  if (s.size() != size) return false;
  for (char c : s)
    if (!pred(c)) return false;
  return true;
}

// The host runs from the scheme to the first '/', '?' or '#', or to the end. Letters, digits, dots
// and hyphens pass there; a colon does not, so an address with a port is refused.
bool IsStoreUrl(const std::string& s) {
  constexpr std::string_view kScheme = "https://";
  if (s.size() > 2048 || s.compare(0, kScheme.size(), kScheme) != 0) return false;
  std::size_t hostEnd = s.find_first_of("/?#", kScheme.size());
  if (hostEnd == std::string::npos) hostEnd = s.size();
  if (hostEnd == kScheme.size()) return false;
  // IsKeyChar lets '_' through, hence the separate test that bars it from the host.
  for (std::size_t i = kScheme.size(); i < hostEnd; ++i)
    if (!(IsKeyChar(s[i]) || s[i] == '.' || s[i] == '-') || s[i] == '_') return false;
  // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would make
  // them fail as control characters.
  for (char c : s)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

struct Member {
  const char* path;  // as it reads in the file
  std::string BuildSettings::*field;
  bool (*valid)(const std::string&);
  const char* form;
};

// Each row is required: adding one makes files without that member fail. A dot in path steps into
// a nested object.
const Member kMembers[] = {
    {"mediation_sdk_key", &BuildSettings::mediationSdkKey, [](const std::string& v) { return AllOf(v, 86, IsKeyChar); },
     "86 letters, digits or underscores"},
    {"ad_units.interstitial", &BuildSettings::interstitialAdUnitId,
     [](const std::string& v) { return AllOf(v, 16, IsLowerHex); }, "16 lower-case hexadecimal digits"},
    {"ad_units.rewarded", &BuildSettings::rewardedAdUnitId,
     [](const std::string& v) { return AllOf(v, 16, IsLowerHex); }, "16 lower-case hexadecimal digits"},
    {"ad_units.banner", &BuildSettings::bannerAdUnitId, [](const std::string& v) { return AllOf(v, 16, IsLowerHex); },
     "16 lower-case hexadecimal digits"},
    {"ad_units.mrec", &BuildSettings::mrecAdUnitId, [](const std::string& v) { return AllOf(v, 16, IsLowerHex); },
     "16 lower-case hexadecimal digits"},
    {"ad_units.app_open", &BuildSettings::appOpenAdUnitId,
     [](const std::string& v) { return AllOf(v, 16, IsLowerHex); }, "16 lower-case hexadecimal digits"},
    {"attribution_app_token", &BuildSettings::attributionAppToken,
     [](const std::string& v) { return AllOf(v, 12, IsLowerAlnum); }, "12 lower-case letters or digits"},
    {"store_page_url", &BuildSettings::storePageUrl, IsStoreUrl, "an https:// address without spaces"},
};

std::optional<BuildSettings> Fail(std::string text, std::string* error) {
  Debug::LogError(text);
  // Moved only after logging, which still needs the text.
  if (error) *error = std::move(text);
  return std::nullopt;
}

// "<file>: <member> <fault>": the member is named, its value never is.
std::optional<BuildSettings> FailMember(const std::string& file, const std::string& member, const std::string& fault,
                                        std::string* error) {
  return Fail(file + ": " + member + " " + fault, error);
}
}  // namespace

const std::string& BuildSettings::AdUnitId(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial:
      return interstitialAdUnitId;
    case AdFormat::Rewarded:
      return rewardedAdUnitId;
    case AdFormat::Banner:
      return bannerAdUnitId;
    case AdFormat::MRec:
      return mrecAdUnitId;
    case AdFormat::AppOpen:
      return appOpenAdUnitId;
  }
  // Reached only by a value outside the enum; a reference must still be returned.
  return interstitialAdUnitId;
}

std::optional<BuildSettings> BuildSettings::Parse(std::string_view text, std::string_view fileLabel,
                                                  std::string* error) {
  const std::string label(fileLabel);
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser's own message quotes the text it read, which may be a secret: give only the position.
    return Fail(label + ": not valid JSON (at byte " + std::to_string(e.byte) + ")", error);
  } catch (const json::exception&) {
    return Fail(label + ": not valid JSON (a number too large)", error);
  }
  if (!j.is_object()) return Fail(label + ": must hold a JSON object", error);

  BuildSettings s;
  for (const Member& m : kMembers) {
    const std::string path = m.path;
    const json* node = &j;
    // Walks the path one name at a time: "ad_units.banner" has its dot at 8, so the first pass
    // takes "ad_units", start becomes 9 and the second takes "banner". A name that is absent, or
    // sought in something that is not an object, leaves node null and counts as missing.
    for (std::size_t start = 0; node;) {
      const std::size_t dot = path.find('.', start);
      const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      if (!node->is_object() || !node->contains(part))
        node = nullptr;
      else
        node = &(*node)[part];
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    const std::string form = m.form;
    if (!node) return FailMember(label, path, "is missing", error);
    if (!node->is_string()) return FailMember(label, path, "must be a string of " + form, error);
    // Refers into j without a copy; the type check above must come first, as get_ref throws on
    // another type.
    const std::string& value = node->get_ref<const std::string&>();
    if (!m.valid(value)) return FailMember(label, path, "is malformed: it must be " + form, error);
    s.*m.field = value;
  }
  for (const Member& m : kMembers) Secrets::Register(m.path, s.*m.field);
  return s;
}

std::optional<BuildSettings> BuildSettings::LoadFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return Fail(file.string() +
                    ": cannot be read (the build settings are needed for adverts and "
                    "attribution)",
                error);
  std::stringstream text;
  // An empty file leaves text empty, and Parse then reports it as invalid JSON.
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

std::optional<BuildSettings> BuildSettings::Load(std::string* error) {
  const std::filesystem::path root = Assets::Root().empty() ? Assets::DefaultRoot() : Assets::Root();
  return LoadFile(root / "Settings" / "build.json", error);
}

}  // namespace platform::sdk
