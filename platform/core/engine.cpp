// The frame loop, the lifecycle dispatch, the destroy queue, routines and invokes.
//
// Index: [SECTION] state · [SECTION] lifecycle · [SECTION] destroy · [SECTION] routines · [SECTION] invokes
//        · [SECTION] scenes · [SECTION] frame
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/main_thread.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace platform {

namespace detail {
struct RoutineEntry {
  uint64_t id = 0;
  Handle owner;
  // Links in the owner's own list while the owner lives; cleared when the owner stops all its routines.
  Component* ownerPtr = nullptr;
  RoutineEntry* prevOfOwner = nullptr;
  RoutineEntry* nextOfOwner = nullptr;
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
  RoutineWait wait;
  int64_t frame = 0;  // the frame in which it last suspended
  bool running = false;
  bool done = false;
  bool stopped = false;
};
}  // namespace detail

namespace detail {
struct EngineInternals;
}

namespace {

// [SECTION] state

constexpr double kTimeEpsilon = 1e-7;

struct SystemEntry {
  int id;
  std::function<void()> fn;
};

struct DestroyListener {
  int id;
  std::function<void(Object&)> fn;
};

struct InvokeEntry {
  Handle owner;
  std::string name;
  std::function<void()> fn;
  double due = 0;
  double rate = -1;  // <= 0: once
  int64_t frame = 0;
  bool cancelled = false;
};

// The live components whose class declares one per-frame hook, in the order they were enabled. Each list is the
// part of one list of all live components that declares its hook, so the calls come in the same order as a walk
// over every live component would make them. A component leaving leaves a hole, closed up once per frame.
struct HookList {
  std::vector<Component*> items;
  std::size_t holes = 0;
};

struct PendingDestroy {
  Handle object;
  Handle component;
  double due;
};

struct EngineState {
  uint64_t nextInstanceId = 1;
  std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", -1);
  std::unique_ptr<Scene> kept = std::make_unique<Scene>("DontDestroyOnLoad", -2);
  HookList updaters;      // Update
  HookList lateUpdaters;  // LateUpdate
  HookList pausers;       // OnApplicationPause
  std::size_t liveComponents = 0;
  std::vector<Handle> pendingStart;
  std::vector<Handle> startBuffer;
  std::vector<PendingDestroy> destroys;
  std::vector<std::unique_ptr<detail::RoutineEntry>> routines;
  // Entries of ended routines, handed to the next routines started (at most kSpareRoutines).
  std::vector<std::unique_ptr<detail::RoutineEntry>> spareRoutines;
  uint64_t nextRoutineId = 1;
  std::vector<std::unique_ptr<InvokeEntry>> invokes;
  std::vector<SystemEntry> systems[static_cast<int>(FramePhase::kCount)];
  std::vector<DestroyListener> destroyListeners;
  int nextSystemId = 1;
  int pendingScene = -1;
  bool sceneRequested = false;
  SceneManager::Loader loader;
  SceneManager::CountFn sceneCount;
  std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded;
  int nextSceneListener = 1;
  bool resetting = false;
  // While a batch of destroys runs, destroyed objects stay in their parent's child list (or their scene's roots)
  // and each list that has some is compacted once when the batch ends, in one pass that keeps the order of the
  // rest: a whole scene's teardown stays linear however long the lists are.
  int destroyBatch = 0;
  std::vector<Handle> parentsWithHoles;
  std::vector<Scene*> scenesWithHoles;
  std::vector<std::unique_ptr<Object>> graveyard;
};

EngineState* g = nullptr;
detail::RoutineEntry* g_currentRoutine = nullptr;

EngineState& S();

const bool kReset = ProcessState::OnReset([] { Engine::ResetForNewProcess(); });

}  // namespace

namespace detail {
// Everything here may touch the private state of objects, components and scenes.
struct EngineInternals {
  using Slot = uint32_t Component::*;

  static void Join(HookList& list, Component& c, Slot slot) {
    c.*slot = static_cast<uint32_t>(list.items.size());
    list.items.push_back(&c);
  }

  static void Leave(HookList& list, Component& c, Slot slot) {
    if (c.*slot < list.items.size() && list.items[c.*slot] == &c) {
      list.items[c.*slot] = nullptr;
      ++list.holes;
    }
  }

  static void Enable(Component& c) {
    EngineState& s = S();
    c._live = true;
    DrawOrderChanged();
    ++s.liveComponents;
    if (c._hooks & kHookUpdate) Join(s.updaters, c, &Component::_updateSlot);
    if (c._hooks & kHookLateUpdate) Join(s.lateUpdaters, c, &Component::_lateUpdateSlot);
    if (c._hooks & kHookPause) Join(s.pausers, c, &Component::_pauseSlot);
    if (!c._started) s.pendingStart.push_back(c.GetHandle());
    c.OnEnable();
  }

  static void Disable(Component& c) {
    EngineState& s = S();
    c._live = false;
    DrawOrderChanged();
    --s.liveComponents;
    if (c._hooks & kHookUpdate) Leave(s.updaters, c, &Component::_updateSlot);
    if (c._hooks & kHookLateUpdate) Leave(s.lateUpdaters, c, &Component::_lateUpdateSlot);
    if (c._hooks & kHookPause) Leave(s.pausers, c, &Component::_pauseSlot);
    c.OnDisable();
  }

  // Closes the holes of a list, keeping the order of the rest.
  static void Compact(HookList& list, Slot slot) {
    if (list.holes == 0) return;
    std::size_t out = 0;
    for (Component* c : list.items) {
      if (!c) continue;
      c->*slot = static_cast<uint32_t>(out);
      list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
  }

  static void CompactHookLists() {
    EngineState& s = S();
    Compact(s.updaters, &Component::_updateSlot);
    Compact(s.lateUpdaters, &Component::_lateUpdateSlot);
    Compact(s.pausers, &Component::_pauseSlot);
  }

  static std::vector<Handle> ChildHandles(const Object& o) {
    std::vector<Handle> out;
    out.reserve(o._children.size());
    for (const auto& child : o._children) out.push_back(child->GetHandle());
    return out;
  }

  static void ActivateTree(Object& o) {
    if (o._destroyed || !o._activeSelf) return;
    for (std::size_t i = 0; i < o._components.size(); ++i) {
      Component* c = o._components[i].get();
      if (c->_destroyed) continue;
      if (!o.ActiveInHierarchy()) return;  // a hook turned it off again
      if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
        if (!o.ActiveInHierarchy()) return;
      }
      if (c->_enabled && !c->_live && !c->_destroyed) Enable(*c);
    }
    for (Handle h : ChildHandles(o))
      if (auto* child = static_cast<Object*>(Handles::Resolve(h)); child && child->_parent == &o) ActivateTree(*child);
  }

  // `o` has just stopped being active in the hierarchy (its own flag may already be off).
  static void DeactivateTree(Object& o) {
    for (std::size_t i = 0; i < o._components.size(); ++i) {
      Component* c = o._components[i].get();
      Engine::StopAllRoutines(*c);
      if (c->_live) Disable(*c);
    }
    for (Handle h : ChildHandles(o))
      if (auto* child = static_cast<Object*>(Handles::Resolve(h)); child && child->_parent == &o && child->_activeSelf)
        DeactivateTree(*child);
  }

  static void MarkDestroyed(Object& o) {
    o._destroyed = true;
    DrawOrderChanged();
    for (auto& c : o._components) c->_destroyed = true;
    for (auto& child : o._children) MarkDestroyed(*child);
  }

  static void CallOnDestroy(Object& o) {
    for (std::size_t i = 0; i < o._components.size(); ++i) {
      Component* c = o._components[i].get();
      if (c->_awoken) {
        c->_awoken = false;  // once
        c->OnDestroy();
      }
    }
    for (std::size_t i = 0; i < o._children.size(); ++i) CallOnDestroy(*o._children[i]);
  }

  static void ReleaseTree(Object& o) {
    EngineState& s = S();
    for (auto& child : o._children) ReleaseTree(*child);
    for (auto& l : s.destroyListeners) l.fn(o);
    for (auto& c : o._components) {
      Engine::StopAllRoutines(*c);
      Handles::Release(c->_handle);
    }
    Handles::Release(o._handle);
  }

  static std::vector<std::unique_ptr<Object>>& Container(Object& o) {
    return o._parent ? o._parent->_children : o._scene->_roots;
  }

  // Takes a destroyed object out of its list: at once outside a batch, else when the batch ends.
  static void Unlist(Object& o) {
    EngineState& s = S();
    if (s.destroyBatch == 0) {
      auto& container = Container(o);
      auto it = std::find_if(container.begin(), container.end(), [&](const auto& p) { return p.get() == &o; });
      if (it != container.end()) {
        std::unique_ptr<Object> owned = std::move(*it);
        container.erase(it);
      }
      return;
    }
    if (o._parent) {
      if (!o._parent->_childHoles) {
        o._parent->_childHoles = true;
        s.parentsWithHoles.push_back(o._parent->_handle);
      }
    } else if (!o._scene->_rootHoles) {
      o._scene->_rootHoles = true;
      s.scenesWithHoles.push_back(o._scene);
    }
  }

  static void Compact(std::vector<std::unique_ptr<Object>>& list, std::vector<std::unique_ptr<Object>>& graveyard) {
    std::size_t out = 0;
    for (auto& p : list) {
      if (p->_destroyed)
        graveyard.push_back(std::move(p));
      else
        list[out++] = std::move(p);
    }
    list.resize(out);
  }

  // Ends the batch: every list with holes closes up, then the destroyed objects' memory goes (their components'
  // destructors run outside any list walk).
  static void EndDestroyBatch() {
    EngineState& s = S();
    if (--s.destroyBatch > 0) return;
    for (Handle h : s.parentsWithHoles)
      if (auto* parent = static_cast<Object*>(Handles::Resolve(h))) {
        parent->_childHoles = false;
        Compact(parent->_children, s.graveyard);
      }
    for (Scene* scene : s.scenesWithHoles) {
      scene->_rootHoles = false;
      Compact(scene->_roots, s.graveyard);
    }
    s.parentsWithHoles.clear();
    s.scenesWithHoles.clear();
    // Destructors may run user code that destroys more; take the list first.
    std::vector<std::unique_ptr<Object>> dead;
    dead.swap(s.graveyard);
    dead.clear();
    if (s.graveyard.empty()) s.graveyard.swap(dead);  // keep the capacity for the next batch
  }

  static void LinkRoutine(Component& owner, RoutineEntry& e) {
    e.ownerPtr = &owner;
    e.prevOfOwner = owner._routineTail;
    e.nextOfOwner = nullptr;
    (owner._routineTail ? owner._routineTail->nextOfOwner : owner._routineHead) = &e;
    owner._routineTail = &e;
  }

  static void UnlinkRoutine(RoutineEntry& e) {
    Component* owner = e.ownerPtr;
    if (!owner) return;
    (e.prevOfOwner ? e.prevOfOwner->nextOfOwner : owner->_routineHead) = e.nextOfOwner;
    (e.nextOfOwner ? e.nextOfOwner->prevOfOwner : owner->_routineTail) = e.prevOfOwner;
    e.ownerPtr = nullptr;
    e.prevOfOwner = e.nextOfOwner = nullptr;
  }

  static RoutineEntry* FirstRoutine(const Component& owner) { return owner._routineHead; }

  static void SetLoaded(Scene& scene) { scene._loaded = true; }
  static bool Live(const Component& c) { return c._live; }
  static bool Started(const Component& c) { return c._started; }
  static void MarkStarted(Component& c) { c._started = true; }
};
}  // namespace detail
using EI = detail::EngineInternals;

namespace {
EngineState& S() {
  if (!g) {
    g = new EngineState();
    detail::EngineInternals::SetLoaded(*g->active);
    detail::EngineInternals::SetLoaded(*g->kept);
  }
  return *g;
}
}  // namespace

namespace {}  // namespace

// [SECTION] lifecycle

uint64_t Engine::NextInstanceId() {
  return S().nextInstanceId++;
}
Scene& Engine::ActiveScene() {
  return *S().active;
}
Scene& Engine::KeptScene() {
  return *S().kept;
}

void Engine::OnAttached(Component& c) {
  Object& o = *c._object;
  if (!o.ActiveInHierarchy()) return;
  c._awoken = true;
  c.Awake();
  if (!c._destroyed && c._enabled && !c._live && o.ActiveInHierarchy()) EI::Enable(c);
}

void Engine::OnActivation(Object& root, bool active) {
  if (active)
    EI::ActivateTree(root);
  else
    EI::DeactivateTree(root);
}

void Engine::OnComponentEnabled(Component& c, bool enabled) {
  if (c._destroyed || !c._awoken || !c._object->ActiveInHierarchy()) return;
  if (enabled && !c._live) EI::Enable(c);
  if (!enabled && c._live) EI::Disable(c);
}

// [SECTION] destroy

void Engine::QueueDestroy(Object* obj, Component* c, float delaySeconds) {
  EngineState& s = S();
  if (delaySeconds < 0 || delaySeconds != delaySeconds) delaySeconds = 0;
  s.destroys.push_back({obj ? obj->GetHandle() : Handle{}, c ? c->GetHandle() : Handle{},
                        Time::time + static_cast<double>(delaySeconds)});
}

void Engine::DestroyNow(Object& obj) {
  if (obj._destroyed) return;
  if (obj._scene == nullptr && obj._parent == nullptr) {
    Debug::LogError("Destroy: '" + obj._name + "' is not in the hierarchy yet");
    return;
  }
  if (obj.ActiveInHierarchy()) EI::DeactivateTree(obj);
  if (obj._destroyed) return;  // a hook destroyed it already
  EI::MarkDestroyed(obj);
  EI::CallOnDestroy(obj);
  EI::ReleaseTree(obj);
  EI::Unlist(obj);
}

void Engine::DestroyNow(Component& c) {
  if (c._destroyed) return;
  c._destroyed = true;
  if (c._live) EI::Disable(c);
  StopAllRoutines(c);
  if (c._awoken) {
    c._awoken = false;
    c.OnDestroy();
  }
  Handles::Release(c._handle);
  auto& list = c._object->_components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

namespace {
void RunDestroys() {
  EngineState& s = S();
  if (s.destroys.empty()) return;
  ++s.destroyBatch;
  // Hooks may queue further destroys with no delay: they happen in this same frame.
  for (int round = 0; round < 64 && !s.destroys.empty(); ++round) {
    bool any = false;
    for (std::size_t i = 0; i < s.destroys.size(); ++i) {
      if (s.destroys[i].due > Time::time + kTimeEpsilon) continue;
      PendingDestroy d = s.destroys[i];
      s.destroys[i] = s.destroys.back();
      s.destroys.pop_back();
      --i;
      any = true;
      if (auto* c = static_cast<Component*>(Handles::Resolve(d.component)))
        Engine::DestroyNow(*c);
      else if (auto* o = static_cast<Object*>(Handles::Resolve(d.object)))
        Engine::DestroyNow(*o);
    }
    if (!any) break;
  }
  EI::EndDestroyBatch();
}
}  // namespace

// [SECTION] routines

namespace detail {
void SuspendCurrent(std::coroutine_handle<> h, RoutineWait wait) {
  assert(g_currentRoutine && "co_await of a wait outside a routine started with StartRoutine");
  if (!g_currentRoutine) return;
  g_currentRoutine->leaf = h;
  g_currentRoutine->wait = std::move(wait);
  g_currentRoutine->frame = Time::frameCount;
}
}  // namespace detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  std::coroutine_handle<> parent = h.promise().continuation;
  if (parent) {
    if (g_currentRoutine) g_currentRoutine->leaf = parent;
    return parent;
  }
  if (g_currentRoutine) g_currentRoutine->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  _handle.promise().continuation = awaiting;
  if (g_currentRoutine) g_currentRoutine->leaf = _handle;
  return _handle;
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("routine ended by an exception");
  }
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, {RoutineWait::Kind::GameTime, Time::time + seconds, {}});
}
void WaitSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, {RoutineWait::Kind::RealTime, Time::unscaledTime + seconds, {}});
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, {RoutineWait::Kind::NextFrame, 0, {}});
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, {RoutineWait::Kind::Until, 0, predicate});
}

