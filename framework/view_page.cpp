#include "framework/view_page.h"

#include "platform/core/event_stream.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "framework/music_util.h"

namespace YX {

using platform::Ref;
using platform::ui::CanvasGroup;

void ViewPage::PoolAwake() {
  PoolBase::PoolAwake();
  SetFadeGroup();
}

void ViewPage::SetFadeGroup() {
  if (_fadeGroup) return;
  platform::Object* root = GetObject();
  CanvasGroup* group = root->GetComponent<CanvasGroup>();
  if (group == nullptr) group = root->AddComponent<CanvasGroup>();
  _fadeGroup = group;
}

void ViewPage::Show() {
  platform::Object* root = GetObject();
  root->SetActive(true);
  root->SetAsLastSibling();
  if (platform::EventStream::Active()) platform::EventStream::Emit("page_shown", {{"page", TypeName()}});
  MusicUtil::Instance()->PlayEffectMusic("Click", false, false);
  SetFadeGroup();
  if (CanvasGroup* group = _fadeGroup.Get()) {
    group->alpha = 0;
    group->blocksRaycasts = true;
  }
  Fade(1, false);
}

void ViewPage::Hide() {
  if (platform::EventStream::Active()) platform::EventStream::Emit("page_hidden", {{"page", TypeName()}});
  MusicUtil::Instance()->PlayEffectMusic("Close", false, false);
  // A page on its way out lets touches through to what it uncovers (the board of a level just started).
  SetFadeGroup();
  if (CanvasGroup* group = _fadeGroup.Get()) group->blocksRaycasts = false;
  Fade(0, true);
}

void ViewPage::Fade(float to, bool deactivateAtEnd) {
  // Without this, a hide whose fade was still running would deactivate a page shown again in the meantime.
  _fadeTween.Kill();
  SetFadeGroup();
  Ref<CanvasGroup> group = _fadeGroup;
  _fadeTween = platform::Tweens::To(
      GetObject(), [group] { return group ? group->alpha : 0.f; },
      [group](float alpha) {
        if (CanvasGroup* g = group.Get()) g->alpha = alpha;
      },
      to, kFadeSeconds);
  if (deactivateAtEnd) {
    Ref<ViewPage> self(this);
    _fadeTween.OnComplete([self] {
      if (ViewPage* page = self.Get()) page->GetObject()->SetActive(false);
    });
  }
}

}  // namespace YX
