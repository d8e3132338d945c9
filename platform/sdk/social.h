// The social network service: initialise, log in with read permissions, ask the login status, log out and share
// a link. Every answer arrives at the start of a later frame on the main thread; a request made while an
// earlier one of the same kind is pending gets its own answer. Implementations: LocalSocial (confirm dialogs,
// a local user), ScriptedSocial.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/signal.h"

namespace platform::sdk {

struct SocialLoginResult {
  enum class Status { Success, Cancelled, Error };
  Status status = Status::Error;
  std::string userId;       // with Success
  std::string accessToken;  // with Success; never logged
  std::vector<std::string> grantedPermissions;
  std::string error;  // with Error
};

// The answer of the status query of the social network's own app on the device.
struct SocialLoginStatus {
  bool failed = true;
  std::string error;  // non-empty when the query itself went wrong
  std::string userId;
};

struct ShareContent {
  std::string contentUrl;
  std::string title;
  std::string description;
  std::string pictureUrl;
};

struct ShareResult {
  bool cancelled = false;
  std::string error;   // non-empty when the share failed
  std::string postId;  // the created post, when the network reports one
};

class Social {
 public:
  virtual ~Social() = default;

  // Raised with false when the service covers the game with its own screens, with true when it gives it back.
  Signal<bool /*gameShown*/> GameShown;

  // Starts the service; `done` runs in a later frame (IsInitialized tells whether it worked). Main thread only.
  virtual void Initialize(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  // Reports that the app was opened. Main thread only.
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  // Logs in asking for `permissions`; answered in a later frame. Main thread only.
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const SocialLoginResult&)> answer) = 0;
  // Asks the device's social network app whether someone is logged in there; answered in a later frame.
  virtual void RetrieveLoginStatus(std::function<void(const SocialLoginStatus&)> answer) = 0;
  virtual void LogOut() = 0;
  // Shares a link; answered in a later frame. Main thread only.
  virtual void ShareLink(const ShareContent& content, std::function<void(const ShareResult&)> answer) = 0;
};

}  // namespace platform::sdk
