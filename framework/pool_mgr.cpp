#include "framework/pool_mgr.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "framework/view_page.h"

namespace YX {

struct PoolIdle {
  static const void*& QueueOf(PoolBase& p) { return p._idleQueue; }
};

namespace {

using platform::Debug;
using platform::Object;
using platform::Ref;

// Template folders, in the order in which a class found in both is taken from the first.
constexpr std::string_view kTemplateFolders[] = {"Prefabs/Game", "Prefabs/View"};

// Idle copies, oldest first. Each copy in it points back at it (PoolBase::_idleQueue).
struct IdleQueue {
  std::deque<Ref<PoolBase>> order;
};

// A template listed by ReadPoolPre. It is read only when a pool it may hold is asked for.
struct Listed {
  std::string path;
  bool read = false;
  std::string text;  // the file's text while unread (once looked at), to rule it out cheaply
  bool textRead = false;
  Ref<PoolBase> pooled;  // once read: the root's PoolBase, or null for a plain template
  std::string poolName;
};

struct State {
  // Templates of kTemplateFolders in order, as ReadPoolPre listed them.
  std::vector<Listed> _listed;
  // Pool names already looked up in _listed: every template that could hold them has been read.
  std::set<std::string, std::less<>> _lookedUp;
  // Pool name -> template, or the live sole instance once it exists.
  std::map<std::string, Ref<PoolBase>, std::less<>> _allPool;
  // Pool name -> idle copies, oldest first.
  std::map<std::string, IdleQueue, std::less<>> _allPoolDic;
  // Pool name -> the template an entry was first made from, so an instance that went with its scene can be made
  // again. Only templates live here; they belong to no scene.
  std::map<std::string, Ref<PoolBase>, std::less<>> _templates;
};

State& S() {
  static State state;
  return state;
}

const bool kReset = platform::ProcessState::OnReset([] { S() = State{}; });

bool Alive(const Ref<PoolBase>& ref) {
  PoolBase* p = ref.Get();
  return p != nullptr && !p->GetObject()->IsDestroyed();
}

void RememberTemplate(std::string_view poolName, PoolBase* target) {
  auto it = S()._templates.find(poolName);
  if (it == S()._templates.end())
    S()._templates.emplace(std::string(poolName), target);
  else if (!Alive(it->second))
    it->second = target;
}

// Registers a read template as ReadPoolPre always did: an entry already there and alive is kept.
void Register(std::string_view name, PoolBase* pooled) {
  RememberTemplate(name, pooled);
  auto it = S()._allPool.find(name);
  if (it == S()._allPool.end())
    S()._allPool.emplace(std::string(name), pooled);
  else if (!Alive(it->second))
    it->second = pooled;
}

// Whether the listed template may have a root of class `poolName`: its text names the class (or spells a
// string with an escape, which a plain search cannot rule out).
bool MayHold(Listed& t, std::string_view poolName) {
  if (!t.textRead) {
    std::string error;
    const auto file = platform::Assets::Root() / (t.path + ".prefab.json");
    if (!platform::Assets::ReadFile(file, t.text, error)) t.text.clear();
    t.textRead = true;
  }
  if (t.text.empty()) return true;  // unreadable: loading it reports why
  const std::string quoted = "\"" + std::string(poolName) + "\"";
  return t.text.find(quoted) != std::string::npos || t.text.find("\\u") != std::string::npos;
}

// Finds the first listed template (in folder order) whose root is of class `poolName`, reading only the
// templates that may be it, and registers it. The same template wins as when every template was read up front.
void LookUp(std::string_view poolName) {
  if (S()._listed.empty() || !S()._lookedUp.emplace(std::string(poolName)).second) return;
  for (std::size_t i = 0; i < S()._listed.size(); ++i) {
    Listed& t = S()._listed[i];
    if (!t.read) {
      if (!MayHold(t, poolName)) continue;
      t.read = true;
      t.text = std::string();
      if (Object* root = platform::Assets::Load<Object>(t.path)) {
        if (auto* pooled = root->GetComponent<PoolBase>()) {
          t.pooled = pooled;
          t.poolName = std::string(pooled->TypeName());
        }
      }
    }
    if (t.poolName == poolName && Alive(t.pooled)) {
      Register(poolName, t.pooled.Get());
      return;
    }
  }
}

// The entry of `poolName` as it stands now: the live instance or template, or, when the instance has gone with
// its scene, the template again. nullptr when neither exists.
PoolBase* Entry(std::string_view poolName) {
  auto it = S()._allPool.find(poolName);
  if (it == S()._allPool.end() || (!Alive(it->second) && S()._templates.find(poolName) == S()._templates.end())) {
    LookUp(poolName);
    it = S()._allPool.find(poolName);
  }
  if (it == S()._allPool.end()) return nullptr;
  if (Alive(it->second)) return it->second.Get();
  auto tpl = S()._templates.find(poolName);
  if (tpl == S()._templates.end() || !Alive(tpl->second)) return nullptr;
  it->second = tpl->second;
  return tpl->second.Get();
}

IdleQueue& Queue(std::string_view poolName) {
  auto it = S()._allPoolDic.find(poolName);
  if (it == S()._allPoolDic.end()) it = S()._allPoolDic.emplace(std::string(poolName), IdleQueue{}).first;
  return it->second;
}

// The oldest idle copy that is still alive; copies that went with an old scene are dropped on the way.
PoolBase* TakeIdle(IdleQueue& queue) {
  while (!queue.order.empty()) {
    Ref<PoolBase> front = queue.order.front();
    queue.order.pop_front();
    if (Alive(front)) {
      PoolIdle::QueueOf(*front.Get()) = nullptr;
      return front.Get();
    }
  }
  return nullptr;
}

void ReportMissing(std::string_view poolName) {
  Debug::LogError("PoolMgr: no template or instance is registered for pool \"" + std::string(poolName) +
                  "\"; add a template of that class under Prefabs/Game or Prefabs/View");
}

PoolBase* MakeCopy(PoolBase* entry, Object* parent, std::string_view poolName) {
  PoolBase* copy = platform::Instantiate(entry, parent);
  if (copy == nullptr)
    Debug::LogError("PoolMgr: the template of pool \"" + std::string(poolName) + "\" could not be copied");
  return copy;
}

}  // namespace

void PoolMgr::ReadPoolPre() {
  // Listed now, read when first asked for: a game reads only the templates of the pools it uses.
  S()._listed.clear();
  S()._lookedUp.clear();
  for (std::string_view folder : kTemplateFolders)
    for (std::string& path : platform::Assets::ListTemplates(folder)) S()._listed.push_back(Listed{std::move(path)});
}

void PoolMgr::SetPoolPre(std::string_view poolName, PoolBase* target) {
  auto it = S()._allPool.find(poolName);
  if (it == S()._allPool.end())
    S()._allPool.emplace(std::string(poolName), target);
  else
    it->second = target;
}

PoolBase* PoolMgr::GetPoolPre(std::string_view poolName, Object* parent, bool isInit) {
  return GetChecked(poolName, parent, isInit, nullptr, {});
}

PoolBase* PoolMgr::GetChecked(std::string_view poolName, Object* parent, bool isInit, bool (*accepts)(const PoolBase&),
                              std::string_view wanted) {
  PoolBase* entry = Entry(poolName);
  if (entry == nullptr) {
    ReportMissing(poolName);
    return nullptr;
  }
  if (accepts != nullptr && !accepts(*entry)) {
    Debug::LogError("PoolMgr: the entry of pool \"" + std::string(poolName) + "\" is a " +
                    std::string(entry->TypeName()) + ", not a " + std::string(wanted) + "; nothing is handed out");
    return nullptr;
  }

  if (entry->IsSole) {
    if (!entry->GetIsCreate()) {
      RememberTemplate(poolName, entry);
      PoolBase* copy = MakeCopy(entry, parent, poolName);
      if (copy == nullptr) return nullptr;
      SetPoolPre(poolName, copy);
      // An active copy has already woken, registered itself and run PoolAwake; an inactive one has not.
      copy->SetIsCreate(true);
      return copy;
    }
    return entry;
  }

  auto& queue = Queue(poolName);
  PoolBase* obj = TakeIdle(queue);
  if (obj == nullptr) {
    obj = MakeCopy(entry, parent, poolName);
    if (obj == nullptr) return nullptr;
    obj->SetIsCreate(true);
  } else {
    obj->GetObject()->SetParent(parent);
  }
  if (isInit) obj->Initialize();
  obj->GetObject()->SetActive(true);
  return obj;
}

void PoolMgr::EnqueuePoolPre(std::string_view poolName, PoolBase* target) {
  if (target == nullptr) {
    Debug::LogError("PoolMgr: EnqueuePoolPre of pool \"" + std::string(poolName) + "\" was handed no object");
    return;
  }
  auto& queue = Queue(poolName);
  target->Des();
  if (PoolIdle::QueueOf(*target) == &queue) return;
  PoolIdle::QueueOf(*target) = &queue;
  queue.order.push_back(Ref<PoolBase>(target));
}

bool PoolMgr::GetIsCreate(std::string_view viewPageName) {
  PoolBase* entry = Entry(viewPageName);
  return entry != nullptr && entry->GetIsCreate();
}

int PoolMgr::GetViewLayout(std::string_view viewPageName) {
  PoolBase* entry = Entry(viewPageName);
  if (entry == nullptr) {
    ReportMissing(viewPageName);
    return -1;
  }
  const auto* page = dynamic_cast<const ViewPage*>(entry);
  if (page == nullptr) {
    Debug::LogError("PoolMgr: pool \"" + std::string(viewPageName) + "\" holds a " + std::string(entry->TypeName()) +
                    ", which is not a page");
    return -1;
  }
  return page->Layout;
}

void PoolMgr::ClearPool(std::string_view poolName) {
  auto it = S()._allPoolDic.find(poolName);
  if (it == S()._allPoolDic.end()) return;
  IdleQueue idle;
  std::swap(idle, it->second);
  for (const auto& ref : idle.order)
    if (Alive(ref)) platform::Destroy(ref.Get()->GetObject());
}

void PoolMgr::DebugPoolDic(std::string_view test) {
  Debug::Log("------------" + std::string(test) + " Start ------------");
  for (const auto& [name, queue] : S()._allPoolDic) {
    if (queue.order.empty()) continue;
    Debug::Log("---" + name + "  Start");
    for (const auto& ref : queue.order)
      Debug::Log(Alive(ref) ? ref.Get()->GetObject()->Name() : "(gone with its scene)");
    Debug::Log("---" + name + "  End");
  }
  Debug::Log("------------" + std::string(test) + " End ------------");
}

int PoolMgr::IdleCount(std::string_view poolName) {
  auto it = S()._allPoolDic.find(poolName);
  if (it == S()._allPoolDic.end()) return 0;
  return static_cast<int>(std::count_if(it->second.order.begin(), it->second.order.end(), Alive));
}

}  // namespace YX
