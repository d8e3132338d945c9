// The social network service run locally: login and share ask the player through a DialogPresenter (the
// headless one accepts unless scripted otherwise) and succeed as a fixed local user; the game is reported
// hidden while a dialog is up. Nothing leaves the machine; without a network, login and share fail as the real
// service would. What it lacks: real accounts, tokens that expire, publish permissions.
#pragma once

#include <string>

#include "platform/sdk/answer_queue.h"
#include "platform/sdk/dialog_presenter.h"
#include "platform/sdk/reachability.h"
#include "platform/sdk/social.h"

namespace platform::sdk {

class LocalSocial final : public Social {
 public:
  // `sharePostId`: whether a share reports the post it made (the share dialog of the real service usually
  // does not).
  LocalSocial(DialogPresenter& dialogs, const Reachability& network, std::string userId, bool sharePostId)
      : _dialogs(dialogs), _network(network), _userId(std::move(userId)), _sharePostId(sharePostId) {}

  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override { return _initialized; }
  void ActivateApp() override;
  bool IsLoggedIn() const override { return _loggedIn; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> answer) override;
  void RetrieveLoginStatus(std::function<void(const SocialLoginStatus&)> answer) override;
  void LogOut() override;
  void ShareLink(const ShareContent& content, std::function<void(const ShareResult&)> answer) override;

  void Retire() { _answers.Retire(); }

 private:
  // Runs `ask` behind a dialog: the game is reported hidden until the player answers.
  void WithDialog(const DialogRequest& request, std::function<void(bool accepted)> then);

  DialogPresenter& _dialogs;
  const Reachability& _network;
  std::string _userId;
  bool _sharePostId;
  AnswerQueue _answers;
  bool _initialized = false;
  bool _loggedIn = false;
  int _posts = 0;
};

}  // namespace platform::sdk
