/*
 * Drives the page manager through showing, hiding, fetching and pre-making pages, which callers
 * name by C++ type. The fixture loads a scene whose UI root supplies the layers, then reads the
 * pool templates, then starts counting sounds, and the tests rely on that order. Each test
 * requests a page and checks its parent layer, active state, opacity and sounds, stepping frames
 * by hand to see a fade partway or finished. The last test swaps scenes to show that pages lost
 * with the old one are made afresh.
 */
#include "framework/view_mgr.h"

#include <map>
#include <string>

#include <gmock/gmock.h>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "framework/music_util.h"
#include "framework_fixture.h"

using platform::LogCapture;
using platform::Object;
using platform::Ref;
using YX::ViewMgr;

namespace view_cases {

// Opens the protected fade group to the tests and counts pool awakenings, so a page that was
// reused can be told from one made again.
class Counted : public YX::ViewPage {
 public:
  int Awakened = 0;
  void PoolAwake() override {
    ViewPage::PoolAwake();
    ++Awakened;
  }
  // Returns -1 when there is no fade group, a value no opacity check here accepts, so a missing
  // group cannot pass for a fully faded page.
  float Alpha() const { return _fadeGroup ? _fadeGroup->alpha : -1.f; }
  // False also means that no fade group exists, so a test should see true first before it reads
  // false as touches let through.
  bool BlocksTouches() const { return _fadeGroup && _fadeGroup->blocksRaycasts; }
};
class TopPage : public Counted {};     // Layout 2
class BasePage : public Counted {};    // Layout 0
class LostPage : public Counted {};    // Layout 7: no such layer
class PlacedPage : public Counted {};  // Layout 0, placed in the first scene
class NoTemplate : public Counted {};
PLATFORM_REGISTER_COMPONENT(TopPage);
PLATFORM_REGISTER_COMPONENT(BasePage);
PLATFORM_REGISTER_COMPONENT(LostPage);
PLATFORM_REGISTER_COMPONENT(PlacedPage);

// A UI root with three layers (the second scene's has four), the page templates registered, and a record of
// every sound started.
class ViewMgrTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    platform::Assets::SetRoot(std::string(PUZZLE_TEST_DATA) + "/framework/ui");
    LoadScene(0);
    YX::PoolMgr::ReadPoolPre();
    // Registered after the scene has loaded, so sounds started during loading are not in the
    // counts.
    platform::Audio::OnPlay([this](const platform::AudioSource& s) { ++_played[s.Clip()->Path()]; });
  }
  static void LoadScene(int index) {
    platform::SceneManager::LoadScene(index);
    Frames();
  }
  // A clip that never played is inserted with a count of 0, so asking for it is fine.
  int Played(const std::string& clip) { return _played[clip]; }
  // The bounds-checked access throws for a missing layer instead of reading past the end.
  static Object* Layer(int i) { return ViewMgr::AllView.at(static_cast<std::size_t>(i)).Get(); }

  std::map<std::string, int> _played;
};

TEST_F(ViewMgrTest, LayersAreTheUiRootsChildrenInOrder) {
  ASSERT_EQ(ViewMgr::AllView.size(), 3u);
  EXPECT_EQ(Layer(0)->Name(), "Bottom");
  EXPECT_EQ(Layer(2)->Name(), "Top");
}

