// How the local social service asks the player to confirm a login or a share. The UI layer implements
// DialogPresenter with a real dialog; HeadlessDialogPresenter, the default, keeps each request and answers it
// as scripted (accept unless told otherwise).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform::sdk {

struct DialogRequest {
  std::string title;
  std::string message;
  std::string acceptLabel;
  std::string cancelLabel;
  // Texts are keys of the app's language table, which the presenter translates; `messageValue` goes in place of
  // the "*" of the message's translation.
  std::string messageValue;
};

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // Shows the dialog; `answer(accepted)` runs once, on the main thread (possibly inside this call).
  virtual void Confirm(const DialogRequest& request, std::function<void(bool accepted)> answer) = 0;
};

class HeadlessDialogPresenter : public DialogPresenter {
 public:
  // Answers at once: the next scripted answer, else accept.
  void Confirm(const DialogRequest& request, std::function<void(bool accepted)> answer) override;
  // Queues the answer of a later dialog.
  void ScriptNext(bool accept) { _script.push_back(accept); }
  const std::vector<DialogRequest>& Shown() const { return _shown; }

 private:
  std::deque<bool> _script;
  std::vector<DialogRequest> _shown;
};

}  // namespace platform::sdk
