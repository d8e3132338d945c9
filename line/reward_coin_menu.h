// The line game's coin-award page: flies the claimed coins one by one into its coin counter, adding a coin as each
// lands; after the last it saves the record, refreshes the main and in-game pages, hides itself and runs the
// continuation.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

class Zel_RewardCoinMenu final : public YX::ViewPage {
 public:
  // Where the coins fly to: the coin counter.
  platform::Ref<platform::Object> Target;
  platform::Ref<platform::ui::Text> CoinText;

  template <class V>
  void Fields(V& v) {
    YX::ViewPage::Fields(v);
    v("Target", Target);
    v("CoinText", CoinText);
  }

  static constexpr float kFlightSeconds = 1.5f;

  void Show() override;
  // Flies `count` coins to the counter. A claim of no coins (or fewer) flies nothing, changes nothing and
  // finishes at once: the page hides and `del` runs before this returns.
  void ClaimCoin(int32_t count, std::function<void()> del);

 private:
  void ShowCoins();
};
