// Singleton bases: Singleton<T> and SingletonMono<T> for components, SingletonNormal<T> for plain objects. Each
// keeps one static reference per concrete class, made on first use and kept for the life of the process; every
// one registers a reset with ProcessState so a test can start "a new process".
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/core/type_name.h"

namespace YX {

namespace singleton_detail {
// "YX.WaitToDoSomething" -> "WaitToDoSomething".
constexpr std::string_view ShortName(std::string_view dotted) {
  const std::size_t dot = dotted.rfind('.');
  return dot == std::string_view::npos ? dotted : dotted.substr(dot + 1);
}
}  // namespace singleton_detail

// A component singleton that adopts a T already in the loaded scenes, else makes one on an object named after
// T's full dotted name. The object is not kept across scene loads: a new scene gets a new instance.
template <class T>
class Singleton : public platform::Component {
 public:
  static T* Instance() {
    static const bool registered = platform::ProcessState::OnReset([] { instance = nullptr; });
    (void)registered;
    if (T* live = instance.Get()) return live;
    T* found = platform::FindObjectOfType<T>();
    if (!found) {
      platform::Object* host = platform::Object::Create(std::string(platform::TypeNameOf<T>()));
      found = host->AddComponent<T>();
    }
    instance = found;
    return found;
  }

  // Whether the cached instance is present and alive.
  static bool exists() { return instance.Get() != nullptr; }

 protected:
  // Destroys the cached component and forgets it; the next Instance finds or makes a new one.
  static void RemoveInstance() {
    if (T* live = instance.Get()) platform::Destroy(live);
    instance = nullptr;
  }

  static inline platform::Ref<T> instance;
};

// A component singleton on its own object, named after T's short class name and kept across scene loads. It never
// adopts a T placed in a scene: such a T is an ordinary component, not the singleton.
template <class T>
class SingletonMono : public platform::Component {
 public:
  static T* Instance() {
    static const bool registered = platform::ProcessState::OnReset([] { _instance = nullptr; });
    (void)registered;
    if (T* live = _instance.Get()) return live;
    platform::Object* host =
        platform::Object::Create(std::string(singleton_detail::ShortName(platform::TypeNameOf<T>())));
    platform::DontDestroyOnLoad(host);
    T* made = host->AddComponent<T>();
    _instance = made;
    return made;
  }

 private:
  static inline platform::Ref<T> _instance;
};

// A plain-object singleton. Instance may be asked from any thread: the instance is tested, then tested again under
// `locker` before it is made, so two threads asking at once get the same one. Des forgets the instance without the
// lock; an instance that was forgotten stays alive (callers may still hold it) until the process state is reset.
template <class T>
class SingletonNormal {
 public:
  static T* Instance() {
    if (T* existing = _instance.load(std::memory_order_acquire)) return existing;
    std::lock_guard<std::mutex> guard(locker);
    if (T* existing = _instance.load(std::memory_order_relaxed)) return existing;
    if (!_registered) {
      _registered = platform::ProcessState::OnReset([] {
        std::lock_guard<std::mutex> resetGuard(locker);
        _instance.store(nullptr, std::memory_order_release);
        Owned().clear();
      });
    }
    Owned().push_back(std::make_unique<T>());
    T* made = Owned().back().get();
    _instance.store(made, std::memory_order_release);
    return made;
  }

  // Forgets the instance; the next Instance makes a new one.
  static void Des() { _instance.store(nullptr, std::memory_order_release); }

 protected:
  static inline std::mutex locker;

 private:
  // Every instance made in this process, so one forgotten by Des is never freed under a caller's feet.
  static std::vector<std::unique_ptr<T>>& Owned() {
    static std::vector<std::unique_ptr<T>> owned;
    return owned;
  }

  static inline std::atomic<T*> _instance{nullptr};
  static inline bool _registered = false;  // guarded by locker
};

}  // namespace YX
