#include "framework/view_mgr.h"

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

namespace YX {

using platform::Debug;
using platform::Object;

const bool ViewMgr::_resetRegistered = platform::ProcessState::OnReset(&ViewMgr::ResetState);

void ViewMgr::ResetState() {
  AllView = {};
  _allView.clear();
  _viewPageName.clear();
}

PLATFORM_REGISTER_COMPONENT(ViewMgr);

void ViewMgr::Awake() {
  Object* root = GetObject();
  AllView.clear();
  AllView.reserve(static_cast<std::size_t>(root->ChildCount()));
  for (int i = 0; i < root->ChildCount(); ++i) AllView.emplace_back(root->GetChild(i));
}

ViewPage* ViewMgr::Made(std::string_view name) {
  auto it = _allView.find(name);
  if (it == _allView.end()) return nullptr;
  ViewPage* page = it->second.Get();
  if (page != nullptr && !page->GetObject()->IsDestroyed()) return page;
  // Gone with its scene: forget it, so the next request makes it again.
  _allView.erase(it);
  return nullptr;
}

ViewPage* ViewMgr::Create(std::string_view name, Maker make) {
  if (ViewPage* page = Made(name)) return page;
  Object* layer = nullptr;
  // A live instance (a page placed in the scene) is taken where it stands; only a page still to be made needs its
  // layer.
  if (!PoolMgr::GetIsCreate(name)) {
    const int layout = PoolMgr::GetViewLayout(name);
    if (layout < 0) return nullptr;  // logged by PoolMgr
    if (static_cast<std::size_t>(layout) >= AllView.size()) {
      Debug::LogError("ViewMgr: page \"" + std::string(name) + "\" asks for layer " + std::to_string(layout) +
                      ", but the UI root has " + std::to_string(AllView.size()) +
                      " layers; set the template's Layout to one of them");
      return nullptr;
    }
    layer = AllView[static_cast<std::size_t>(layout)].Get();
    if (layer == nullptr) {
      Debug::LogError("ViewMgr: page \"" + std::string(name) + "\": layer " + std::to_string(layout) +
                      " went with its scene and no UI root of the running scene has woken");
      return nullptr;
    }
  }
  ViewPage* page = make(layer);
  if (page == nullptr) return nullptr;
  _allView.insert_or_assign(std::string(name), platform::Ref<ViewPage>(page));
  return page;
}

}  // namespace YX
