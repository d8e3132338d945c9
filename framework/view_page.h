// ViewPage: the base of every UI page (menus, in-game bars, end-of-level pages, shops, settings, loading page,
// tips host). Pages are sole pooled objects made from "Prefabs/View" templates; ViewMgr puts each under the
// layer its template's Layout names. Show fades the page in with the "Click" sound, Hide fades it out with
// "Close" and then deactivates it.
#pragma once

#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "framework/pool_base.h"

namespace YX {

class ViewPage : public PoolBase {
 public:
  // Index into ViewMgr::AllView: the layer that becomes the page's parent. Set per template in content.
  int Layout = 0;

  template <class V>
  void Fields(V& v) {
    PoolBase::Fields(v);
    v("Layout", Layout);
  }

  // Finds or adds the page's opacity control. Runs once per page.
  void PoolAwake() override;
  // Activates the page, puts it above its siblings, plays "Click" and fades it in from 0 over 0.5 s. Returns at
  // once. A fade still running on the page (a hide included) is stopped first, so the page always ends shown.
  virtual void Show();
  // Plays "Close", fades the page out over 0.5 s and then deactivates it. Stops a fade still running.
  virtual void Hide();

  // Seconds of each fade.
  static constexpr float kFadeSeconds = 0.5f;

 protected:
  ViewPage() { IsSole = true; }

  // Takes the opacity control on the page's root node, adding one when there is none.
  virtual void SetFadeGroup();

  platform::Ref<platform::ui::CanvasGroup> _fadeGroup;

 private:
  void Fade(float to, bool deactivateAtEnd);

  platform::Tween _fadeTween;
};

}  // namespace YX
