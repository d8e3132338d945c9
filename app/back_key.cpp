/*
 * Turns a press of Esc or a back key into one step back through the app. WatchBackKey adds a frame
 * system that calls GoBack, and GoBack looks from the top of the screen down: loaded roots, then
 * view layers, then the active scene. The first thing that can answer, or that blocks the key,
 * ends the search. A step is normally taken by invoking the found button's own onClick, so its
 * usual handlers run, and the returned text says what happened.
 */
#include "app/back_key.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/keyboard.h"
#include "platform/ui/selectable.h"
#include "app/service_screens.h"
#include "framework/main_mgr.h"
#include "framework/tips_panel.h"
#include "framework/view_mgr.h"
#include "framework/view_page.h"
#include "localisation/language_mgr.h"

namespace app {
namespace {

using platform::Object;
using Lang = Tembrik::ToolUtil::LanguageMgr;

// Prepends the name of each parent in turn, so a button Close in Panel under the root Shop gives
// "Shop/Panel/Close". `o` must not be null.
std::string PathOf(const Object* o) {
  std::string path = o->Name();
  for (const Object* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

platform::ui::Button* Usable(Object* o) {
  if (!o || !o->ActiveInHierarchy()) return nullptr;
  auto* b = o->GetComponent<platform::ui::Button>();
  return b && b->IsActiveAndEnabled() && b->IsInteractable() ? b : nullptr;
}

// The first usable button under `root` whose name is one of `names`, trying the names in order.
platform::ui::Button* FindBackButton(Object* root, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    // The search starts afresh for each name, so with {"Cancel", "Close"} a Cancel deep in the
    // tree wins over a Close near the root.
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // Skipping here also drops the whole subtree, as the children are not pushed.
      if (!o->ActiveInHierarchy()) continue;
      if (o->Name() == name)
        if (auto* b = Usable(o)) return b;
      // Pushed last to first, so that the first child is popped next and siblings are visited in
      // order.
      for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(o->GetChild(i));
    }
  }
  return nullptr;
}

std::string Click(platform::ui::Button* b) {
  // Taken before the click, since a handler may destroy the button or its parents.
  const std::string path = PathOf(b->GetObject());
  b->onClick.Invoke();
  return "clicked " + path;
}

}  // namespace

std::string GoBack(std::function<void()> quit) {
  std::vector<Object*> roots = platform::detail::LoadedRoots();
  // 1. Dialogs and advert cards lie above every page; the newest is on top.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    Object* root = *it;
    if (root->IsDestroyed() || !root->ActiveInHierarchy()) continue;
    if (root->Name() == "ConfirmDialog" || root->Name() == "AdCard") {
      if (auto* b = FindBackButton(root, {"Cancel", "Close"})) return Click(b);
      return "nothing (" + root->Name() + " has no way back)";
    }
    if (root->Name() == "NoNetworkView") return "nothing (waiting for the network)";
  }
  // 2. The topmost page: later layers and later siblings draw above.
  for (auto layer = YX::ViewMgr::AllView.rbegin(); layer != YX::ViewMgr::AllView.rend(); ++layer) {
    Object* l = layer->Get();
    if (!l || !l->ActiveInHierarchy()) continue;
    for (int i = l->ChildCount() - 1; i >= 0; --i) {
      Object* page = l->GetChild(i);
      // Tips panels and children that are not pages are passed over, so the page beneath them gets
      // the key.
      if (!page->ActiveInHierarchy() || !page->GetComponent<YX::ViewPage>() || page->GetComponent<YX::TipsPanel>())
        continue;
      if (auto* b = FindBackButton(page, {"CloseBtn", "BackBtn", "HomeBtn"})) return Click(b);
      return "nothing (" + page->Name() + " has no way back)";
    }
  }
  // 3. The scene's own way back.
  platform::Scene& scene = platform::SceneManager::GetActiveScene();
  for (Object* root : scene.Roots())
    if (auto* b = FindBackButton(root, {"BackBtn", "HomeBtn"})) return Click(b);
  if (scene.BuildIndex() > 0) {
    if (auto* mgr = platform::FindObjectOfType<Main_Mgr>())
      mgr->LoadScene(0);
    else
      platform::SceneManager::LoadScene(0);  // a scene with no switcher of its own (the show-room)
    return "start page";
  }
  // 4. The start page: ask first (an open dialog took the key in step 1).
  static ConfirmDialogs dialogs;
  dialogs.Confirm({Lang::GetValueToKey("Quit the game?"), Lang::GetValueToKey("Your progress is saved."),
                   Lang::GetValueToKey("Quit"), Lang::GetValueToKey("Keep playing")},
                  [quit = std::move(quit)](bool yes) {
                    if (yes && quit) quit();
                  });
  return "asked to quit";
}

void WatchBackKey(std::function<void()> quit, std::function<void(const std::string&)> report) {
  platform::Keyboard::EnsureInstalled();
  platform::Engine::AddSystem(platform::FramePhase::Pointer, [quit = std::move(quit), report = std::move(report)] {
    // Both keys going down in one frame still make one step. GoBack takes `quit` by value, so the
    // captured one remains for later presses.
    if (platform::Keyboard::GetKeyDown("Escape") || platform::Keyboard::GetKeyDown("AC Back")) report(GoBack(quit));
  });
}

}  // namespace app
