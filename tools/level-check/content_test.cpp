// The shipped figure art against what the game plays on it: every pooled visual loads with the game's classes,
// points at its skeleton, and that skeleton has every animation and skin the figures use.
#include <string>

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/core/process_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "chase/coin.h"
#include "chase/fire.h"
#include "chase/grass.h"
#include "chase/line.h"
#include "chase/player_rig.h"
#include "chase/rubbish_bin.h"

namespace {

// Shop entries the art provides: skins "01" .. "08".
constexpr int kSkins = 8;

// Runs each test on the assets under PUZZLE_ASSET_DIR, resetting process state before and after
// and clearing the assets at the end, so the tests do not depend on their order.
class ShippedFigures : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
  }
  void TearDown() override {
    platform::Assets::Clear();
    platform::ProcessState::Reset();
  }
  // Gives nullptr when the prefab's root object does not load, so callers assert the result before
  // they use it.
  template <class T>
  static T* Pooled(const std::string& name) {
    platform::Object* root = platform::Assets::Load<platform::Object>("Prefabs/Game/" + name);
    return root ? root->GetComponent<T>() : nullptr;
  }
  static void ExpectAnimations(const platform::SkeletonAnimation* rig, std::initializer_list<const char*> names,
                               const std::string& what) {
    ASSERT_TRUE(rig && rig->skeletonDataAsset) << what;
    // EXPECT rather than ASSERT, so one run lists every missing animation.
    for (const char* n : names)
      EXPECT_TRUE(rig->skeletonDataAsset->FindAnimation(n)) << what << " lacks \"" << n << "\"";
  }
};

TEST_F(ShippedFigures, EveryFigurePlaysWhatTheGameAsks) {
  // Deduced as std::initializer_list<const char*>; its array lives as long as `moves`, so it can
  // be passed on repeatedly.
  const auto moves = {"stand", "run", "jump", "appear", "swim", "swim2", "win"};
  auto* male = Pooled<Vok_Male>("Vok_Male");
  ASSERT_TRUE(male);
  ExpectAnimations(male->GetRig(), moves, "police");
  // Index 0 is skin "01" and 7 is "08"; the fixed "0" prefix gives two digits only up to nine
  // skins. The failure message shows the index, not the skin name.
  for (int i = 0; i < kSkins; ++i)
    EXPECT_TRUE(male->GetRig()->skeletonDataAsset->FindSkin("0" + std::to_string(i + 1))) << "police skin " << i;
  auto* duck = Pooled<Vok_Duck>("Vok_Duck");
  ASSERT_TRUE(duck);
  ExpectAnimations(duck->GetRig(), moves, "thief");
  auto* female = Pooled<Vok_Female>("Vok_Female");
  ASSERT_TRUE(female);
  // The girl has one rig per skin, where the police rig carries all skins in one skeleton. The
  // size is asserted before the loop indexes the rigs.
  ASSERT_EQ(female->Rigs.size(), static_cast<std::size_t>(kSkins));
  for (int i = 0; i < kSkins; ++i) {
    const platform::SkeletonAnimation* rig = female->Rigs[static_cast<std::size_t>(i)].Get();
    ExpectAnimations(rig, moves, "girl skin " + std::to_string(i));
    // A failed ASSERT inside ExpectAnimations leaves only that helper, so the rig is checked again
    // before it is dereferenced here.
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->initialSkinName, "0" + std::to_string(i + 1));
    EXPECT_TRUE(rig->skeletonDataAsset->FindSkin(rig->initialSkinName));
  }
  auto* bin = Pooled<Vok_RubbishBin>("Vok_RubbishBin");
  ASSERT_TRUE(bin);
  ExpectAnimations(bin->Anim.Get(), {"static", "1"}, "bin");
  EXPECT_TRUE(bin->CircleSpr);
}

TEST_F(ShippedFigures, BoardPiecesLoad) {
  EXPECT_TRUE(Pooled<Vok_Grass>("Vok_Grass"));
  EXPECT_TRUE(Pooled<Vok_Fire>("Vok_Fire"));
  EXPECT_TRUE(Pooled<Vok_Coin>("Vok_Coin"));
  auto* line = Pooled<Vok_Line>("Vok_Line");
  ASSERT_TRUE(line);
  // Asserted, because the next check indexes both entries.
  ASSERT_EQ(line->Pulley.size(), 2u);
  EXPECT_TRUE(line->Pulley[0].Get() && line->Pulley[1].Get());
  ASSERT_FALSE(line->Texts.empty());
  EXPECT_TRUE(line->Texts[0].Get());
  EXPECT_TRUE(line->GetObject()->GetComponent<platform::LineRenderer>());
}

}  // namespace
