#include "platform/core/scene.h"

#include "platform/core/object.h"

namespace platform {

Scene::~Scene() {
  // Handles go before memory, so nothing can reach a freed object through one. No hooks run here: a scene is
  // only dropped whole by a process reset, a failed load (nothing woke) or a template cache clear.
  std::vector<Object*> stack;
  for (auto& root : _roots) stack.push_back(root.get());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (int i = 0; i < o->ComponentCount(); ++i) Handles::Release(o->ComponentAt(i)->GetHandle());
    Handles::Release(o->GetHandle());
    for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->GetChild(i));
  }
}

std::vector<Object*> Scene::Roots() const {
  std::vector<Object*> out;
  out.reserve(_roots.size());
  for (const auto& r : _roots)
    if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

Object* Scene::RootAt(int index) const {
  return index >= 0 && index < static_cast<int>(_roots.size()) ? _roots[static_cast<std::size_t>(index)].get()
                                                               : nullptr;
}

}  // namespace platform