namespace {
void Resume(detail::RoutineEntry& e) {
  detail::RoutineEntry* outer = g_currentRoutine;
  g_currentRoutine = &e;
  e.running = true;
  e.leaf.resume();
  e.running = false;
  g_currentRoutine = outer;
  if ((e.done || e.stopped) && e.top) {
    e.top.destroy();
    e.top = {};
  }
}

void Kill(detail::RoutineEntry& e) {
  e.stopped = true;
  if (!e.running && e.top) {
    e.top.destroy();
    e.top = {};
  }
}

bool Ready(const detail::RoutineEntry& e) {
  if (Time::frameCount <= e.frame) return false;
  switch (e.wait.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameTime:
      return Time::time + kTimeEpsilon >= e.wait.until;
    case RoutineWait::Kind::RealTime:
      return Time::unscaledTime + kTimeEpsilon >= e.wait.until;
    case RoutineWait::Kind::Until:
      return !e.wait.predicate || e.wait.predicate();
  }
  return true;
}

constexpr std::size_t kSpareRoutines = 256;

void RunRoutines() {
  EngineState& s = S();
  const std::size_t n = s.routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    detail::RoutineEntry& e = *s.routines[i];
    if (e.done || e.stopped) continue;
    if (!Handles::Resolve(e.owner)) {
      Kill(e);
      continue;
    }
    if (Ready(e)) Resume(e);
  }
  // Ended entries leave the list in one pass, keeping the order of the rest, and wait for the next routines.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.routines.size(); ++i) {
    std::unique_ptr<detail::RoutineEntry>& e = s.routines[i];
    if ((e->done || e->stopped) && !e->running) {
      EI::UnlinkRoutine(*e);
      *e = detail::RoutineEntry{};
      if (s.spareRoutines.capacity() == 0) s.spareRoutines.reserve(kSpareRoutines);  // once: retiring never allocates
      if (s.spareRoutines.size() < kSpareRoutines) s.spareRoutines.push_back(std::move(e));
      continue;
    }
    if (kept != i) s.routines[kept] = std::move(e);
    ++kept;
  }
  s.routines.resize(kept);
}
}  // namespace

