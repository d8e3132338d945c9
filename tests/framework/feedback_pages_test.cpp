// Floating tips, the loading page and the manager's rewarded-advert requests that use both, on the shipped templates
// (copied into a content root of the test's own with a small language table): a tip's two-second life in real time with
// its drift in game time, its translated text, overlapping tips, and the loading page's untranslated line and its
// marker that turns only while shown.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>

#include "platform/core/event_stream.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "framework/game_mgr.h"
#include "framework/load_panel.h"
#include "framework/pool_mgr.h"
#include "framework/tips.h"
#include "framework/tips_panel.h"
#include "framework/view_mgr.h"
#include "framework_fixture.h"
#include "localisation/excel_manager.h"
#include "localisation/language_manager.h"
#include "services/ad_base.h"
#include "services/dovrin.h"

namespace fs = std::filesystem;
using platform::Object;
using platform::Time;
using Tembrik::ToolUtil::LanguageManager;
using Tembrik::ToolUtil::LanguageType;
using testing::ElementsAre;
using YX::LoadPanel;
using YX::PoolMgr;
using YX::Tips;
using YX::TipsPanel;
using YX::ViewMgr;

class RewardTestMgr : public YX::GameMgr<RewardTestMgr> {
 public:
  void LoadGame() override {}
  void StartGame() override {}
  void AgainGame() override {}
  void NextGame() override {}
  void LastGame() override {}
  void BackMenu() override {}
};

namespace {

constexpr int kFramesPerSecond = 60;

class FeedbackPagesTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    _root = fs::temp_directory_path() / ("feedback-pages-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_root);
    for (const char* rel : {"Prefabs/Game/Tips.prefab.json", "Prefabs/View/TipsPanel.prefab.json",
                            "Prefabs/View/LoadPanel.prefab.json", "Sprites/UI/Spinner.sprite.json"}) {
      fs::create_directories((_root / rel).parent_path());
      fs::copy_file(fs::path(PUZZLE_ASSET_DIR) / rel, _root / rel);
    }
    // Key, English, then German in column 12.
    auto row = [](const std::string& key, const std::string& en, const std::string& de) {
      std::vector<std::string> cells(Tembrik::ToolUtil::kLanguageTypeCount);
      cells[0] = key;
      cells[static_cast<int>(LanguageType::En)] = en;
      cells[static_cast<int>(LanguageType::De)] = de;
      return R"({"Items": )" + nlohmann::json(cells).dump() + "}";
    };
    fs::create_directories(_root / "DataAssets");
    std::ofstream(_root / "DataAssets/LanguageConfig.asset.json")
        << R"({"type": "ExcelData.ExcelManager", "_dataArray": [)"
        << row("Skip ads, lose rewards.", "Skip ads, lose rewards.", "Werbung übersprungen, keine Belohnung.") << ","
        << row("Show Ads", "Show Ads", "Werbung zeigen") << "]}";
    platform::Assets::SetRoot(_root);
    // The table's loader registers itself from its own object file, which only a program that links the
    // localisation library whole-archive is sure to keep; this suite links it only for the look-up.
    platform::Assets::RegisterDataAsset<ExcelData::ExcelManager>();

    // The UI root: a canvas whose three children are the page layers (pages, pop-ups and the loading page, tips).
    Object* ui = Object::Create("UI");
    ui->AddComponent<platform::ui::Canvas>();
    ui->AddComponent<platform::ui::GraphicRaycaster>();
    for (const char* name : {"Pages", "Popups", "Tips"}) _layers.push_back(Object::Create(name, ui));
    ui->AddComponent<ViewMgr>();
    PoolMgr::ReadPoolPre();
  }
  void TearDown() override {
    FrameworkTest::TearDown();
    fs::remove_all(_root);
  }

  // The tips page placed in the top layer, as the scenes place it, so it is live and active from the start.
  TipsPanel* PlaceTipsPanel() {
    Object* placed = platform::Instantiate(platform::Assets::Load<Object>("Prefabs/View/TipsPanel"), _layers[2]);
    return placed ? placed->GetComponent<TipsPanel>() : nullptr;
  }
  static void UseGerman() { LanguageManager::Instance()->SetLanguage(LanguageType::De); }
  static void Seconds(float s) { Frames(static_cast<int>(std::lround(s * kFramesPerSecond))); }

  fs::path _root;
  std::vector<Object*> _layers;
};

