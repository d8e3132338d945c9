#include "app/store_notices.h"

#include <deque>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/store/prefs.h"
#include "app/service_screens.h"
#include "localisation/language_mgr.h"

namespace app {
namespace {

using Tembrik::ToolUtil::LanguageMgr;

// A failed write is tried again this often while the app runs (and at every pause and quit through Save).
constexpr double kRetrySeconds = 2;

// Table keys, looked up when the notice is shown (the language table may not be loaded when it is queued).
struct Notice {
  const char* title;
  const char* message;
  std::string star;  // put in place of the message's "*"
};

// Kept across a simulated restart on purpose: a notice is for the person at the screen, not for the process.
std::deque<Notice>& Queue() {
  static std::deque<Notice> queue;
  return queue;
}

void Push(const char* title, const char* message, std::string star = {}) {
  Queue().push_back({title, message, std::move(star)});
}

void ShowNext() {
  auto& queue = Queue();
  if (queue.empty() || NoticeDialogOpen()) return;
  Notice next = std::move(queue.front());
  queue.pop_front();
  ShowNoticeDialog(LanguageMgr::GetValueToKey(next.title),
                   next.star.empty() ? LanguageMgr::GetValueToKey(next.message)
                                     : LanguageMgr::GetValueToKey(next.message, next.star),
                   LanguageMgr::GetValueToKey("OK"));
}

}  // namespace

void QueueStoreOpenNotice(const platform::PrefsStoreOpenResult& opened) {
  using Kind = platform::PrefsStoreOpenResult::Notice;
  if (opened.kind == Kind::MovedAside) {
    Push("Saved data was reset", "Your saved data was damaged and has been reset. The old file was kept as *",
         opened.movedTo.string());
  } else if (opened.kind == Kind::MemoryOnly) {
    Push("Progress not saved",
         "Your saved data could not be opened. Progress made now is lost when you close the game.");
  }
}

void WatchStore() {
  platform::Prefs::SetProblemListener([](platform::PrefsProblem problem, const std::string&) {
    if (problem == platform::PrefsProblem::CannotSave) {
      Push("Progress not saved", "Your progress cannot be saved right now. The game keeps trying.");
    } else {
      Push("Saved data was reset", "Some saved progress was damaged and has been reset.");
    }
  });
  // Systems belong to the process: a simulated restart drops this one and the next boot adds it again.
  platform::Engine::AddSystem(platform::FramePhase::FrameEnd, [lastTry = 0.0]() mutable {
    ShowNext();
    if (platform::Prefs::PendingWrites() == 0) return;
    if (platform::Time::unscaledTime - lastTry < kRetrySeconds) return;
    lastTry = platform::Time::unscaledTime;
    platform::Prefs::RetryPending();
  });
}

}  // namespace app