uint64_t Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.Valid() || routine.Done()) return 0;
  if (owner._destroyed || !owner._object->ActiveInHierarchy()) {
    Debug::LogError("StartRoutine: '" + owner._object->Name() + "' (" + std::string(owner.TypeName()) +
                    ") is inactive; a routine can only start on an active object");
    return 0;
  }
  EngineState& s = S();
  std::unique_ptr<detail::RoutineEntry> entry;
  if (s.spareRoutines.empty()) {
    entry = std::make_unique<detail::RoutineEntry>();
  } else {
    entry = std::move(s.spareRoutines.back());
    s.spareRoutines.pop_back();
  }
  entry->id = s.nextRoutineId++;
  entry->owner = owner.GetHandle();
  entry->top = routine.Release();
  entry->leaf = entry->top;
  entry->frame = Time::frameCount;
  detail::RoutineEntry& e = *entry;
  EI::LinkRoutine(owner, e);
  s.routines.push_back(std::move(entry));
  Resume(e);
  return e.id;
}

void Engine::StopRoutine(Component& owner, uint64_t id) {
  for (detail::RoutineEntry* e = EI::FirstRoutine(owner); e; e = e->nextOfOwner)
    if (e->id == id) Kill(*e);
}

void Engine::StopAllRoutines(Component& owner) {
  if (!g) return;
  // Every entry leaves the owner's list here: the owner may be about to go, and the entries are dropped from the
  // engine's list at the end of the routine step without touching it again.
  while (detail::RoutineEntry* e = EI::FirstRoutine(owner)) {
    EI::UnlinkRoutine(*e);
    if (!e->stopped) Kill(*e);
  }
}

