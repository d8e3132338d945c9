/*
 * Switches scenes by build index, checking the index against the build list first.
 */
#include "framework/main_mgr.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/schema.h"

PLATFORM_REGISTER_COMPONENT(Main_Mgr);

void Main_Mgr::LoadScene(int i) {
  const int count = platform::SceneManager::SceneCount();
  // Valid indexes run from 0 to count - 1, so with three scenes 3 is refused and nothing loads.
  if (i < 0 || i >= count) {
    platform::Debug::LogError("Main_Mgr: no scene has build index " + std::to_string(i) + "; the build list holds " +
                              std::to_string(count) + " (assets/Scenes/build.json)");
    return;
  }
  platform::SceneManager::LoadScene(i);
}
