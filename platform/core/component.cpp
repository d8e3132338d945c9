/*
 * Passes a component's routine and invoke requests to the Engine, handing over the component
 * itself as their owner. The only state changed here directly is the enabled flag.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {

void Component::SetEnabled(bool enabled) {
  // Repeating the current value does not reach the engine. The flag is stored before the call, so
  // Enabled() already gives the new value while the engine reacts.
  if (_enabled == enabled) return;
  _enabled = enabled;
  Engine::OnComponentEnabled(*this, enabled);
}

RoutineId Component::StartRoutine(Routine routine) {
  return Engine::StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
  Engine::StopRoutine(*this, id);
}
void Component::StopAllRoutines() {
  Engine::StopAllRoutines(*this);
}

// A rate of -1 marks a call that does not repeat.
void Component::Invoke(std::string name, std::function<void()> fn, float delaySeconds) {
  Engine::AddInvoke(*this, std::move(name), std::move(fn), delaySeconds, -1);
}

void Component::InvokeRepeating(std::string name, std::function<void()> fn, float delaySeconds, float rateSeconds) {
  // Written as a negation so that NaN is caught along with zero and negative rates.
  if (!(rateSeconds > 0)) {
    // A mainstream engine refuses this too: a zero rate would call every frame forever.
    Engine::AddInvoke(*this, std::move(name), std::move(fn), delaySeconds, -1);
    return;
  }
  Engine::AddInvoke(*this, std::move(name), std::move(fn), delaySeconds, rateSeconds);
}

void Component::CancelInvoke(std::string_view name) {
  const std::string n(name);
  Engine::CancelInvoke(*this, &n);
}
void Component::CancelInvoke() {
  Engine::CancelInvoke(*this, nullptr);
}
bool Component::IsInvoking(std::string_view name) const {
  return Engine::IsInvoking(*this, name);
}

}  // namespace platform