// [SECTION] invokes

void Engine::AddInvoke(Component& owner, std::string name, std::function<void()> fn, float delay, float rate) {
  if (!fn) return;
  auto e = std::make_unique<InvokeEntry>();
  e->owner = owner.GetHandle();
  e->name = std::move(name);
  e->fn = std::move(fn);
  e->due = Time::time + std::max(0.f, delay);
  e->rate = rate;
  e->frame = Time::frameCount;
  S().invokes.push_back(std::move(e));
}

void Engine::CancelInvoke(Component& owner, const std::string* name) {
  for (auto& e : S().invokes)
    if (e->owner == owner.GetHandle() && (!name || e->name == *name)) e->cancelled = true;
}

bool Engine::IsInvoking(const Component& owner, std::string_view name) {
  for (auto& e : S().invokes)
    if (!e->cancelled && e->owner == owner.GetHandle() && e->name == name) return true;
  return false;
}

namespace {
void RunInvokes() {
  EngineState& s = S();
  const std::size_t n = s.invokes.size();
  bool anyCancelled = false;
  for (std::size_t i = 0; i < n; ++i) {
    InvokeEntry& e = *s.invokes[i];  // entries are heap cells: stable while the list grows
    if (e.cancelled) {
      anyCancelled = true;
      continue;
    }
    if (!Handles::Resolve(e.owner)) {
      e.cancelled = anyCancelled = true;
      continue;
    }
    if (Time::frameCount <= e.frame || Time::time + kTimeEpsilon < e.due) continue;
    if (e.rate > 0) {
      e.due += e.rate;
      e.frame = Time::frameCount;
    } else {
      e.cancelled = anyCancelled = true;
    }
    e.fn();
  }
  if (anyCancelled) std::erase_if(s.invokes, [](const auto& e) { return e->cancelled; });
}
}  // namespace

