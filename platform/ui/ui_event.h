// UIEvent: the listener list of a button click or a value change. A listener added with an owner component is
// skipped (and dropped) once that owner is destroyed, so no callback runs into a destroyed object. Listeners added
// while the event runs are called from the next Invoke on.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform::ui {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener fn) { _listeners.push_back({std::move(fn), {}, false}); }
  // `fn` runs only while `owner` exists.
  void AddListener(Component* owner, Listener fn) { _listeners.push_back({std::move(fn), owner, owner != nullptr}); }
  void RemoveAllListeners() {
    _listeners.clear();
    ++_generation;
  }
  int ListenerCount() const { return static_cast<int>(_listeners.size()); }

  void Invoke(Args... args) {
    const unsigned generation = _generation;
    const std::size_t n = _listeners.size();
    for (std::size_t i = 0; i < n && i < _listeners.size() && generation == _generation; ++i) {
      if (_listeners[i].owned && !_listeners[i].owner) continue;
      Listener fn = _listeners[i].fn;  // a copy: the listener may clear the list
      if (fn) fn(args...);
    }
    std::erase_if(_listeners, [](const Entry& e) { return e.owned && !e.owner; });
  }

 private:
  struct Entry {
    Listener fn;
    Ref<Component> owner;
    bool owned;
  };
  std::vector<Entry> _listeners;
  unsigned _generation = 0;
};

}  // namespace platform::ui
