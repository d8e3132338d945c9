/*
 * Turns a login or share request into a confirmation dialog and hands the outcome back through the
 * answer queue, so the caller is not answered inside its own call. Both need a finished Initialize
 * and a reachable network; when either is missing, the caller gets an error result and no dialog
 * opens. The dialog's callback checks the queue's token before it touches the object, because the
 * presenter is not owned here and may answer late.
 */
#include "platform/sdk/local_social.h"

#include "platform/core/debug.h"
#include "platform/sdk/secrets.h"

namespace platform::sdk {
namespace {
std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}
}  // namespace

void LocalSocial::Initialize(std::function<void()> done) {
  // The flag turns true only when this answer is delivered, so a login or share made right after
  // Initialize is still refused as not initialised.
  _answers.Post([this, done = std::move(done)] {
    _initialized = true;
    if (done) done();
  });
}

void LocalSocial::ActivateApp() {
  if (!_initialized) {
    Debug::LogWarning("social: ActivateApp before initialisation completed; ignored");
    return;
  }
  Debug::Log("social: app activation reported");
}

// Hidden is reported before the dialog opens, and shown just before `then` runs, whichever way the
// player answered. Posting that second half keeps `then` out of the presenter's callback, even if
// the presenter answers inside Confirm.
void LocalSocial::WithDialog(const DialogRequest& request, std::function<void(bool accepted)> then) {
  GameShown.Emit(false);
  auto token = _answers.Token();
  _dialogs.Confirm(request, [this, token, then = std::move(then)](bool accepted) {
    auto t = token.lock();
    if (!t || !*t) return;  // this service was replaced while the dialog was up
    _answers.Post([this, then, accepted] {
      GameShown.Emit(true);
      then(accepted);
    });
  });
}

void LocalSocial::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const SocialLoginResult&)> answer) {
  auto reply = [answer](const SocialLoginResult& r) {
    if (answer) answer(r);
  };
  if (!_initialized || !_network.IsReachable()) {
    SocialLoginResult r;
    r.error = !_initialized ? "the social service is not initialised" : "no network";
    Debug::LogWarning("social: login failed (" + r.error + ")");
    _answers.Post([reply, r] { reply(r); });
    return;
  }
  // The callback holds its own copy of the permissions, since the caller's vector may be gone by
  // the time the player answers.
  WithDialog({"Log in", "Log in as the local player, sharing: *?", "Log in", "Cancel", Join(permissions)},
             [this, reply, permissions](bool accepted) {
               SocialLoginResult r;
               if (accepted) {
                 _loggedIn = true;
                 r.status = SocialLoginResult::Status::Success;
                 r.userId = _userId;
                 r.accessToken = "local-access-token";
                 r.grantedPermissions = permissions;
               } else {
                 r.status = SocialLoginResult::Status::Cancelled;
               }
               reply(r);
             });
}

void LocalSocial::RetrieveLoginStatus(std::function<void(const SocialLoginStatus&)> answer) {
  // Built now and delivered later, so a LogOut in between does not change the answer. Unlike
  // login, this does not require initialisation.
  SocialLoginStatus status;
  if (!_network.IsReachable())
    status.error = "no network";
  else if (_loggedIn)
    status = {false, "", _userId};
  _answers.Post([answer = std::move(answer), status] {
    if (answer) answer(status);
  });
}

void LocalSocial::LogOut() {
  _loggedIn = false;
}

void LocalSocial::ShareLink(const ShareContent& content, std::function<void(const ShareResult&)> answer) {
  auto reply = [answer](const ShareResult& r) {
    if (answer) answer(r);
  };
  if (!_initialized || !_network.IsReachable()) {
    ShareResult r;
    r.error = !_initialized ? "the social service is not initialised" : "no network";
    Debug::LogWarning("social: share failed (" + r.error + ")");
    _answers.Post([reply, r] { reply(r); });
    return;
  }
  if (content.contentUrl.empty()) {
    ShareResult r;
    r.error = "nothing to share: the link is empty";
    Debug::LogError("social: share without a link");
    _answers.Post([reply, r] { reply(r); });
    return;
  }
  // The store address is a build setting: the dialog names it rather than printing it, and nothing logs it.
  const bool isSetting = Secrets::Redact(content.contentUrl) != content.contentUrl;
  WithDialog(isSetting ? DialogRequest{"Share", "Share this app's store page?", "Share", "Cancel", ""}
                       : DialogRequest{"Share", "Share this link? *", "Share", "Cancel", content.contentUrl},
             [this, reply](bool accepted) {
               ShareResult r;
               r.cancelled = !accepted;
               // The number advances only for accepted shares that report a post: accept, cancel,
               // accept gives local-post-1, no id, local-post-2.
               if (accepted && _sharePostId) r.postId = "local-post-" + std::to_string(++_posts);
               reply(r);
             });
}

}  // namespace platform::sdk