// [SECTION] scenes

void Engine::RequestSceneLoad(int buildIndex) {
  EngineState& s = S();
  s.pendingScene = buildIndex;
  s.sceneRequested = true;
}

namespace {
void RunSceneLoad() {
  EngineState& s = S();
  if (!s.sceneRequested) return;
  s.sceneRequested = false;
  const int index = s.pendingScene;
  if (!s.loader) {
    Debug::LogError("LoadScene(" + std::to_string(index) + "): no scene loader is installed");
    return;
  }
  auto next = std::make_unique<Scene>("", index);
  if (!s.loader(index, *next)) {
    Debug::LogError("LoadScene(" + std::to_string(index) + ") failed; the current scene stays");
    return;  // `next` goes with its half-made objects, none of which ever woke
  }
  // The old scene goes first, with its OnDisable/OnDestroy hooks, then the new one wakes.
  ++s.destroyBatch;
  for (Object* root : s.active->Roots()) Engine::DestroyNow(*root);
  RunDestroys();
  EI::EndDestroyBatch();
  s.active = std::move(next);
  EI::SetLoaded(*s.active);
  for (Object* root : s.active->Roots())
    if (!root->IsDestroyed() && root->ActiveSelf()) Engine::OnActivation(*root, true);
  auto listeners = s.sceneLoaded;
  for (auto& [id, fn] : listeners) fn(*s.active);
}
}  // namespace

