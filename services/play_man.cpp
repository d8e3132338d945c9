#include "services/play_man.h"

#include <memory>
#include <random>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/json/json_record.h"
#include "platform/store/prefs.h"
#include "services/revenue_ad.h"

namespace Max {
namespace {

std::unique_ptr<PlayMan> g_instance;
const bool kReset = platform::ProcessState::OnReset([] { g_instance.reset(); });

// A random version-4 identifier as 32 lower-case hexadecimal digits. It names the install to three outside
// services, so it comes from the system's entropy rather than the game's seeded generator (two installs started
// with the same seed must not share an id).
std::string NewUuid() {
  std::random_device entropy;
  unsigned char bytes[16];
  for (std::size_t i = 0; i < sizeof bytes; i += 4) {
    const uint32_t word = entropy();
    for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0x0f];
  }
  return out;
}

}  // namespace

PlayMan& PlayMan::Instance() {
  if (!g_instance) g_instance = std::make_unique<PlayMan>();
  return *g_instance;
}

PlayMan::PlayMan() {
  const std::string now = platform::Clock::Now().ToString();
  bool loaded = false;
  if (platform::Prefs::HasKey(playerPrefsTag)) {
    const std::string text = platform::Prefs::GetString(playerPrefsTag);
    std::string error;
    if (platform::JsonUtility::FromJsonOverwrite(text, player, &error)) {
      loaded = true;
    } else {
      // Kept aside rather than overwritten, so the old install id can still be recovered by hand.
      platform::Prefs::SetString(playerPrefsTag + "unreadable", text);
      platform::Debug::LogError(playerPrefsTag + ": the stored player profile cannot be read (" + error +
                                "); a new profile is started and the old text is kept under " + playerPrefsTag +
                                "unreadable");
    }
  }
  if (!loaded) {
    player = PlayManBean{};
    player.loginDay = 1;
    player.uuid = NewUuid();
    player.newTimeStr = now;
    player.lastTimeStr = now;
  }
  const auto last = platform::DateTime::Parse(player.lastTimeStr);
  if (!last) {
    platform::Debug::LogError(playerPrefsTag + ": the latest start \"" + player.lastTimeStr +
                              "\" is not a yyyy-MM-dd HH:mm:ss time; no login day is counted for this start");
  } else if (last->Date() != platform::Clock::Now().Date()) {
    // Either direction: a clock set back a day counts too.
    RevenueAd::instance().newLoginDay(player.loginDay);
    ++player.loginDay;
  }
  player.lastTimeStr = now;
  Store();
}

void PlayMan::SetRemoveAd() {
  player.isRemoveAd = true;
  UpdateAl();
}

void PlayMan::Store() {
  platform::Prefs::SetString(playerPrefsTag, platform::JsonUtility::ToJson(player));
}

void PlayMan::UpdateAl() {
  Store();
  PlayManBean readBack = player;
  std::string error;
  if (platform::JsonUtility::FromJsonOverwrite(platform::Prefs::GetString(playerPrefsTag), readBack, &error))
    player = readBack;
  else
    platform::Debug::LogError(playerPrefsTag + ": the profile just stored does not read back (" + error + ")");
}

}  // namespace Max
