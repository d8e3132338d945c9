/*
 * Ties the Button on the same object to a scene switch: Awake subscribes one listener, and a click
 * plays the shared sound, then hands buildIndex to the Main_Mgr behind mainMgr.
 */
#include "app/scene_button.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/schema.h"
#include "platform/ui/selectable.h"
#include "framework/music_util.h"

namespace app {

PLATFORM_REGISTER_COMPONENT(SceneButton);

void SceneButton::Awake() {
  auto* button = GetComponent<platform::ui::Button>();
  if (!button) {
    platform::Debug::LogError("SceneButton on \"" + GetObject()->Path() + "\": the object has no Button to bind");
    return;
  }
  button->onClick.AddListener(this, [this] { OnClick(); });
}

void SceneButton::OnClick() {
  // The same click sound as every page button.
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
  // Resolved at each click, not in Awake, so an empty reference costs a logged error instead of a
  // call through null.
  Main_Mgr* mgr = mainMgr.Get();
  if (!mgr) {
    platform::Debug::LogError("SceneButton on \"" + GetObject()->Path() + "\": mainMgr is not set; add the scene's " +
                              "Main_Mgr to it");
    return;
  }
  mgr->LoadScene(buildIndex);
}

}  // namespace app
