/*
 * Answers each dialog request at once, inside Confirm, from the front of a queue of scripted
 * answers, or with acceptance once that queue is empty.
 */
#include "platform/sdk/dialog_presenter.h"

#include "platform/core/debug.h"

namespace platform::sdk {

void HeadlessDialogPresenter::Confirm(const DialogRequest& request, std::function<void(bool accepted)> answer) {
  _shown.push_back(request);
  bool accept = true;
  if (!_script.empty()) {
    accept = _script.front();
    _script.pop_front();
  }
  Debug::Log("dialog: \"" + request.title + "\" " + (accept ? "accepted" : "cancelled"));
  if (answer) answer(accept);
}

}  // namespace platform::sdk