struct TipView {
  bool active;
  float y, stripAlpha, textAlpha;
  std::string text;
};
TipView Look(const Tips* tip) {
  const Object* o = tip->GetObject();
  return {o->ActiveSelf(), o->LocalPosition().y, o->GetComponent<platform::ui::Image>()->color.a,
          o->GetComponentInChildren<platform::ui::Text>(true)->color.a,
          o->GetComponentInChildren<platform::ui::Text>(true)->text};
}

TEST_F(FeedbackPagesTest, ATipFadesInRisesFadesOutAndIsBackInItsPoolAtTwoSeconds) {
  UseGerman();
  TipsPanel* placed = PlaceTipsPanel();
  ASSERT_EQ(ViewMgr::GetViewPage<TipsPanel>(), placed);
  std::vector<std::string> events;
  const int listener =
      platform::EventStream::AddListener([&](std::string_view kind, const platform::EventStream::Fields& f) {
        if (kind == "tip_opened") events.push_back(f["key"].get<std::string>());
      });
  ViewMgr::GetViewPage<TipsPanel>()->OpenTips("Skip ads, lose rewards.");
  platform::EventStream::RemoveListener(listener);
  EXPECT_THAT(events, ElementsAre("Skip ads, lose rewards."));

  auto tips = platform::FindObjectsOfType<Tips>();
  ASSERT_EQ(tips.size(), 1u);
  Tips* tip = tips[0];
  EXPECT_EQ(tip->GetObject()->Parent(), ViewMgr::GetViewPage<TipsPanel>()->GetObject());
  TipView v = Look(tip);
  EXPECT_TRUE(v.active);
  EXPECT_EQ(v.text, "Werbung übersprungen, keine Belohnung.");
  EXPECT_FLOAT_EQ(v.y, -50);
  EXPECT_FLOAT_EQ(v.stripAlpha, 0);

  Frames(61);  // the fade-in has ended
  v = Look(tip);
  EXPECT_FLOAT_EQ(v.stripAlpha, 0.5f);
  EXPECT_FLOAT_EQ(v.textAlpha, 1);
  EXPECT_GT(v.y, -50);
  EXPECT_LT(v.y, 50);
  Frames(84 - 61);  // 1.4 s: held, the fade-out starts only at 1.5 s
  v = Look(tip);
  EXPECT_FLOAT_EQ(v.stripAlpha, 0.5f);
  EXPECT_FLOAT_EQ(v.textAlpha, 1);
  Frames(105 - 84);  // 1.75 s
  v = Look(tip);
  EXPECT_GT(v.textAlpha, 0);
  EXPECT_LT(v.textAlpha, 1);
  EXPECT_LT(v.stripAlpha, 0.5f);
  Frames(118 - 105);  // just short of 2 s
  EXPECT_TRUE(Look(tip).active);
  EXPECT_EQ(PoolMgr::IdleCount("YX.Tips"), 0);
  Frames(122 - 118);
  v = Look(tip);
  EXPECT_FALSE(v.active);
  EXPECT_FLOAT_EQ(v.textAlpha, 0);
  EXPECT_FLOAT_EQ(v.y, 50);
  EXPECT_EQ(PoolMgr::IdleCount("YX.Tips"), 1);
}

TEST_F(FeedbackPagesTest, TipsFadeInRealTimeWhileTheyDriftInGameTime) {
  TipsPanel* panel = PlaceTipsPanel();
  ASSERT_NE(panel, nullptr);
  Time::timeScale = 0.5f;
  panel->OpenTips("Not in the table.");
  Tips* tip = platform::FindObjectOfType<Tips>();
  EXPECT_EQ(Look(tip).text, "Not in the table.");  // a key without a translation shows itself
  Seconds(2);
  Frames(2);
  const TipView v = Look(tip);
  EXPECT_FALSE(v.active);  // its life is two seconds of real time
  EXPECT_LT(v.y, 50);      // while the drift had only one second of game time

  // Taken again: the old drift does not pull the new message along.
  Time::timeScale = 1;
  panel->OpenTips("Again");
  EXPECT_EQ(platform::FindObjectOfType<Tips>(), tip);
  Seconds(2);
  Frames(2);
  EXPECT_FLOAT_EQ(Look(tip).y, 50);
}

