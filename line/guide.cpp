#include "line/guide.h"

#include "platform/assets/assets.h"
#include "platform/core/object.h"
#include "framework/first_guide.h"
#include "framework/view_mgr.h"
#include "line/ingame_menu.h"
#include "line/level.h"
#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_Guide);

namespace {

platform::ui::Text* GuideLine() {
  Zel_IngameMenu* page = YX::ViewMgr::GetViewPage<Zel_IngameMenu>();
  return page ? page->GuideText.Get() : nullptr;
}

}  // namespace

bool Zel_Guide::Wanted(const Zel_Level& level) {
  const Zel_Mgr* mgr = Zel_Mgr::Instance();
  return mgr->GetLevelInstance() == &level && mgr->GetLevel() == 1 && !YX::FirstGuide::Seen(kSeenKey);
}

void Zel_Guide::Start() {
  if (_done) return;
  _line = GuideLine();
  YX::FirstGuide::ShowLine(_line.Get(), kLineKey);
  // A first level without a hint still gets its line of guidance.
  if (auto* level = GetComponent<Zel_Level>(); level && level->Hint) level->ShowHint();
}

void Zel_Guide::OnDisable() {
  // Only the line this guidance showed: no page is looked up (or made) while a scene is taken down.
  YX::FirstGuide::HideLine(_line.Get());
}

void Zel_Guide::Done() {
  if (_done) return;
  _done = true;
  YX::FirstGuide::MarkSeen(kSeenKey);
  YX::FirstGuide::HideLine(_line.Get());
  if (auto* level = GetComponent<Zel_Level>())
    if (platform::Object* hint = level->Hint.Get()) hint->SetActive(false);
}
