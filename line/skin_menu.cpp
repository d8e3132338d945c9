#include "line/skin_menu.h"

#include <algorithm>
#include <string>

#include "platform/core/debug.h"
#include "platform/ui/rect_transform.h"
#include "framework/music_util.h"
#include "framework/tips_panel.h"
#include "framework/view_mgr.h"
#include "line/main_menu.h"
#include "line/mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_SkinMenu);

namespace {

constexpr float kEntryGap = 20;

void ButtonSound() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
}

}  // namespace

void Zel_SkinMenu::PoolAwake() {
  YX::ViewPage::PoolAwake();
  if (auto* b = CloseBtn.Get())
    b->onClick.AddListener(this, [] {
      ButtonSound();
      YX::ViewMgr::HideViewPage<Zel_SkinMenu>();
    });
  if (SkinTargetCount.size() > static_cast<std::size_t>(Zel_GameInfo::kSkinCount)) {
    platform::Debug::LogError("Zel_SkinMenu: " + std::to_string(SkinTargetCount.size()) +
                              " skin prices, but the record holds " + std::to_string(Zel_GameInfo::kSkinCount) +
                              " skins; the shop shows the first " + std::to_string(Zel_GameInfo::kSkinCount));
    SkinTargetCount.resize(Zel_GameInfo::kSkinCount);
  }
  const Zel_SkinTarget* original = SkinTarget.Get();
  platform::Object* content = Content.Get();
  if (!original || !content) {
    platform::Debug::LogError("Zel_SkinMenu: the template needs SkinTarget and Content; the shop stays empty");
    return;
  }
  platform::Vec2 cell{200, 260};
  if (const auto* rect = original->GetObject()->GetComponent<platform::ui::RectTransform>()) cell = rect->size;
  for (int32_t i = 0; i < static_cast<int32_t>(SkinTargetCount.size()); ++i) {
    platform::Object* copy = platform::Instantiate(original->GetObject(), content);
    copy->SetName("SkinTarget" + std::to_string(i));
    const int column = i % kColumns, row = i / kColumns;
    // A row that is not full is centred too.
    const int inRow = std::min(kColumns, static_cast<int>(SkinTargetCount.size()) - row * kColumns);
    copy->SetLocalPosition({(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * (cell.x + kEntryGap),
                            -static_cast<float>(row) * (cell.y + kEntryGap) - cell.y / 2, 0});
    copy->SetActive(true);
    auto* entry = copy->GetComponent<Zel_SkinTarget>();
    platform::Ref<Zel_SkinMenu> self(this);
    entry->Init(
        i,
        [self, i] {
          if (Zel_SkinMenu* page = self.Get()) page->UseSkin(i);
        },
        [self, i] {
          if (Zel_SkinMenu* page = self.Get()) page->BuySkin(i);
        });
    entry->RefreshUI(SkinTargetCount[static_cast<std::size_t>(i)]);
    _skinTargets.emplace_back(entry);
  }
}

void Zel_SkinMenu::RefreshUI() {
  for (std::size_t i = 0; i < _skinTargets.size() && i < SkinTargetCount.size(); ++i)
    if (Zel_SkinTarget* entry = _skinTargets[i].Get()) entry->RefreshUI(SkinTargetCount[i]);
}

void Zel_SkinMenu::UseSkin(int32_t index) {
  Zel_GameInfo& info = Zel_Mgr::Instance()->Info;
  info.SkinIndex = index;
  info.Save();
  RefreshUI();
  ButtonSound();
}

void Zel_SkinMenu::BuySkin(int32_t index) {
  Zel_GameInfo& info = Zel_Mgr::Instance()->Info;
  const int32_t price = SkinTargetCount.at(static_cast<std::size_t>(index));
  if (info.Coin < price) {
    if (auto* tips = YX::ViewMgr::GetViewPage<YX::TipsPanel>()) tips->OpenTips(kTooFewCoinsTip);
  } else {
    info.Coin -= price;
    if (info.SkinTargetCount.size() <= static_cast<std::size_t>(index))
      info.SkinTargetCount.resize(static_cast<std::size_t>(index) + 1, 0);
    info.SkinTargetCount[static_cast<std::size_t>(index)] = price;
    info.SkinIndex = index;
    info.Save();
    RefreshUI();
    if (auto* main = YX::ViewMgr::GetViewPage<Zel_MainMenu>()) main->RefreshUI();
  }
  ButtonSound();
}