TEST_F(ViewMgrTest, ShowingTwiceGivesTheSamePageOnItsLayerWithTwoClicksAndARestartedFade) {
  auto* page = ViewMgr::ShowViewPage<TopPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetObject()->Parent(), Layer(2));
  EXPECT_TRUE(page->GetObject()->ActiveInHierarchy());
  EXPECT_EQ(page->Awakened, 1);
  EXPECT_EQ(page->Alpha(), 0.f);
  EXPECT_EQ(Played("Audio/Click"), 1);

  // A fade takes half a second, about 30 frames, so 15 frames land midway.
  Frames(15);
  EXPECT_GT(page->Alpha(), 0.f);
  EXPECT_LT(page->Alpha(), 1.f);

  EXPECT_EQ(ViewMgr::ShowViewPage<TopPage>(), page);
  EXPECT_EQ(Played("Audio/Click"), 2);
  EXPECT_EQ(page->Alpha(), 0.f);
  // Had the first fade carried on, 15 + 20 = 35 frames would have completed it. The restarted one
  // is at 20 of 30 here and finishes within the next 12.
  Frames(20);
  EXPECT_LT(page->Alpha(), 1.f);  // a fresh half second, not the rest of the first
  Frames(12);
  EXPECT_EQ(page->Alpha(), 1.f);
  EXPECT_EQ(page->Awakened, 1);
  EXPECT_EQ(platform::FindObjectsOfType<TopPage>(true).size(), 1u);
}

TEST_F(ViewMgrTest, AShownPageDrawsAboveTheOtherPagesOfItsLayer) {
  Object* placed = platform::FindObjectByPath("UI/Bottom/Placed");
  ASSERT_NE(placed, nullptr);
  auto* base = ViewMgr::ShowViewPage<BasePage>();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetObject()->GetSiblingIndex(), 1);
  // The placed page already stands in the layer at index 0, so showing it must move it to the end,
  // which pushes the other page down to 0.
  ViewMgr::ShowViewPage<PlacedPage>();
  EXPECT_EQ(placed->GetSiblingIndex(), 1);
  EXPECT_EQ(base->GetObject()->GetSiblingIndex(), 0);
}

TEST_F(ViewMgrTest, HideFadesOutWithCloseThenDeactivates) {
  auto* page = ViewMgr::ShowViewPage<TopPage>();
  Frames(40);
  ViewMgr::HideViewPage<TopPage>();
  EXPECT_EQ(Played("Audio/Close"), 1);
  EXPECT_TRUE(page->GetObject()->ActiveSelf());
  Frames(15);
  EXPECT_GT(page->Alpha(), 0.f);
  EXPECT_TRUE(page->GetObject()->ActiveSelf());
  // 15 + 20 = 35 frames outlast the half-second fade, and deactivation comes only once it ends.
  Frames(20);
  EXPECT_EQ(page->Alpha(), 0.f);
  EXPECT_FALSE(page->GetObject()->ActiveSelf());
}

TEST_F(ViewMgrTest, ShowingAgainWhileAHideRunsLeavesThePageShownAndAFadingOutPageLetsTouchesThrough) {
  auto* page = ViewMgr::ShowViewPage<TopPage>();
  EXPECT_TRUE(page->BlocksTouches());
  Frames(40);
  ViewMgr::HideViewPage<TopPage>();
  EXPECT_FALSE(page->BlocksTouches());  // at once, while it still fades
  Frames(10);
  ViewMgr::ShowViewPage<TopPage>();
  // Long enough for both the new fade and what was left of the interrupted hide, so a hide still
  // pending would have switched the page off by now.
  Frames(60);
  EXPECT_TRUE(page->GetObject()->ActiveSelf());
  EXPECT_EQ(page->Alpha(), 1.f);
  EXPECT_TRUE(page->BlocksTouches());
}

TEST_F(ViewMgrTest, HideBeforeAnyShowMakesNothing) {
  ViewMgr::HideViewPage<TopPage>();
  EXPECT_TRUE(platform::FindObjectsOfType<TopPage>(true).empty());
  EXPECT_EQ(Played("Audio/Close"), 0);
  // Hiding must not create the page's pool either. The key is the namespace and type name joined
  // by a dot.
  EXPECT_FALSE(YX::PoolMgr::GetIsCreate("view_cases.TopPage"));
}

