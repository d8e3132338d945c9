// Listener lists for the notifications of the outside services: the service layer adds a std::function and keeps
// the id to remove it. Ids are unique for the whole process, so a stale id can never remove another listener,
// even one added to a service made after a restart. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::sdk {

using ListenerId = uint64_t;

namespace detail {
ListenerId NextListenerId();
}

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  // Adds `fn` after the listeners added before; an empty `fn` is ignored (id 0). Main thread only.
  ListenerId Add(Fn fn) {
    if (!fn) return 0;
    ListenerId id = detail::NextListenerId();
    _listeners.push_back(std::make_unique<Entry>(Entry{id, std::move(fn), false}));
    return id;
  }
  // Removes the listener; unknown ids (and 0) are ignored. Safe inside a notification. Main thread only.
  void Remove(ListenerId id) {
    for (auto& l : _listeners)
      if (l->id == id) l->removed = true;
    if (_emitting == 0) Compact();
  }
  // Calls every listener in order of adding. A listener removed during the call is not called afterwards; one
  // added during the call first hears the next notification.
  // Entries stay where they are while a notification runs (a listener removed then is only marked, one added
  // then goes to a new entry), so a listener is called in place, without a copy.
  void Emit(Args... args) {
    ++_emitting;
    const std::size_t n = _listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entry& e = *_listeners[i];
      if (!e.removed) e.fn(args...);
    }
    if (--_emitting == 0) Compact();
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& l : _listeners) n += !l->removed;
    return n;
  }
  void Clear() {
    for (auto& l : _listeners) l->removed = true;
    if (_emitting == 0) Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
    bool removed;
  };
  void Compact() {
    std::erase_if(_listeners, [](const std::unique_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<std::unique_ptr<Entry>> _listeners;
  int _emitting = 0;
};

}  // namespace platform::sdk