void SceneManager::SetLoader(Loader loader) {
  S().loader = std::move(loader);
}
void SceneManager::SetSceneCount(CountFn count) {
  S().sceneCount = std::move(count);
}
int SceneManager::SceneCount() {
  return S().sceneCount ? S().sceneCount() : 0;
}
void SceneManager::LoadScene(int buildIndex) {
  Engine::RequestSceneLoad(buildIndex);
}
Scene& SceneManager::GetActiveScene() {
  return *S().active;
}
int SceneManager::AddSceneLoaded(std::function<void(Scene&)> fn) {
  EngineState& s = S();
  s.sceneLoaded.emplace_back(s.nextSceneListener, std::move(fn));
  return s.nextSceneListener++;
}
void SceneManager::RemoveSceneLoaded(int id) {
  std::erase_if(S().sceneLoaded, [id](const auto& p) { return p.first == id; });
}

// [SECTION] frame

int Engine::AddSystem(FramePhase phase, std::function<void()> fn) {
  EngineState& s = S();
  int id = s.nextSystemId++;
  s.systems[static_cast<int>(phase)].push_back({id, std::move(fn)});
  return id;
}

void Engine::RemoveSystem(int id) {
  for (auto& list : S().systems) std::erase_if(list, [id](const SystemEntry& e) { return e.id == id; });
}

