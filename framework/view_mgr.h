// ViewMgr: hands out UI pages by class and puts each under one of the layers of the UI root. The component sits
// on the UI root; its direct children are the layers, drawn in child order (a higher index draws above). Pages
// are sole pooled objects, made once from their "Prefabs/View" template and reused. A page whose object went
// with an old scene is forgotten and made again in the new one. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "framework/pool_mgr.h"
#include "framework/view_page.h"

namespace YX {

class ViewMgr : public platform::Component {
 public:
  // The layers: the direct children of the ViewMgr node, in child order. Filled when that node wakes.
  static inline std::vector<platform::Ref<platform::Object>> AllView;

  // Makes the page if needed, then deactivates it.
  template <class T>
  static T* InitViewPage();
  // Makes the page if needed, then shows it.
  template <class T>
  static T* ShowViewPage();
  // Hides the page if this registry made it; otherwise does nothing (no page is made).
  template <class T>
  static void HideViewPage();
  // Makes the page if needed; a page that was not live before this call starts hidden, a live one keeps its state.
  template <class T>
  static T* GetViewPage();

  void Awake() override;

 private:
  using Maker = ViewPage* (*)(platform::Object* layer);

  // The page of pool `name`, made under its template's layer when this registry has none (or its page is gone).
  // nullptr, logged, when the layer does not exist or the page cannot be made.
  static ViewPage* Create(std::string_view name, Maker make);
  // The page this registry made for `name`, if it still exists.
  static ViewPage* Made(std::string_view name);
  static void Address(std::string_view name) { _viewPageName.assign(name); }
  static void ResetState();

  template <class T>
  static ViewPage* Make(platform::Object* layer) {
    return PoolMgr::GetPoolPre<T>(layer, true);
  }

  // Pages made through this registry, by pool name.
  static inline std::map<std::string, platform::Ref<ViewPage>, std::less<>> _allView;
  // The pool name of the page addressed last.
  static inline std::string _viewPageName;
  static const bool _resetRegistered;
};

template <class T>
T* ViewMgr::InitViewPage() {
  static_assert(std::is_base_of_v<ViewPage, T>, "pages derive from YX::ViewPage");
  constexpr std::string_view name = PoolMgr::PoolName<T>();
  Address(name);
  ViewPage* page = Create(name, &Make<T>);
  if (page != nullptr) page->GetObject()->SetActive(false);
  return static_cast<T*>(page);
}

template <class T>
T* ViewMgr::ShowViewPage() {
  static_assert(std::is_base_of_v<ViewPage, T>, "pages derive from YX::ViewPage");
  constexpr std::string_view name = PoolMgr::PoolName<T>();
  Address(name);
  ViewPage* page = Create(name, &Make<T>);
  if (page != nullptr) page->Show();
  return static_cast<T*>(page);
}

template <class T>
void ViewMgr::HideViewPage() {
  static_assert(std::is_base_of_v<ViewPage, T>, "pages derive from YX::ViewPage");
  constexpr std::string_view name = PoolMgr::PoolName<T>();
  Address(name);
  if (ViewPage* page = Made(name)) page->Hide();
}

template <class T>
T* ViewMgr::GetViewPage() {
  static_assert(std::is_base_of_v<ViewPage, T>, "pages derive from YX::ViewPage");
  constexpr std::string_view name = PoolMgr::PoolName<T>();
  Address(name);
  const bool wasLive = PoolMgr::GetIsCreate(name);
  ViewPage* page = Create(name, &Make<T>);
  if (page != nullptr && !wasLive) page->GetObject()->SetActive(false);
  return static_cast<T*>(page);
}

}  // namespace YX
