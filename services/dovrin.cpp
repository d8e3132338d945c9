#include "services/dovrin.h"

#include "platform/core/process_state.h"
#include "platform/sdk/services.h"
#include "services/ad_max.h"
#include "services/log.h"

namespace Max {
namespace {

namespace sdk = platform::sdk;

std::unique_ptr<Dovrin> g_instance;
const bool kReset = platform::ProcessState::OnReset([] { g_instance.reset(); });

void Call(const Dovrin::BoolCallback& callback, bool value) {
  if (!callback) return;  // an answer with nobody waiting is ignored
  Dovrin::BoolCallback copy = callback;
  copy(value);
}

}  // namespace

Dovrin& Dovrin::instance() {
  if (!g_instance) g_instance = std::make_unique<Dovrin>();
  return *g_instance;
}

Dovrin::Dovrin() : ad(std::make_unique<Ad::AdMax>()) {}

Dovrin::~Dovrin() {
  *_alive = false;
}

void Dovrin::Init() {
  ad->Init();
}

// [SECTION] haptics

void Dovrin::vibrateEnabled(bool Vibration) {
  sdk::Services::Haptics().SetEnabled(Vibration);
}
bool Dovrin::getVibrateEnabled() {
  return sdk::Services::Haptics().IsEnabled();
}
void Dovrin::vibrateShort() {
  sdk::Services::Haptics().PlayPreset(sdk::HapticPreset::Selection);
}
void Dovrin::vibrateLong() {
  sdk::Services::Haptics().PlayPreset(sdk::HapticPreset::LightImpact);
}
void Dovrin::vibrate(sdk::HapticPreset presetType) {
  sdk::Services::Haptics().PlayPreset(presetType);
}
void Dovrin::vibrate(float amplitude, float frequency) {
  sdk::Services::Haptics().PlayEmphasis(amplitude, frequency);
}
void Dovrin::vibrate(float amplitude, float frequency, float duration) {
  sdk::Services::Haptics().PlayConstant(amplitude, frequency, duration);
}

// [SECTION] country

std::string Dovrin::getCountry() {
  return sdk::Services::Locale().CountryCode();
}
std::string Dovrin::getISO3Country() {
  return getCountry();
}

// [SECTION] social

void Dovrin::FacebookLogin(BoolCallback callback) {
  FACEBOOK_LOGIN_CALLBACK = std::move(callback);
  std::weak_ptr<bool> alive = _alive;
  sdk::Services::Social().LogInWithReadPermissions(
      {"public_profile", "email"}, [this, alive](const sdk::SocialLoginResult&) {
        if (auto a = alive.lock(); !a || !*a) return;
        // Whatever the answer says, what counts is whether the player is logged in now (a cancelled login of a
        // player already logged in is still a login).
        Call(FACEBOOK_LOGIN_CALLBACK, sdk::Services::Social().IsLoggedIn());
      });
}

void Dovrin::FaceBookLoginStatus(BoolCallback callback) {
  FACEBOOK_LOGIN_STATUS_CALLBACK = std::move(callback);
  std::weak_ptr<bool> alive = _alive;
  sdk::Services::Social().RetrieveLoginStatus([this, alive](const sdk::SocialLoginStatus& status) {
    if (auto a = alive.lock(); !a || !*a) return;
    utils::Log::instance().L("FaceBookLoginStatus error:" + status.error);
    Call(FACEBOOK_LOGIN_STATUS_CALLBACK, status.error.empty() && !status.failed);
  });
}

void Dovrin::ShareToFacebook(const std::string& url, BoolCallback callback) {
  FACEBOOK_SHARE_CALLBACK = std::move(callback);
  sdk::ShareContent content;
  content.contentUrl = url;
  std::weak_ptr<bool> alive = _alive;
  sdk::Services::Social().ShareLink(content, [this, alive](const sdk::ShareResult& result) {
    if (auto a = alive.lock(); !a || !*a) return;
    // A share that was neither cancelled nor failed went through, whether or not the network named the post.
    Call(FACEBOOK_SHARE_CALLBACK, !result.cancelled && result.error.empty());
  });
}

}  // namespace Max
