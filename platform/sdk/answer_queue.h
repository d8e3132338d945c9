// Posting answers of an outside service to the main thread's queue on behalf of one service object. An answer
// still queued when its service was retired or destroyed is dropped, so nothing reaches a service (or its
// listeners) that is no longer in use.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/main_thread.h"

namespace platform::sdk {

class AnswerQueue {
 public:
  AnswerQueue() = default;
  ~AnswerQueue() { *_alive = false; }
  AnswerQueue(const AnswerQueue&) = delete;
  AnswerQueue& operator=(const AnswerQueue&) = delete;

  // Runs `fn` at the start of the next frame unless Retire() came first. Main thread only.
  void Post(std::function<void()> fn) const {
    if (!*_alive || !fn) return;
    MainThreadQueue::Post([alive = _alive, fn = std::move(fn)] {
      if (*alive) fn();
    });
  }
  // Drops every answer not yet delivered, and every later one.
  void Retire() { *_alive = false; }
  bool Alive() const { return *_alive; }
  // A flag that reads false once the owner is retired or gone, for callbacks handed to code that may outlive it.
  std::weak_ptr<bool> Token() const { return _alive; }

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::sdk