TEST_F(ViewMgrTest, GetViewPageHidesOnlyAPageItHadToMake) {
  auto* page = ViewMgr::GetViewPage<TopPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GetObject()->ActiveSelf());
  EXPECT_EQ(Played("Audio/Click"), 0);
  // Activated by hand so that the second request would reveal itself if it hid a page that already
  // existed.
  page->GetObject()->SetActive(true);
  EXPECT_EQ(ViewMgr::GetViewPage<TopPage>(), page);
  EXPECT_TRUE(page->GetObject()->ActiveSelf());

  // A page placed in the scene is live already: it is taken where it stands and keeps its state.
  Object* placed = platform::FindObjectByPath("UI/Bottom/Placed");
  auto* placedPage = ViewMgr::GetViewPage<PlacedPage>();
  EXPECT_EQ(placedPage, placed->GetComponent<PlacedPage>());
  EXPECT_TRUE(placed->ActiveSelf());
  EXPECT_EQ(placed->Parent(), Layer(0));
  // Inactive objects are counted too, so a hidden duplicate made from the template would show up
  // here.
  EXPECT_EQ(platform::FindObjectsOfType<PlacedPage>(true).size(), 1u);
}

TEST_F(ViewMgrTest, InitViewPageMakesThePageInactiveWithItsOpacityControl) {
  auto* page = ViewMgr::InitViewPage<BasePage>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GetObject()->ActiveSelf());
  EXPECT_EQ(page->GetObject()->Parent(), Layer(0));
  EXPECT_NE(page->GetObject()->GetComponent<platform::ui::CanvasGroup>(), nullptr);
  EXPECT_EQ(page->Awakened, 1);
  EXPECT_EQ(ViewMgr::ShowViewPage<BasePage>(), page);
  EXPECT_TRUE(page->GetObject()->ActiveSelf());
}

TEST_F(ViewMgrTest, ALayerOutOfRangeOrAMissingTemplateFailsTheRequest) {
  LogCapture log;
  EXPECT_EQ(ViewMgr::ShowViewPage<LostPage>(), nullptr);
  EXPECT_EQ(log.Errors("\"view_cases.LostPage\" asks for layer 7, but the UI root has 3 layers"), 1);
  // The refused page leaves no instance behind, not even an inactive one.
  EXPECT_TRUE(platform::FindObjectsOfType<LostPage>(true).empty());
  EXPECT_EQ(ViewMgr::GetViewPage<NoTemplate>(), nullptr);
  EXPECT_EQ(log.Errors("pool \"view_cases.NoTemplate\""), 1);
  EXPECT_EQ(Played("Audio/Click"), 0);
}

TEST_F(ViewMgrTest, PagesGoneWithTheirSceneAreMadeAgainInTheNewOne) {
  auto* top = ViewMgr::ShowViewPage<TopPage>();
  // The raw pointer dangles after the scene change, whereas this reference turns false once its
  // page is destroyed.
  Ref<TopPage> topRef(top);
  ViewMgr::ShowViewPage<PlacedPage>();
  LoadScene(1);
  EXPECT_FALSE(topRef);
  ASSERT_EQ(ViewMgr::AllView.size(), 4u);

  ViewMgr::HideViewPage<TopPage>();  // forgotten: nothing to hide, nothing made
  EXPECT_TRUE(platform::FindObjectsOfType<TopPage>(true).empty());

  auto* again = ViewMgr::ShowViewPage<TopPage>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetObject()->Parent(), Layer(2));
  // A count of 1 shows a new instance, since an old one awakened again would read 2.
  EXPECT_EQ(again->Awakened, 1);
  EXPECT_TRUE(again->GetObject()->ActiveInHierarchy());

  // The placed page went too; its template makes it on its layer now.
  auto* placed = ViewMgr::ShowViewPage<PlacedPage>();
  ASSERT_NE(placed, nullptr);
  // The scene's own copy was named "Placed", so this name proves the page came from the template.
  EXPECT_EQ(placed->GetObject()->Name(), "PlacedPageTemplate");
  EXPECT_EQ(placed->GetObject()->Parent(), Layer(0));
}

}  // namespace view_cases