TEST_F(FeedbackPagesTest, TwoTipsHalfASecondApartEachLiveTheirOwnTwoSeconds) {
  TipsPanel* panel = PlaceTipsPanel();
  panel->OpenTips("First");
  Seconds(0.5f);
  panel->OpenTips("Second");
  auto tips = platform::FindObjectsOfType<Tips>();
  ASSERT_EQ(tips.size(), 2u);
  Seconds(1.5f);
  Frames(2);  // 2 s after the first
  EXPECT_EQ(PoolMgr::IdleCount("YX.Tips"), 1);
  EXPECT_EQ(platform::FindObjectsOfType<Tips>().size(), 1u);
  EXPECT_EQ(Look(platform::FindObjectOfType<Tips>()).text, "Second");
  Seconds(0.5f);
  EXPECT_EQ(PoolMgr::IdleCount("YX.Tips"), 2);
  EXPECT_TRUE(platform::FindObjectsOfType<Tips>().empty());
  EXPECT_EQ(platform::FindObjectsOfType<Tips>(true).size(), 2u);
}

TEST_F(FeedbackPagesTest, ATipNeverTakesATouchMeantForWhatLiesUnderIt) {
  PlaceTipsPanel()->OpenTips("Please choose a road.");
  Frames(30);
  const Object* tip = platform::FindObjectOfType<Tips>()->GetObject();
  const platform::Vec3 centre = tip->Position() * 100;  // world units to design px from the screen centre
  const platform::Vec2 screen{360 + centre.x, 667 - centre.y};
  auto* raycaster = platform::FindObjectOfType<platform::ui::GraphicRaycaster>();
  for (platform::ui::Graphic* hit : raycaster->RaycastAll(screen))
    EXPECT_FALSE(hit->GetObject()->IsChildOf(tip)) << hit->GetObject()->Path();
  // The loading page, on the other hand, holds every touch while an advert is fetched.
  ViewMgr::ShowViewPage<LoadPanel>();
  Frames(1);
  EXPECT_FALSE(raycaster->RaycastAll({40, 40}).empty());
}

TEST_F(FeedbackPagesTest, TheLoadingTextIsShownExactlyAsGivenUntranslated) {
  UseGerman();
  auto* page = ViewMgr::ShowViewPage<LoadPanel>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetObject()->Parent(), _layers[1]);
  page->SetLoadText("Show Ads");  // the table has a German text for it
  EXPECT_EQ(page->LoadText->text, "Show Ads");
}

TEST_F(FeedbackPagesTest, TheLoadingMarkerTurnsOnlyWhileThePageIsShownAndCarriesOn) {
  auto* page = ViewMgr::ShowViewPage<LoadPanel>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Loading);
  Seconds(0.9f);
  EXPECT_NEAR(page->Loading->LocalRotation(), 90, 0.01f);  // 100 degrees a second, counter-clockwise
  ViewMgr::HideViewPage<LoadPanel>();
  Seconds(0.5f);  // the hide fade: the page is still up and turning
  Frames(1);
  ASSERT_FALSE(page->GetObject()->ActiveSelf());
  const float stoppedAt = page->Loading->LocalRotation();
  EXPECT_NEAR(stoppedAt, 140, 2);
  Seconds(3);
  EXPECT_FLOAT_EQ(page->Loading->LocalRotation(), stoppedAt);
  ViewMgr::ShowViewPage<LoadPanel>();
  Seconds(0.6f);
  EXPECT_NEAR(page->Loading->LocalRotation(), stoppedAt + 60, 0.01f);
}

// [SECTION] rewarded adverts through the manager

// The advert object, answering only when the test says so.
class FakeAd : public Max::Ad::AdBase {
 public:
  int requests = 0;
  std::string scenes, position;
  Action success, error, skip;

  void Init() override {}
  void ShowAppOpen(const std::string&, const std::string&) override {}
  void ShowBanner(const std::string&, const std::string&) override {}
  void HidBanner(const std::string&, const std::string&) override {}
  void ShowMREC(const std::string&, const std::string&) override {}
  void HidMREC(const std::string&, const std::string&) override {}
  void ShowRewardAd(const std::string& s, const std::string& p, Action ok, Action no, Action skipped) override {
    ++requests;
    scenes = s;
    position = p;
    success = std::move(ok);
    error = std::move(no);
    skip = std::move(skipped);
  }
  void ShowAd(const std::string&, const std::string&, Action close) override {
    if (close) close();
  }
  bool AdIsReady() override { return false; }
  bool RewardAdIsReady() override { return false; }
  void RandomAds(int, const std::string&) override {}
};

