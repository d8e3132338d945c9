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

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
namespace detail {
struct EngineInternals;
struct RoutineEntry;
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

  Object* _object = nullptr;
  std::string_view _typeName;
  uint64_t _instanceId = 0;
  Handle _handle;
  // The routines this component runs, oldest first, so stopping them never searches the engine's whole list.
  detail::RoutineEntry* _routineHead = nullptr;
  detail::RoutineEntry* _routineTail = nullptr;
  uint32_t _updateSlot = 0;  // index in the engine's update list while live
  bool _enabled = true;
  bool _awoken = false;
  bool _live = false;  // OnEnable called, OnDisable not yet
  bool _started = false;
  bool _destroyed = false;
  DrawRole _drawRole = DrawRole::None;
};

}  // namespace platform
