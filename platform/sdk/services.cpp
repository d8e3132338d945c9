/*
 * Owns the current set of services and hands out its members through the accessors. Each accessor
 * goes through Get, which installs a local set when there is none. UseLocal and UseScripted first
 * move the current set to the retired list, so at most one kind is installed at a time. References
 * from the accessors belong to that set and must not be kept across a switch or a reset.
 */
#include "platform/sdk/services.h"

#include <memory>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/main_thread.h"
#include "platform/core/process_state.h"

namespace platform::sdk {
namespace {
struct Registry {
  std::unique_ptr<LocalServices> local;
  std::unique_ptr<ScriptedServices> scripted;
  // Replaced sets live until the next frame starts: the replacement may come from inside one of their callbacks.
  std::vector<std::shared_ptr<void>> retired;
};
Registry& R() {
  // Never destroyed: the sets would otherwise be torn down at exit after statics they use (logs, timers).
  static auto* r = new Registry();
  return *r;
}

// Destroys the sets at once, retired ones included, without waiting for a frame.
const bool kReset = ProcessState::OnReset([] {
  Registry& r = R();
  r.local.reset();
  r.scripted.reset();
  r.retired.clear();
});

void RetireCurrent() {
  Registry& r = R();
  if (r.local) {
    r.local->Retire();
    // The shared_ptr<void> keeps the deleter of the real type, so one list can hold both kinds.
    // The move also leaves the source null, which the accessors rely on to pick the new set.
    r.retired.push_back(std::shared_ptr<void>(std::move(r.local)));
  }
  if (r.scripted) {
    r.scripted->Retire();
    r.retired.push_back(std::shared_ptr<void>(std::move(r.scripted)));
  }
  // Clears the whole list: after two switches in one frame, the first task frees both sets and the
  // second finds nothing.
  if (!r.retired.empty()) MainThreadQueue::Post([] { R().retired.clear(); });
}

struct Current {
  LocalServices* local;
  ScriptedServices* scripted;
};
// Exactly one pointer of the result is set, so callers test only `local`.
Current Get() {
  Registry& r = R();
  if (!r.local && !r.scripted) {
    Debug::LogWarning("sdk: no outside services chosen; using the local ones without a data folder");
    r.local = std::make_unique<LocalServices>(LocalOptions{});
  }
  return {r.local.get(), r.scripted.get()};
}
}  // namespace

AdMediation& Services::Ads() {
  Current c = Get();
  return c.local ? static_cast<AdMediation&>(c.local->Ads()) : c.scripted->ads;
}
Attribution& Services::Attribution() {
  Current c = Get();
  // Inside this member the plain name would find the function Services::Attribution, hence the
  // qualified type.
  return c.local ? static_cast<::platform::sdk::Attribution&>(c.local->Attribution()) : c.scripted->attribution;
}
RemoteServices& Services::Remote() {
  Current c = Get();
  return c.local ? static_cast<RemoteServices&>(c.local->Remote()) : c.scripted->remote;
}
Social& Services::Social() {
  Current c = Get();
  return c.local ? static_cast<::platform::sdk::Social&>(c.local->Social()) : c.scripted->social;
}
Haptics& Services::Haptics() {
  Current c = Get();
  return c.local ? static_cast<::platform::sdk::Haptics&>(c.local->Haptics()) : c.scripted->haptics;
}
DeviceLocale& Services::Locale() {
  Current c = Get();
  return c.local ? static_cast<DeviceLocale&>(c.local->Locale()) : c.scripted->locale;
}
Reachability& Services::Network() {
  Current c = Get();
  return c.local ? static_cast<Reachability&>(c.local->Network()) : c.scripted->network;
}

LocalServices& Services::UseLocal(const LocalOptions& options) {
  RetireCurrent();
  R().local = std::make_unique<LocalServices>(options);
  return *R().local;
}

ScriptedServices& Services::UseScripted() {
  RetireCurrent();
  R().scripted = std::make_unique<ScriptedServices>();
  return *R().scripted;
}

// Unlike the accessors, this installs nothing: before any choice, both queries return nullptr.
LocalServices* Services::Local() {
  return R().local.get();
}
ScriptedServices* Services::Scripted() {
  return R().scripted.get();
}

}  // namespace platform::sdk