class RewardVideoTest : public FeedbackPagesTest {
 protected:
  void SetUp() override {
    FeedbackPagesTest::SetUp();
    PlaceTipsPanel();
    auto fake = std::make_unique<FakeAd>();
    ad = fake.get();
    platform::LogCapture quiet;  // the real advert object, replaced here, misses the build settings of this root
    Max::Dovrin::instance().ad = std::move(fake);
  }
  static std::vector<std::string> OpenTipTexts() {
    std::vector<std::string> texts;
    for (Tips* tip : platform::FindObjectsOfType<Tips>())
      texts.push_back(tip->GetObject()->GetComponentInChildren<platform::ui::Text>(true)->text);
    return texts;
  }
  static bool Loading() {
    auto* page = ViewMgr::GetViewPage<LoadPanel>();
    return page->GetObject()->ActiveSelf();
  }
  FakeAd* ad = nullptr;
};

TEST_F(RewardVideoTest, TheLoadingPageStaysUpUntilTheAdvertGrantsItsReward) {
  int granted = 0;
  platform::LogCapture log;
  RewardTestMgr::Instance()->LookSucceedVideo("WinMenu", "AdBtn", [&] { ++granted; });
  ASSERT_EQ(ad->requests, 1);
  EXPECT_EQ(ad->scenes, "WinMenu");
  EXPECT_EQ(ad->position, "AdBtn");
  auto* page = ViewMgr::GetViewPage<LoadPanel>();
  EXPECT_TRUE(Loading());
  EXPECT_EQ(page->LoadText->text, "Show Ads");
  Seconds(2);  // an advert takes its time to come
  EXPECT_TRUE(Loading());
  EXPECT_EQ(granted, 0);

  ad->success();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "LookVideo!!   奖励回调"), 1);
  Seconds(0.5f);
  Frames(1);
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(OpenTipTexts().empty());
}

struct Refusal {
  const char* name;
  const char* line;
  const char* tip;
};

TEST_F(RewardVideoTest, NoAdvertOrASkippedOneHidesTheLoadingPageTellsThePlayerAndGrantsNothing) {
  const Refusal cases[] = {
      {"no advert", "LookVideo!!   没广告", "Ad is not ready yet, please try again later."},
      {"skipped", "LookVideo!!   玩家跳过广告", "Skip ads, lose rewards."},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    int granted = 0;
    platform::LogCapture log;
    RewardTestMgr::Instance()->LookSucceedVideo("LoseMenu", "SkipBtn", [&] { ++granted; });
    EXPECT_TRUE(Loading());
    (std::string(c.name) == "skipped" ? ad->skip : ad->error)();
    EXPECT_EQ(log.Count(platform::LogLevel::Info, c.line), 1);
    EXPECT_THAT(OpenTipTexts(), ElementsAre(c.tip));
    Seconds(2.5f);  // the loading page has faded out and the tip has gone back to its pool
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(OpenTipTexts().empty());
    EXPECT_EQ(granted, 0);
  }
}

TEST_F(RewardVideoTest, LookVideoAnswersEachOutcomeWithoutTheLoadingPage) {
  std::vector<bool> answers;
  RewardTestMgr* mgr = RewardTestMgr::Instance();
  mgr->LookVideo("Shop", "Coins", [&](bool granted) { answers.push_back(granted); });
  EXPECT_FALSE(Loading());
  ad->success();
  EXPECT_TRUE(OpenTipTexts().empty());
  mgr->LookVideo("Shop", "Coins", [&](bool granted) { answers.push_back(granted); });
  ad->error();
  EXPECT_THAT(OpenTipTexts(), ElementsAre("Ad is not ready yet, please try again later."));
  mgr->LookVideo("Shop", "Coins", [&](bool granted) { answers.push_back(granted); });
  ad->skip();
  EXPECT_EQ(OpenTipTexts().size(), 2u);
  EXPECT_THAT(answers, ElementsAre(true, false, false));
  mgr->LookVideo("Shop", "Coins", nullptr);  // an absent callback is skipped
  ad->success();
  EXPECT_EQ(answers.size(), 3u);
}

TEST_F(RewardVideoTest, WithoutAnAdvertObjectTheRequestCountsAsNoAdvert) {
  Max::Dovrin::instance().ad.reset();
  platform::LogCapture log;
  int granted = 0;
  RewardTestMgr::Instance()->LookSucceedVideo("WinMenu", "AdBtn", [&] { ++granted; });
  EXPECT_EQ(log.Errors("no advert object"), 1);
  EXPECT_THAT(OpenTipTexts(), ElementsAre("Ad is not ready yet, please try again later."));
  EXPECT_EQ(granted, 0);
}

}  // namespace
