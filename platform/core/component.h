// Component: the base of every behaviour. The engine calls its hooks in a fixed order (see Engine):
//   Awake once, when its object is first active in the hierarchy (at once when added to an active object);
//   OnEnable each time it becomes active and enabled; Start once, before its first Update;
//   Update / LateUpdate each frame while active and enabled; OnDisable when it stops being so;
//   OnDestroy when destroyed (only if it had woken).
// Routines and invokes started here belong to this component and never run after it is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
namespace detail {
struct EngineInternals;
struct RoutineEntry;
struct ComponentHooks;
}  // namespace detail

class Collider2D;
class Object;
class Engine;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The object this component is on. Never null while the component exists.
  Object* GetObject() const { return _object; }
  // Dotted full class name ("YX.TipsPanel", "Vok_Coin"), fixed at compile time for the concrete class.
  std::string_view TypeName() const { return _typeName; }
  uint64_t InstanceId() const { return _instanceId; }
  Handle GetHandle() const { return _handle; }

  bool Enabled() const { return _enabled; }
  // Turns the component on or off; OnEnable/OnDisable follow when its object is active.
  void SetEnabled(bool enabled);
  // True between OnEnable and OnDisable.
  bool IsActiveAndEnabled() const { return _live; }

  template <class T>
  T* GetComponent() const;

  // Starts `routine` at once (it runs to its first wait). Returns its id, or 0 (and logs) when the object is
  // inactive, as a routine can only run on an active object.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls `fn` once after `delaySeconds` of game time (in the invoke step of the first frame after it passed).
  void Invoke(std::string name, std::function<void()> fn, float delaySeconds);
  // Calls `fn` after `delaySeconds`, then every `rateSeconds` (> 0) until cancelled.
  void InvokeRepeating(std::string name, std::function<void()> fn, float delaySeconds, float rateSeconds);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Lifecycle hooks, called by the engine only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnPointerDown() {}
  // The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

  // What the drawing system walks for, told by the drawing base classes so that the per-frame walk needs no
  // casts: the component may be statically cast to the class its role names.
  enum class DrawRole : uint8_t { None, WorldRenderer, Graphic, Canvas, CanvasGroup, Outline };
  DrawRole GetDrawRole() const { return _drawRole; }

 protected:
  explicit Component(DrawRole role) : _drawRole(role) {}

 private:
  friend class Engine;
  friend class Object;
  friend struct detail::EngineInternals;
  friend struct detail::ComponentHooks;

  Object* _object = nullptr;
  std::string_view _typeName;
  uint64_t _instanceId = 0;
  Handle _handle;
  // The routines this component runs, oldest first, so stopping them never searches the engine's whole list.
  detail::RoutineEntry* _routineHead = nullptr;
  detail::RoutineEntry* _routineTail = nullptr;
  // Indices in the engine's per-hook lists while live (see detail::ComponentHooks).
  uint32_t _updateSlot = 0;
  uint32_t _lateUpdateSlot = 0;
  uint32_t _pauseSlot = 0;
  uint8_t _hooks = 0xFF;  // which hooks the concrete class declares; all until it is known
  bool _enabled = true;
  bool _awoken = false;
  bool _live = false;  // OnEnable called, OnDisable not yet
  bool _started = false;
  bool _destroyed = false;
  DrawRole _drawRole = DrawRole::None;
};

namespace detail {

// The per-frame and event hooks a class may leave as the base's empty ones. The engine keeps a list of the live
// components for each hook and walks only those whose class declares it, so thousands of components that never
// update cost nothing per frame. A class counts as declaring a hook unless `&T::Hook` plainly names the base's
// (an overload, a hidden or a private declaration all count as declaring it: the safe side).
enum : uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookTriggerEnter = 4, kHookPause = 8, kHookAll = 0xFF };

template <class T>
concept InheritsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept InheritsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
concept InheritsTriggerEnter = std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(Collider2D&)>;
template <class T>
concept InheritsPause = std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;

template <class T>
constexpr uint8_t HooksOf() {
  uint8_t hooks = kHookAll;
  if constexpr (InheritsUpdate<T>) hooks &= static_cast<uint8_t>(~kHookUpdate);
  if constexpr (InheritsLateUpdate<T>) hooks &= static_cast<uint8_t>(~kHookLateUpdate);
  if constexpr (InheritsTriggerEnter<T>) hooks &= static_cast<uint8_t>(~kHookTriggerEnter);
  if constexpr (InheritsPause<T>) hooks &= static_cast<uint8_t>(~kHookPause);
  return hooks;
}

struct ComponentHooks {
  // Called where a component of the concrete class T is made; a component made elsewhere keeps every hook.
  template <class T>
  static void Mark(T& c) {
    static_cast<Component&>(c)._hooks = HooksOf<T>();
  }
  static bool Has(const Component& c, uint8_t hook) { return (c._hooks & hook) != 0; }
};

}  // namespace detail
}  // namespace platform
