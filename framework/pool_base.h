// PoolBase: the component at the root of every pooled template (run-time game objects and UI pages). A class is
// sole (one shared instance, made once) or multi-copy (idle copies wait in a queue); PoolMgr hands objects out by
// the class's dotted full name. This file knows nothing of PoolMgr's storage: it only calls into it.
#pragma once

#include <any>

#include "platform/core/component.h"

namespace YX {

struct PoolIdle;

class PoolBase : public platform::Component {
 public:
  // One shared instance (true) or a queue of copies (false). Set per template in content; classes that are
  // handed out several times at once save their templates with false.
  bool IsSole = true;

  template <class V>
  void Fields(V& v) {
    v("IsSole", IsSole);
  }

  // The wake hook: a sole object placed in a scene registers itself as its class's live instance, so the
  // template of the same class is never copied for it. Multi-copy objects do nothing here: GetPoolPre runs their
  // PoolAwake. A subclass that overrides Awake calls PoolBase::Awake first.
  void Awake() override;
  // One-time set-up of a new live instance. Runs exactly once per object.
  virtual void PoolAwake() {}
  // Reset before each hand-out whose caller asks for it.
  virtual void Initialize() {}
  virtual void Set(const std::any& /*value*/) {}
  virtual std::any Get() { return {}; }
  // Returns this object to its pool. Pooled classes override it as: detach from the parent, then
  // PoolMgr::EnqueuePoolPre<OwnClass>(this).
  virtual void EnqueueSelf() {}
  // Deactivates this object.
  virtual void Des();

  // Marks this object live (or not); a change runs PoolAwake.
  void SetIsCreate(bool b);
  bool GetIsCreate() const { return IsCreate; }

 protected:
  PoolBase() = default;

  // True once this object is a live instance whose PoolAwake has run; never true on a template.
  bool IsCreate = false;

 private:
  friend struct PoolIdle;  // PoolMgr's storage
  // The idle queue that holds this object, or null while it is handed out: a return checks it instead of
  // searching the queue.
  const void* _idleQueue = nullptr;
};

}  // namespace YX
