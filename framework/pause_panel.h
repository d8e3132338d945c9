// PausePanel: the settings page of both games: three buttons (background music, sound effects, vibration), each
// with a check mark shown while its switch is on. A click flips the switch by what the mark shows and stores the
// settings at once. Any button or mark left unset in the template is skipped.
#pragma once

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "framework/view_page.h"

namespace YX {

class PausePanel : public ViewPage {
 public:
  template <class V>
  void Fields(V& v) {
    ViewPage::Fields(v);
    v("_bgMusicBtn", _bgMusicBtn);
    v("_effectMusicBtn", _effectMusicBtn);
    v("_shakeBtn", _shakeBtn);
    v("_bgMusicCheck", _bgMusicCheck);
    v("_effectMusicCheck", _effectMusicCheck);
    v("_shakeCheck", _shakeCheck);
  }

  // The page's opacity control, then each button that is set to its handler.
  void PoolAwake() override;
  // The base show, then each mark that is set visible exactly when its switch is on.
  void Show() override;

  // Each flips its switch by its mark: a visible mark turns the switch off and hides the mark, a hidden one turns
  // it on and shows it (without a mark, the stored switch decides). The settings are stored at once.
  virtual void BgMusicOnClick();
  virtual void EffectMusicOnClick();
  virtual void ShakeOnClick();

 protected:
  platform::Ref<platform::ui::Button> _bgMusicBtn;
  platform::Ref<platform::ui::Button> _effectMusicBtn;
  platform::Ref<platform::ui::Button> _shakeBtn;
  platform::Ref<platform::Object> _bgMusicCheck;
  platform::Ref<platform::Object> _effectMusicCheck;
  platform::Ref<platform::Object> _shakeCheck;
};

}  // namespace YX
