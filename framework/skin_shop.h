// The skin shop both games share: one entry per price of SkinTargetCount, made from the SkinTarget entry under
// Content when the page is first made and laid out in centred rows of kColumns. Buying takes the price from the
// record's coins, marks the skin paid and puts it in use; an owned skin can be put in use for free; a close button
// leaves the shop. A game's shop derives from it with its own page, entry and record types and says where its
// record lives and which page shows its coins.
//
// Page: the game's shop class (registered as a component); Entry: its shop entry, with Init(index, use, buy) and
// RefreshUI(price); Info: its saved record, with Coin, SkinIndex, SkinTargetCount, Save() and kSkinCount.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_name.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "framework/music_util.h"
#include "framework/tips_panel.h"
#include "framework/view_mgr.h"
#include "framework/view_page.h"

namespace YX {

template <class Page, class Entry, class Info>
class SkinShop : public ViewPage {
 public:
  // One price per skin; at most Info::kSkinCount skins (extra prices are dropped, logged).
  std::vector<int32_t> SkinTargetCount;
  // The entry copied for every skin (kept inactive in the template).
  platform::Ref<Entry> SkinTarget;
  // Parent of the entries, which are laid out in rows of kColumns from its top.
  platform::Ref<platform::Object> Content;
  // Optional: hides the shop.
  platform::Ref<platform::ui::Button> CloseBtn;

  template <class V>
  void Fields(V& v) {
    ViewPage::Fields(v);
    v("SkinTargetCount", SkinTargetCount);
    v("SkinTarget", SkinTarget);
    v("Content", Content);
    v("CloseBtn", CloseBtn);
  }

  static constexpr int kColumns = 3;
  // Plain words for a skin too dear and for one just bought (language table keys).
  static constexpr const char* kTooFewCoinsTip = "Not enough coins for this skin.";
  static constexpr const char* kBoughtTip = "Skin bought: your figures wear it now.";
  static constexpr float kEntryGap = 20;

  const std::vector<platform::Ref<Entry>>& Entries() const { return _skinTargets; }

  // Makes the entries, once per page.
  void PoolAwake() override {
    ViewPage::PoolAwake();
    if (auto* b = CloseBtn.Get())
      b->onClick.AddListener(this, [] {
        MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
        ViewMgr::HideViewPage<Page>();
      });
    if (SkinTargetCount.size() > static_cast<std::size_t>(Info::kSkinCount)) {
      platform::Debug::LogError(std::string(platform::TypeNameOf<Page>()) + ": " +
                                std::to_string(SkinTargetCount.size()) + " skin prices, but the record holds " +
                                std::to_string(Info::kSkinCount) + " skins; the shop shows the first " +
                                std::to_string(Info::kSkinCount));
      SkinTargetCount.resize(Info::kSkinCount);
    }
    const Entry* original = SkinTarget.Get();
    platform::Object* content = Content.Get();
    if (!original || !content) {
      platform::Debug::LogError(std::string(platform::TypeNameOf<Page>()) +
                                ": the template needs SkinTarget and Content; the shop stays empty");
      return;
    }
    platform::Vec2 cell{200, 260};
    if (const auto* rect = original->GetObject()->template GetComponent<platform::ui::RectTransform>())
      cell = rect->size;
    for (int32_t i = 0; i < static_cast<int32_t>(SkinTargetCount.size()); ++i) {
      platform::Object* copy = platform::Instantiate(original->GetObject(), content);
      copy->SetName("SkinTarget" + std::to_string(i));
      const int column = i % kColumns, row = i / kColumns;
      // A row that is not full is centred too.
      const int inRow = std::min(kColumns, static_cast<int>(SkinTargetCount.size()) - row * kColumns);
      copy->SetLocalPosition({(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * (cell.x + kEntryGap),
                              -static_cast<float>(row) * (cell.y + kEntryGap) - cell.y / 2, 0});
      copy->SetActive(true);
      auto* entry = copy->template GetComponent<Entry>();
      platform::Ref<Page> self(static_cast<Page*>(this));
      entry->Init(
          i,
          [self, i] {
            if (Page* page = self.Get()) page->UseSkin(i);
          },
          [self, i] {
            if (Page* page = self.Get()) page->BuySkin(i);
          });
      entry->RefreshUI(SkinTargetCount[static_cast<std::size_t>(i)]);
      _skinTargets.emplace_back(entry);
    }
  }

  // Every entry with its price.
  void RefreshUI() {
    for (std::size_t i = 0; i < _skinTargets.size() && i < SkinTargetCount.size(); ++i)
      if (Entry* entry = _skinTargets[i].Get()) entry->RefreshUI(SkinTargetCount[i]);
  }

  // The shop's two actions on skin `index`.
  void UseSkin(int32_t index) {
    Info& info = Record();
    info.SkinIndex = index;
    info.Save();
    RefreshUI();
    MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
  }

  void BuySkin(int32_t index) {
    Info& info = Record();
    const int32_t price = SkinTargetCount.at(static_cast<std::size_t>(index));
    if (info.Coin < price) {
      if (auto* tips = ViewMgr::GetViewPage<TipsPanel>()) tips->OpenTips(kTooFewCoinsTip);
    } else {
      info.Coin -= price;
      if (info.SkinTargetCount.size() <= static_cast<std::size_t>(index))
        info.SkinTargetCount.resize(static_cast<std::size_t>(index) + 1, 0);
      info.SkinTargetCount[static_cast<std::size_t>(index)] = price;
      info.SkinIndex = index;
      info.Save();
      RefreshUI();
      RefreshMainPage();
      if (auto* tips = ViewMgr::GetViewPage<TipsPanel>()) tips->OpenTips(kBoughtTip);
    }
    MusicUtil::Instance()->PlayEffectMusic("Button", false, false);
  }

 protected:
  // The game's saved record, which the shop spends and marks.
  virtual Info& Record() = 0;
  // Shows the new coin count on the game's main page after a purchase.
  virtual void RefreshMainPage() = 0;

 private:
  std::vector<platform::Ref<Entry>> _skinTargets;
};

}  // namespace YX
