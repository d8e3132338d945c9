// PoolMgr: the process-wide registry that hands out every run-time object and UI page, made from templates of
// "Prefabs/Game" and "Prefabs/View" and reused. Pools are keyed by the dotted full class name of the template's
// PoolBase ("YX.TipsPanel", "Vok_Coin"), the same name everywhere. Sole classes share one instance; multi-copy
// classes keep idle copies in a first-in-first-out queue and make a new one only when it is empty.
// Scene changes: entries and queues outlive the scene, the objects do not. An entry whose instance has gone is
// made again from its template on the next request; idle copies that have gone are dropped from their queue.
// Main thread only.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/type_name.h"
#include "framework/pool_base.h"

namespace YX {

class PoolMgr {
 public:
  PoolMgr() = delete;

  // The pool name of T: its dotted full class name.
  template <class T>
  static constexpr std::string_view PoolName() {
    return platform::TypeNameOf<T>();
  }

  // Registers every template of "Prefabs/Game", then "Prefabs/View" (sub-folders included) whose root carries a
  // PoolBase. A name already registered keeps its entry (an earlier template, or a placed instance). The templates
  // are listed here and read when a pool is first asked for (only those whose text names its class), so the
  // first template of a class in that order wins, as if all were read at once; a broken template is reported
  // when a pool that it might hold is first asked for.
  static void ReadPoolPre();

  // Registers (or replaces) the entry of `poolName`: a template, or a live sole instance.
  static void SetPoolPre(std::string_view poolName, PoolBase* target);
  template <class T>
  static void SetPoolPre(PoolBase* target) {
    SetPoolPre(PoolName<T>(), target);
  }

  // Hands out an object of `poolName` under `parent` (nullptr: a root of the active scene). Sole: the one
  // instance, made from the template on first request; later requests return it as it is (not moved, not
  // initialised, active flag untouched). Multi-copy: the oldest idle copy moved under `parent`, else a new copy;
  // Initialize when `isInit`; then activated. nullptr with a logged error when the name is not registered.
  static PoolBase* GetPoolPre(std::string_view poolName, platform::Object* parent, bool isInit);
  // As above for T's pool; nullptr (logged, nothing made) when that entry is not a T.
  template <class T>
  static T* GetPoolPre(platform::Object* parent, bool isInit);

  // Takes `target` back: deactivates it and queues it as idle, once (a second return is ignored). It keeps its
  // parent; pooled classes detach themselves first.
  template <class T>
  static void EnqueuePoolPre(T* target) {
    EnqueuePoolPre(PoolName<T>(), target);
  }
  static void EnqueuePoolPre(std::string_view poolName, PoolBase* target);
  // Detaches `target` from its parent (so pooled art survives the destruction of what it was hung on), then
  // takes it back as above: the return of every piece of art that the games hang under their figures and levels.
  template <class T>
  static void EnqueueDetached(T* target) {
    target->GetObject()->SetParent(nullptr, false);
    EnqueuePoolPre<T>(target);
  }

  // Whether the entry of a page's pool is a live instance (false for a template, or a name not registered).
  static bool GetIsCreate(std::string_view viewPageName);
  // The Layout of a page's entry; -1 with a logged error when the name is not registered or not a page.
  static int GetViewLayout(std::string_view viewPageName);

  // Destroys every idle copy of the pool; the queue stays, empty. Sole instances and templates are untouched.
  static void ClearPool(std::string_view poolName);
  template <class T>
  static void ClearPool() {
    ClearPool(PoolName<T>());
  }

  // Writes every non-empty queue and its idle copies to the log, framed by `test`.
  static void DebugPoolDic(std::string_view test);

  // Idle copies waiting in the pool (those still alive), for tests and diagnostics.
  static int IdleCount(std::string_view poolName);

 private:
  // GetPoolPre that first checks the entry with `accepts` and makes nothing when it refuses.
  static PoolBase* GetChecked(std::string_view poolName, platform::Object* parent, bool isInit,
                              bool (*accepts)(const PoolBase&), std::string_view wanted);
};

template <class T>
T* PoolMgr::GetPoolPre(platform::Object* parent, bool isInit) {
  static_assert(std::is_base_of_v<PoolBase, T>, "pooled classes derive from YX::PoolBase");
  return static_cast<T*>(GetChecked(
      PoolName<T>(), parent, isInit, [](const PoolBase& entry) { return dynamic_cast<const T*>(&entry) != nullptr; },
      PoolName<T>()));
}

}  // namespace YX
