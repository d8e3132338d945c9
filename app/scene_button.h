// SceneButton: what an editor's click binding would be, "this button calls Main_Mgr.LoadScene(buildIndex)", as a
// component beside the Button it binds. Scenes use it for every control that switches scene.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "framework/main_mgr.h"

namespace app {

class SceneButton final : public platform::Component {
 public:
  platform::Ref<Main_Mgr> mainMgr;  // the scene's switcher
  int buildIndex = 0;

  template <class V>
  void Fields(V& v) {
    v("mainMgr", mainMgr);
    v("buildIndex", buildIndex);
  }

  void Awake() override;

 private:
  void OnClick();
};

}  // namespace app