int Engine::AddDestroyListener(std::function<void(Object&)> fn) {
  EngineState& s = S();
  int id = s.nextSystemId++;
  s.destroyListeners.push_back({id, std::move(fn)});
  return id;
}

void Engine::RemoveDestroyListener(int id) {
  std::erase_if(S().destroyListeners, [id](const DestroyListener& e) { return e.id == id; });
}

namespace {
void RunPhase(FramePhase phase) {
  auto& list = S().systems[static_cast<int>(phase)];
  for (std::size_t i = 0; i < list.size(); ++i) list[i].fn();
}

void RunStarts() {
  EngineState& s = S();
  for (int round = 0; round < 16 && !s.pendingStart.empty(); ++round) {
    s.startBuffer.swap(s.pendingStart);
    for (Handle h : s.startBuffer) {
      auto* c = static_cast<Component*>(Handles::Resolve(h));
      if (c && EI::Live(*c) && !EI::Started(*c)) {
        EI::MarkStarted(*c);
        c->Start();
      }
    }
    s.startBuffer.clear();
  }
}
}  // namespace

void Engine::Step(float realDeltaSeconds) {
  EngineState& s = S();
  if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;  // NaN or negative from a broken backend
  Time::unscaledDeltaTime = realDeltaSeconds;
  Time::deltaTime = realDeltaSeconds * std::max(0.f, Time::timeScale);
  Time::time += Time::deltaTime;
  Time::unscaledTime += realDeltaSeconds;
  ++Time::frameCount;

  MainThreadQueue::Drain();
  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::Physics);
  RunPhase(FramePhase::Pointer);

  RunStarts();
  // Components enabled from here on wait for the next frame's Update (indices stay valid as the list grows).
  const std::size_t n = s.updaters.items.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = s.updaters.items[i]; c && EI::Live(*c) && EI::Started(*c)) c->Update();

  RunRoutines();
  RunInvokes();
  RunPhase(FramePhase::Tweens);

  const std::size_t m = s.lateUpdaters.items.size();
  for (std::size_t i = 0; i < m; ++i)
    if (Component* c = s.lateUpdaters.items[i]; c && EI::Live(*c) && EI::Started(*c)) c->LateUpdate();
  EI::CompactHookLists();

  RunPhase(FramePhase::Draw);
  RunDestroys();
  RunSceneLoad();
  RunPhase(FramePhase::FrameEnd);
}

void Engine::SendApplicationPause(bool paused) {
  EngineState& s = S();
  const std::size_t n = s.pausers.items.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = s.pausers.items[i]; c && EI::Live(*c)) c->OnApplicationPause(paused);
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(Time::fixedStep);
}

void Engine::StepSeconds(double seconds) {
  const double end = Time::unscaledTime + seconds;
  do {
    Step(Time::fixedStep);
  } while (Time::unscaledTime + kTimeEpsilon < end);
}

void Engine::ResetForNewProcess() {
  if (!g) return;
  EngineState* old = g;
  g = nullptr;
  // Drop every coroutine frame first: their locals may hold handles, never raw pointers into objects.
  for (auto& e : old->routines)
    if (e->top && !e->running) e->top.destroy();
  old->routines.clear();
  old->invokes.clear();
  // Objects go without hooks (this is the end of a process, not a game event); the scenes release handles.
  delete old;
  Time::ResetForNewProcess();
}

std::size_t Engine::LiveComponentCount() {
  return S().liveComponents;
}
std::size_t Engine::RoutineCount() {
  std::size_t n = 0;
  for (auto& e : S().routines) n += !(e->done || e->stopped);
  return n;
}
std::size_t Engine::InvokeCount() {
  std::size_t n = 0;
  for (auto& e : S().invokes) n += !e->cancelled;
  return n;
}

void Time::ResetForNewProcess() {
  deltaTime = unscaledDeltaTime = 0;
  time = unscaledTime = 0;
  timeScale = 1;
  frameCount = 0;
  fixedStep = 1.f / 60.f;
}

}  // namespace platform
