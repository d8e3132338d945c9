/*
 * Checks skeletal figures by running them through real engine frames and reading back bones,
 * slots, events and drawn vertices. The typed suite runs its tests once for the world component
 * and once for the UI one, against the same expected numbers. A typical test builds a figure from
 * the test data, starts an animation on track 0, steps frames of 1/60 s and then compares the pose
 * or the Complete reports heard. The sampling and load tests skip the components and call the
 * skeleton data directly. The asset root must be set before anything is loaded, and callbacks
 * capture test locals by reference, so a figure must stop reporting before those locals are gone.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <type_traits>

#include <gmock/gmock.h>

#include "platform/assets/assets.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/canvas.h"
#include "engine_fixture.h"

using namespace platform;
using testing::HasSubstr;
using testing_support::EngineTest;

namespace {

// One absolute tolerance for figure units, screen pixels, scales and colour channels. Angles read
// in the middle of a swing use wider limits of 0.05 or 0.1 degrees at their own checks.
constexpr float kSkeletonEps = 0.01f;

// The test figure (tests/data/skeleton/Figures/Arm): root -> upper (y 100) -> lower (x 50) -> hand (x 30), slots
// body, hat (half transparent), hand (a 2 px dot). "swing" (loop, 1 s) rotates upper 0 -> 90 -> 0 degrees; "blink"
// (0.5 s) moves, scales and recolours, and hides the hat then shows "crown" (which only skin 01 has); "tick"
// (0.25 s) keys nothing.
class SkeletonDataTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, then the root is pointed at the test data. Asset names such as
    // "Figures/Arm" are looked up under this root, so it has to be in place before the first Load
    // of a test.
    EngineTest::SetUp();
    Assets::SetRoot(PUZZLE_TEST_DATA "/skeleton");
  }
};

// [SECTION] both figure components, one suite

template <class T>
class FigureTest : public SkeletonDataTest {
 protected:
  // Decides at compile time whether the run needs a canvas and which coordinates place the figure.
  // It is also read by the template copy test to pick the component's type name.
  static constexpr bool kUi = std::is_same_v<T, SkeletonGraphic>;

  // Adds a canvas for the UI run before the test body creates a figure under it. The world run
  // leaves the pointer null.
  void SetUp() override {
    SkeletonDataTest::SetUp();
    if constexpr (kUi) {
      _canvas = Object::Create("Canvas");
      _canvas->AddComponent<ui::Canvas>();
    }
  }

  // A figure of the test data, built; the world one at (1, 2) units, the UI one at (100, 200) design px, which
  // is the same place on screen.
  T* MakeFigure(const std::string& name = "Figure") {
    Object* o = Object::Create(name, _canvas);
    // Both positions meet on screen because 100 design px equal one world unit here: (1, 2) times
    // 100 is (100, 200). That is what lets one set of expected pixels serve both runs.
    o->SetLocalPosition(kUi ? Vec3{100, 200, 0} : Vec3{1, 2, 0});
    T* f = o->template AddComponent<T>();
    f->skeletonDataAsset = Assets::Load<SkeletonData>("Figures/Arm");
    // The data must be assigned before this call. Initialize with no data leaves the figure
    // invalid, with SetAnimation and SetSkin refused, as the rebuild test below shows.
    f->Initialize(false);
    return f;
  }

  // Parent of the figures in the UI run; null in the world run.
  Object* _canvas = nullptr;
};

// Gives the two runs readable suffixes, "World" and "Ui", where GoogleTest would otherwise number
// them 0 and 1. The index argument is not needed for that.
struct FigureNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, SkeletonGraphic> ? "Ui" : "World";
  }
};
using FigureTypes = testing::Types<SkeletonAnimation, SkeletonGraphic>;
TYPED_TEST_SUITE(FigureTest, FigureTypes, FigureNames);

// The hand turns with its ancestor. In setup pose the offsets add up to (50 + 30, 100) = (80,
// 100). Once upper turns by an angle around (0, 100), the hand lies at (80 cos, 100 + 80 sin), and
// lower at the same with 50 for 80.
TYPED_TEST(FigureTest, BoneWorldPositionsFollowARotationKey) {
  TypeParam* f = this->MakeFigure();
  Skeleton& sk = f->GetSkeleton();
  // These pointers are fetched once and read again after the animation has run, so the test also
  // relies on starting an animation leaving the bones where they are in memory.
  Bone* lower = sk.FindBone("lower");
  Bone* hand = sk.FindBone("hand");
  ASSERT_TRUE(lower && hand);
  EXPECT_NEAR(hand->WorldX(), 80, kSkeletonEps);  // setup pose
  EXPECT_NEAR(hand->WorldY(), 100, kSkeletonEps);

  ASSERT_NE(f->AnimationState().SetAnimation(0, "swing", true), nullptr);
  this->Frames(15);  // 0.25 s: halfway to the 90 degree key
  // Sine and cosine of 45 degrees are both about 0.7071. That puts lower near (35.36, 135.36) and
  // the hand near (56.57, 156.57).
  const float r = std::sqrt(0.5f);
  EXPECT_NEAR(sk.FindBone("upper")->WorldRotation(), 45, 0.05f);
  EXPECT_NEAR(lower->WorldX(), 50 * r, kSkeletonEps);
  EXPECT_NEAR(lower->WorldY(), 100 + 50 * r, kSkeletonEps);
  EXPECT_NEAR(hand->WorldX(), 80 * r, kSkeletonEps);
  EXPECT_NEAR(hand->WorldY(), 100 + 80 * r, kSkeletonEps);
  EXPECT_NEAR(hand->WorldRotation(), 45, 0.05f);
  // Thirty frames in all make 0.5 s, where upper reaches 90 degrees. The arm then points straight
  // up from (0, 100), so the hand is 80 above it at (0, 180).
  this->Frames(15);  // on the key
  EXPECT_NEAR(hand->WorldX(), 0, kSkeletonEps);
  EXPECT_NEAR(hand->WorldY(), 180, kSkeletonEps);
}

// Checks drawing from the vertices sent to the renderer, not from the bones. Screen y grows
// downwards: the figure's origin at (460, 467) plus 80 right and 100 up gives (540, 367). With
// flipX the 80 is taken off instead, giving 380, and the height stays.
TYPED_TEST(FigureTest, AttachmentsDrawAtTheirBonesOnScreenMirroredByFlipX) {
  TypeParam* f = this->MakeFigure();
  // The hand's 2 px dot is the last slot: the last four vertices drawn. Hand at figure (80, 100), the figure at
  // screen (460, 467).
  auto dotCentre = [] {
    const auto& v = RenderSystem::LastFrame().Vertices();
    Vec2 sum;
    // The mean of a quad's four corners is its centre. The count is unsigned, so this needs at
    // least four vertices in the frame; a frame must have been drawn before the first call.
    for (std::size_t i = v.size() - 4; i < v.size(); ++i) sum += v[i].position;
    return sum / 4;
  };
  this->Frames();
  EXPECT_NEAR(dotCentre().x, 540, kSkeletonEps);
  EXPECT_NEAR(dotCentre().y, 367, kSkeletonEps);
  f->flipX = true;
  // LastFrame still holds the unflipped picture after flipX is set, so another frame has to be
  // drawn before looking again.
  this->Frames();
  EXPECT_NEAR(dotCentre().x, 380, kSkeletonEps);
  EXPECT_NEAR(dotCentre().y, 367, kSkeletonEps);
}

// A loop reports at the end of each pass with a count that starts at 1, while a one-shot reports
// once and stays the current entry in its last pose.
TYPED_TEST(FigureTest, CompleteReportsEachLoopEndAndOnceForAOneShotThatHoldsItsLastPose) {
  TypeParam* f = this->MakeFigure();
  auto& state = f->AnimationState();
  std::vector<int64_t> loops;
  state.Complete.Add([&](TrackEntry& e) {
    EXPECT_EQ(e.AnimationName(), "tick");
    loops.push_back(e.CompleteCount());
  });
  state.SetAnimation(0, "tick", true);
  // Each pass of "tick" takes 15 frames, so twelve passes end at frame 180. The five frames to
  // spare keep rounding in the summed time from deciding whether the twelfth is heard.
  this->Frames(185);  // 3.08 s of a 0.25 s loop
  EXPECT_THAT(loops, testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));

  // The first subscriber expects the name "tick" in each report, so it has to go before "blink"
  // starts or it would fail the test.
  state.Complete.Clear();
  int ends = 0;
  int64_t endFrame = 0;
  state.Complete.Add([&](TrackEntry& e) {
    EXPECT_TRUE(e.IsComplete());
    ++ends;
    endFrame = Time::frameCount;
  });
  // Taken before the animation starts, so the difference counts the frames it needed. 0.5 s at 60
  // frames a second is 30; a report one frame late would give 31.
  const int64_t start = Time::frameCount;
  state.SetAnimation(0, "blink", false);
  this->Frames(185);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(endFrame - start, 30);  // 0.5 s
  // Held at the last key: root scaled (2, 0.5), hat faded out, crown shown.
  Skeleton& sk = f->GetSkeleton();
  EXPECT_NEAR(sk.FindBone("root")->scaleX, 2, kSkeletonEps);
  EXPECT_NEAR(sk.FindBone("root")->scaleY, 0.5f, kSkeletonEps);
  EXPECT_NEAR(sk.FindSlot("hat")->color.a, 0, kSkeletonEps);
  EXPECT_EQ(sk.FindSlot("hat")->AttachmentName(), "crown");
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "blink");
}

// The speed is the product of both scales. 61 frames last about 1.017 s, which holds 4.07 passes
// of 0.25 s at speed 1, 8.13 at speed 2 and 2.03 at speed 0.5; the whole part is the expected
// count. The 61st frame keeps the last pass clear of rounding.
TYPED_TEST(FigureTest, TimeRunsWithGameTimeTimesTimeScale) {
  struct Case {
    float figureScale, gameScale;
    int expectedEnds;  // in 61 frames of a 0.25 s loop
  };
  for (const Case c : {Case{1, 1, 4}, Case{2, 1, 8}, Case{0.5f, 1, 2}, Case{1, 0.5f, 2}, Case{0, 1, 0}}) {
    SCOPED_TRACE(std::to_string(c.figureScale) + " x " + std::to_string(c.gameScale));
    TypeParam* f = this->MakeFigure();
    f->timeScale = c.figureScale;
    Time::timeScale = c.gameScale;
    int ends = 0;
    f->AnimationState().Complete.Add([&](TrackEntry&) { ++ends; });
    f->AnimationState().SetAnimation(0, "tick", true);
    this->Frames(61);
    EXPECT_EQ(ends, c.expectedEnds);
    // Time::timeScale is shared by the whole engine, so it is put back before the next case, and
    // the part after the loop, run frames of their own.
    Time::timeScale = 1;
    Destroy(f->GetObject());
    this->Frames();  // gone before `ends` goes out of scope
    EXPECT_EQ(ends, c.expectedEnds);
  }
  LogCapture log;
  TypeParam* f = this->MakeFigure();
  // A negative scale does not play backwards: the figure stands still, no loop end is reported,
  // and the complaint is logged a single time over 61 frames.
  f->timeScale = -1;
  int ends = 0;
  f->AnimationState().Complete.Add([&](TrackEntry&) { ++ends; });
  f->AnimationState().SetAnimation(0, "tick", true);
  this->Frames(61);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(log.Errors("timeScale -1"), 1);  // once, not every frame
}

// Replacing an animation takes effect inside the call, with no frame in between. Refused calls, by
// contrast, must leave the current entry as it was, down to the same pointer.
TYPED_TEST(FigureTest, SetAnimationReplacesAtOnceAndTheOldOneNeverReportsAgain) {
  TypeParam* f = this->MakeFigure();
  auto& state = f->AnimationState();
  std::vector<std::string> heard;
  state.Complete.Add([&](TrackEntry& e) { heard.push_back(e.AnimationName()); });
  state.SetAnimation(0, "swing", true);
  // Twenty frames are a third of a second. With 90 degrees due at 0.5 s, upper stands at 90 *
  // (1/3) / (1/2) = 60 degrees, a pose "blink" does not key and so has to be cleared away.
  this->Frames(20);
  EXPECT_NEAR(f->GetSkeleton().FindBone("upper")->rotation, 60, 0.1f);

  TrackEntry* blink = state.SetAnimation(0, "blink", false);
  ASSERT_NE(blink, nullptr);
  EXPECT_EQ(state.GetCurrent(0), blink);
  // At once: what blink does not key is back in setup pose, what it keys shows its first value.
  EXPECT_EQ(f->GetSkeleton().FindBone("upper")->rotation, 0);
  EXPECT_EQ(f->GetSkeleton().FindSlot("hat")->AttachmentName(), "cap");
  // "swing" was 40 frames short of its first loop end and "blink" needs 30 frames, so 100 frames
  // pass both moments. Only the name of the new animation may turn up.
  this->Frames(100);  // past where swing's first loop would have ended
  EXPECT_THAT(heard, testing::ElementsAre("blink"));

  // Unknown names and other tracks change nothing.
  LogCapture log;
  EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(log.Errors("no animation \"dance\""), 1);
  EXPECT_EQ(log.Errors("blink, swing, tick"), 1);  // says which there are
  // A name that exists is used here so that the track number alone can be the reason for the
  // refusal.
  EXPECT_EQ(state.SetAnimation(1, "swing", true), nullptr);
  EXPECT_EQ(log.Errors("track 1"), 1);
  EXPECT_EQ(state.GetCurrent(0), blink);

  // Clearing ends the animation without a Complete report and restores the setup pose at once. The
  // 30 frames that follow show that nothing is reported later either; the one entry heard is still
  // that of "blink".
  state.ClearTrack(0);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_EQ(f->GetSkeleton().FindBone("root")->scaleX, 1);  // setup pose again
  this->Frames(30);
  EXPECT_EQ(heard.size(), 1u);
}

// Covers a subscriber that starts another animation from inside a report. The remaining loop ends
// of the old one are dropped even though the same step had already passed them.
TYPED_TEST(FigureTest, ASubscriberThatReplacesTheAnimationStopsTheReportsOfTheOldOne) {
  TypeParam* f = this->MakeFigure();
  auto& state = f->AnimationState();
  std::vector<std::string> heard;
  state.Complete.Add([&](TrackEntry& e) {
    heard.push_back(e.AnimationName());
    // This runs while the entry is being reported. The second subscriber reads the name from that
    // same entry afterwards, so replacing it here must not destroy it before the round of calls is
    // over.
    if (e.AnimationName() == "tick") state.SetAnimation(0, "swing", true);
  });
  // Later subscribers still hear the report under way, with its entry intact.
  state.Complete.Add([&](TrackEntry& e) { heard.push_back("second:" + e.AnimationName()); });
  state.SetAnimation(0, "tick", true);
  // One step of 1 s covers four passes of 0.25 s. Without the replacement "tick" would be heard
  // four times; with it the first report is also the last. "swing" lasts 1 s itself and reports
  // nothing here.
  Engine::Step(1.0f);  // four loop ends of tick in one frame
  EXPECT_THAT(heard, testing::ElementsAre("tick", "second:tick"));
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "swing");
}

// The list of subscribers changes while it is being walked. One that leaves is not called again,
// one removed before its turn is skipped, and one that joins waits for the next report.
TYPED_TEST(FigureTest, SubscribersMayLeaveOrJoinDuringAReport) {
  TypeParam* f = this->MakeFigure();
  auto& ev = f->AnimationState().Complete;
  int a = 0, b = 0, c = 0, d = 0;
  int idA = 0, idC = 0;
  // The id exists only once Add has returned, so the callback captures the variable by reference
  // and reads it when the report comes.
  idA = ev.Add([&](TrackEntry&) {
    ++a;
    EXPECT_TRUE(ev.Remove(idA));  // itself
    ev.Add([&](TrackEntry&) { ++d; });
  });
  ev.Add([&](TrackEntry&) {
    ++b;
    // The third subscriber is still waiting for its turn when this runs in the first report, so
    // its counter stays at 0. In the second report the id is already gone and the call changes
    // nothing.
    ev.Remove(idC);  // one still to be called in this report
  });
  idC = ev.Add([&](TrackEntry&) { ++c; });
  f->AnimationState().SetAnimation(0, "tick", true);
  // The loop ends fall on frames 15 and 30. The first calls a and b, the second b and d, which
  // gives the counts 1, 2, 0 and 1 below.
  this->Frames(31);  // two loop ends
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(d, 1);  // joined during the first report, heard the second
  // Left over are the second subscriber and the one added during the first report.
  EXPECT_EQ(ev.Count(), 2);
  EXPECT_FALSE(ev.Remove(idA));
  EXPECT_FALSE(ev.Remove(12345));
}

// A slot holds the name of its attachment, and the skin decides what that name shows. The lookup
// tries the current skin first, then the default one, and gives null if neither has it.
TYPED_TEST(FigureTest, SkinsSwitchAttachmentsAndTheDefaultSkinFillsWhatASkinLacks) {
  TypeParam* f = this->MakeFigure();
  Skeleton& sk = f->GetSkeleton();
  const SkeletonData& data = *sk.Data();
  // These references stay in use across the skin changes below: switching a skin changes what a
  // slot resolves to, not the slot itself.
  const Slot& hat = *sk.FindSlot("hat");
  const Slot& body = *sk.FindSlot("body");
  // Find takes a slot index and an attachment index. The slots run body, hat, hand, so 1 is the
  // hat and the 0 used further down is the body.
  const Attachment* defaultCap = data.DefaultSkin().Find(1, hat.AttachmentIndex());
  ASSERT_NE(defaultCap, nullptr);
  EXPECT_EQ(sk.SkinName(), "default");
  EXPECT_EQ(sk.AttachmentOf(hat), defaultCap);

  // Colours drawn: slot colour x part colour x component colour.
  auto drew = [](Color c) {
    for (const DrawVertex& v : RenderSystem::LastFrame().Vertices())
      if (std::fabs(v.color.r - c.r) < kSkeletonEps && std::fabs(v.color.g - c.g) < kSkeletonEps &&
          std::fabs(v.color.b - c.b) < kSkeletonEps && std::fabs(v.color.a - c.a) < kSkeletonEps)
        return true;
    return false;
  };
  ASSERT_TRUE(sk.SetSkin("01"));
  this->Frames();
  EXPECT_NE(sk.AttachmentOf(hat), defaultCap);
  EXPECT_TRUE(drew({1, 0, 0, 0.5f}));                               // skin 01's red cap, half transparent
  EXPECT_FALSE(drew({0, 1, 0, 0.5f}));                              // not the default's green one
  EXPECT_EQ(sk.AttachmentOf(body), data.DefaultSkin().Find(0, 0));  // 01 has no body: the default's

  f->color = {0.5f, 0.5f, 0.5f, 1};
  this->Frames();
  EXPECT_TRUE(drew({0, 0, 0.5f, 1}));  // the blue body, tinted

  ASSERT_TRUE(sk.SetSkin("02"));
  // Comparing pointers works because loading the same name again gives the same sprite object.
  EXPECT_EQ(sk.AttachmentOf(hat)->sprite, Assets::Load<Sprite>("Sprites/Star"));  // a named sprite asset

  // An attachment only skin 01 has: shown under 01, nothing under the default skin.
  f->AnimationState().SetAnimation(0, "blink", false);
  // 25 frames are about 0.42 s, by which time "blink" has put "crown" on the hat slot; the
  // sampling test finds it there at 0.4 s.
  this->Frames(25);
  EXPECT_EQ(hat.AttachmentName(), "crown");
  ASSERT_TRUE(sk.SetSkin("01"));
  EXPECT_EQ(sk.AttachmentOf(hat)->sprite, Assets::Load<Sprite>("Sprites/Star"));
  // The slot still names "crown" after this, but the default skin has no such attachment, so the
  // lookup gives null. No frame is needed in between.
  ASSERT_TRUE(sk.SetSkin("default"));
  EXPECT_EQ(sk.AttachmentOf(hat), nullptr);

  LogCapture log;
  EXPECT_FALSE(sk.SetSkin("07"));
  EXPECT_EQ(log.Errors("no skin \"07\" (skins: default, 01, 02)"), 1);
  EXPECT_EQ(sk.SkinName(), "default");
}

// The initial skin is a setting that a forced Initialize applies. The rebuild resets the bones but
// keeps the animation that was playing.
TYPED_TEST(FigureTest, InitializeRebuildsWithTheInitialSkinAndFallsBackToTheDefault) {
  TypeParam* f = this->MakeFigure();
  f->AnimationState().SetAnimation(0, "swing", true);
  this->Frames(10);
  f->GetSkeleton().FindBone("hand")->x = 999;  // game code moved a bone; a rebuild puts it back

  f->SetInitialSkin("01");
  f->Initialize(true);
  EXPECT_EQ(f->GetSkeleton().SkinName(), "01");
  EXPECT_EQ(f->GetSkeleton().FindBone("hand")->x, 30);
  ASSERT_NE(f->AnimationState().GetCurrent(0), nullptr);  // the animation goes on
  EXPECT_EQ(f->AnimationState().GetCurrent(0)->AnimationName(), "swing");

  LogCapture log;
  f->SetInitialSkin("09");
  // An unknown initial skin does not stop the build: the figure comes up in the default skin and
  // the log names the wanted skin and those there are.
  f->Initialize(true);
  EXPECT_EQ(log.Errors("default skin instead of \"09\""), 1);
  EXPECT_EQ(log.Errors("default, 01, 02"), 1);
  EXPECT_EQ(f->GetSkeleton().SkinName(), "default");

  // Without data there is nothing to build; every operation is refused with a log line.
  f->skeletonDataAsset = nullptr;
  log.Clear();
  f->Initialize(true);
  EXPECT_FALSE(f->IsValid());
  EXPECT_EQ(f->AnimationState().GetCurrent(0), nullptr);
  EXPECT_EQ(f->AnimationState().SetAnimation(0, "swing", true), nullptr);
  EXPECT_FALSE(f->GetSkeleton().SetSkin("01"));
  EXPECT_EQ(f->GetSkeleton().FindBone("hand"), nullptr);
  EXPECT_EQ(log.Errors("skeletonDataAsset"), 3);
  // An invalid figure still takes part in the frame, so updating and drawing have to cope with
  // having no skeleton.
  this->Frames(2);
}

TYPED_TEST(FigureTest, ADestroyedFigureOrSubscriberNeverHearsAgain) {
  TypeParam* f = this->MakeFigure();
  auto* listener = Object::Create("Listener")->AddComponent<testing_support::Recorder>();
  int plain = 0, owned = 0;
  f->AnimationState().Complete.Add([&](TrackEntry&) { ++plain; });
  // This form ties the subscription to the listener's life. Destroying the listener's object is
  // enough to end it, with no Remove call, and the count falls from 2 to 1 below.
  f->AnimationState().Complete.Add(*listener, [&](TrackEntry&) { ++owned; });
  f->AnimationState().SetAnimation(0, "tick", true);
  // One frame past the first loop end at 15. The next 15 frames take it to 31, just past the
  // second, which only the subscriber without an owner hears.
  this->Frames(16);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(owned, 1);

  Destroy(listener->GetObject());
  this->Frames(15);
  EXPECT_EQ(plain, 2);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(f->AnimationState().Complete.Count(), 1);

  Destroy(f->GetObject());
  this->Frames(60);
  EXPECT_EQ(plain, 2);
}

// Fields read from template text must have their effect when the copy is made. The test calls no
// Initialize itself, and the skin and track are checked before a frame has run.
TYPED_TEST(FigureTest, ATemplateCopyStartsWithItsSkinAndStartingAnimation) {
  const std::string type = this->kUi ? "platform.SkeletonGraphic" : "platform.SkeletonAnimation";
  std::string error;
  Scene templates("Templates", -9);  // never loaded: the template itself never wakes
  Object* tmpl = ReadTemplateText(R"({"name": "Rig", "components": [{"type": ")" + type +
                                      R"(", "skeletonDataAsset": "Figures/Arm", "initialSkinName": "01",
                                         "startingAnimation": "swing", "startingLoop": true, "timeScale": 2,
                                         "flipX": true}]})",
                                  "rig.prefab.json", templates, error);
  ASSERT_NE(tmpl, nullptr) << error;
  Object* copy = Instantiate(tmpl, this->_canvas);
  auto* f = copy->GetComponent<TypeParam>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetSkeleton().SkinName(), "01");
  ASSERT_NE(f->AnimationState().GetCurrent(0), nullptr);
  EXPECT_TRUE(f->AnimationState().GetCurrent(0)->Loop());
  this->Frames(15);  // 0.5 s at double speed: on the 90 degree key
  EXPECT_NEAR(f->GetSkeleton().FindBone("upper")->rotation, 90, 0.1f);
  EXPECT_TRUE(f->flipX);
}

// [SECTION] sampling

TEST_F(SkeletonDataTest, KeysInterpolateLinearlyOrStepAndHoldOutsideTheirRange) {
  const SkeletonData* data = Assets::Load<SkeletonData>("Figures/Arm");
  ASSERT_NE(data, nullptr);
  const AnimationData* blink = data->FindAnimation("blink");
  ASSERT_NE(blink, nullptr);
  // A bare skeleton without a component: there is no clock, so any moment can be sampled directly,
  // in any order.
  Skeleton sk;
  sk.Build(data);
  struct Case {
    float time;
    Vec2 position, scale;
    const char* hat;
    float hatGreen;
  };
  // Scale runs from (1, 1) to (2, 0.5) and green from 1 to 0 over 0.5 s. At 0.2 s that is 40
  // percent of the way: 1 + 0.4 = 1.4, 1 - 0.2 = 0.8 and green 0.6. Translation jumps at its key
  // instead. An empty hat name means the slot shows nothing.
  const Case cases[] = {
      {0.f, {0, 0}, {1, 1}, "cap", 1},         // before the first attachment key: the setup one
      {0.2f, {0, 0}, {1.4f, 0.8f}, "", 0.6f},  // stepped translation holds; hat hidden
      {0.25f, {10, 20}, {1.5f, 0.75f}, "", 0.5f},
      {0.4f, {10, 20}, {1.8f, 0.6f}, "crown", 0.2f},  // after the last translation key: held
      {9.f, {10, 20}, {2, 0.5f}, "crown", 0},         // clamped to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // ApplyAnimation leaves alone what is not keyed, so each case starts from the setup pose and
    // cannot inherit values from the one before.
    sk.SetToSetupPose();
    ApplyAnimation(*blink, c.time, sk);
    const Bone& root = *sk.FindBone("root");
    EXPECT_NEAR(root.x, c.position.x, kSkeletonEps);
    EXPECT_NEAR(root.y, c.position.y, kSkeletonEps);
    EXPECT_NEAR(root.scaleX, c.scale.x, kSkeletonEps);
    EXPECT_NEAR(root.scaleY, c.scale.y, kSkeletonEps);
    EXPECT_EQ(sk.FindSlot("hat")->AttachmentName(), c.hat);
    EXPECT_NEAR(sk.FindSlot("hat")->color.g, c.hatGreen, kSkeletonEps);
    EXPECT_NEAR(sk.FindBone("upper")->rotation, 0, kSkeletonEps);  // not keyed: untouched
  }
}

// [SECTION] load errors

TEST_F(SkeletonDataTest, LoadErrorsNameTheJsonPathOfEachFault) {
  const std::string bones = R"("bones": [{"name": "r"}])";
  const std::string slot = R"("slots": [{"name": "s", "bone": "r", "attachment": "a"}])";
  const std::string part = R"({"size": [4, 4], "shapes": [{"type": "circle", "center": [2, 2], "radius": 2}]})";
  const std::string skins = R"("skins": {"default": {"s": {"a": )" + part + "}}}";
  // Wraps the text of one animation, named "a", in a figure whose bones, slots and skins are well
  // formed. A fault in the argument is then the one thing the loader can object to.
  auto figure = [&](const std::string& animations) {
    return "{" + bones + ", " + slot + ", " + skins + R"(, "animations": {"a": )" + animations + "}}";
  };
  struct Case {
    std::string json, expected;
  };
  // The expected text starts with the path to the fault where there is one. Array elements appear
  // by index from 0 and object members by name, so /bones/1/name is the name of the second bone.
  // In the three-bone case "o" stands outside the cycle and is not listed in it.
  const Case cases[] = {
      {"{", "is not valid JSON"},
      {R"({"slots": []})", "/bones: missing"},
      {R"({"bones": [{"name": "r", "rotaton": 4}]})", "/bones/0/rotaton: unknown field"},
      {R"({"bones": [{"name": "r"}, {"name": "r"}]})", "/bones/1/name: a bone named \"r\" comes earlier"},
      {R"({"bones": [{"name": "r", "parent": "x"}]})", "/bones/0/parent: no bone named \"x\""},
      {R"({"bones": [{"name": "r", "parent": "r"}]})", "/bones/0/parent: the bones \"r\" -> \"r\" form a cycle"},
      {R"({"bones": [{"name": "o"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
       "the bones \"a\" -> \"b\" -> \"a\" form a cycle"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "q"}]})", "/slots/0/bone: no bone named \"q\""},
      {"{" + bones + ", " + slot + "}", "/slots/0/attachment: no skin gives slot \"s\" an attachment \"a\""},
      {"{" + bones + ", " + slot + R"(, "skins": {"01": {"t": {}}}})", "/skins/01/t: no slot named \"t\""},
      {"{" + bones + ", " + slot +
           R"(, "skins": {"default": {"s": {"a": {"size": [4, 4], "shapes": [{"type": "circle"}]}}}}})",
       "/skins/default/s/a/shapes/0/radius: missing"},
      {"{" + bones + ", " + slot + R"(, "skins": {"default": {"s": {"a": {"sprite": "Sprites/Star", "shapes": []}}}}})",
       "/skins/default/s/a/sprite: an attachment names a sprite or draws inline shapes, not both"},
      {"{" + bones + ", " + slot + R"(, "skins": {"default": {"s": {"a": {"sprite": "Sprites/Nope"}}}}})",
       "/skins/default/s/a/sprite: Load(\"Sprites/Nope\"): not found"},
      {figure(R"({"duration": -1})"), "/animations/a/duration: negative"},
      {figure(R"({"duration": 0})"), "/animations/a/duration: expected at least 0.001 s"},
      {figure(R"({})"), "/animations/a/duration: missing"},
      {figure(R"({"duration": 1, "bones": {"q": {}}})"), "/animations/a/bones/q: no bone named \"q\""},
      {figure(R"({"duration": 1, "slots": {"q": {}}})"), "/animations/a/slots/q: no slot named \"q\""},
      {figure(R"({"duration": 1, "bones": {"r": {"rotate": [{"time": 0.5, "angle": 1}, {"time": 0.2}]}}})"),
       "/animations/a/bones/r/rotate/1/time: keys out of order: 0.2 s comes after 0.5 s"},
      {figure(R"({"duration": 1, "bones": {"r": {"scale": [{"time": 0}, {"time": 0}]}}})"),
       "/animations/a/bones/r/scale/1/time: keys out of order"},
      {figure(R"({"duration": 1, "bones": {"r": {"translate": [{"time": 1.5}]}}})"),
       "/animations/a/bones/r/translate/0/time: outside the animation"},
      {figure(R"({"duration": 1, "bones": {"r": {"rotate": [{"time": 0, "curve": "bouncy"}]}}})"),
       "/animations/a/bones/r/rotate/0/curve: unknown curve \"bouncy\""},
      {figure(R"({"duration": 1, "bones": {"r": {"rotate": []}}})"), "/animations/a/bones/r/rotate: expected an array"},
      {figure(R"({"duration": 1, "slots": {"s": {"attachment": [{"time": 0, "name": "b"}]}}})"),
       "/animations/a/slots/s/attachment/0/name: no skin gives slot \"s\" an attachment \"b\""},
      {figure(R"({"duration": 1, "slots": {"s": {"color": [{"time": 0, "color": "red"}]}}})"),
       "/animations/a/slots/s/color/0/color: expected an array"},
  };
  LogCapture log;  // the missing sprite is logged by the asset layer too
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_EQ(SkeletonData::FromJsonText(c.json, error), nullptr);
    EXPECT_THAT(error, HasSubstr(c.expected));
  }
  // The well-formed figure the cases break does load.
  std::string error;
  EXPECT_NE(SkeletonData::FromJsonText(figure(R"({"duration": 1})"), error), nullptr) << error;
}

TEST_F(SkeletonDataTest, PartsDrawnAlikeShareOneSpriteEachInItsOwnPlace) {
  const std::string circle = R"("size": [4, 4], "shapes": [{"type": "circle", "center": [2, 2], "radius": 2}])";
  // The same circle with 2.0 for 2: read alike, but not the same text, so not taken for it.
  const std::string floats = R"("size": [4, 4], "shapes": [{"type": "circle", "center": [2, 2], "radius": 2.0}])";
  const std::string text = R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "attachment": "a"}],
    "skins": {"default": {"s": {"a": {)" +
                           circle + R"(}, "b": {"x": 10, )" + circle + R"(},
                               "c": {)" +
                           floats + R"(}, "d": {"pivot": [0, 0], )" + circle + R"(}}},
              "01": {"s": {"a": {"rotation": 90, "scaleX": 2, )" +
                           circle + "}}}}}";
  std::string error;
  auto data = SkeletonData::FromJsonText(text, error);
  ASSERT_NE(data, nullptr) << error;
  const SlotData& slot = data->Slots()[0];
  // Turns a name into its index in the slot's list, then looks in the given skin for slot 0. It
  // asks that skin directly, so there is no fallback to the default skin.
  auto part = [&](const SkinData& skin, const char* name) {
    const auto it = std::find(slot.attachmentNames.begin(), slot.attachmentNames.end(), name);
    return skin.Find(0, static_cast<int>(it - slot.attachmentNames.begin()));
  };
  const SkinData& def = data->DefaultSkin();
  const Attachment* a = part(def, "a");
  const Attachment* b = part(def, "b");
  const Attachment* other = part(*data->FindSkin("01"), "a");
  ASSERT_TRUE(a && b && other);
  // Sprites are compared by address. Placement fields such as x, rotation and scaleX do not
  // prevent sharing, while a differing shape text or pivot does.
  EXPECT_EQ(b->sprite, a->sprite);
  EXPECT_EQ(other->sprite, a->sprite);
  EXPECT_NE(part(def, "c")->sprite, a->sprite);
  EXPECT_NE(part(def, "d")->sprite, a->sprite);  // another pivot: another sprite
  // Each keeps its own placement.
  EXPECT_FLOAT_EQ(b->toBone.tx - a->toBone.tx, 10);
  // Rotation by 90 degrees with scaleX 2 turns the part's x axis to point up at twice the length.
  // Its x component is 2 cos 90 = 0 and its y component 2 sin 90 = 2, times the scale that the
  // plain part has.
  EXPECT_NEAR(other->toBone.a, 0, 1e-6);
  EXPECT_FLOAT_EQ(other->toBone.b, 2 * a->toBone.a);
}

TEST_F(SkeletonDataTest, ABrokenFileFailsOnlyItsOwnLoadAndNamesTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / "skeleton_test_root";
  std::filesystem::create_directories(dir / "Figures");
  { std::ofstream(dir / "Figures" / "Bad.skeleton.json") << R"({"bones": [{"name": "a", "parent": "a"}]})"; }
  Assets::SetRoot(dir);
  LogCapture log;
  EXPECT_EQ(Assets::Load<SkeletonData>("Figures/Bad"), nullptr);
  EXPECT_EQ(log.Errors("Figures/Bad.skeleton.json: /bones/0/parent: the bones"), 1);
  std::filesystem::remove_all(dir);

  // A figure whose data did not load is refused at every step and draws nothing.
  auto* f = Object::Create("Figure")->AddComponent<SkeletonAnimation>();
  // No data was assigned, as would be the case after the failed load above. The build is refused
  // with a log line, and the frames after it must still run.
  f->Initialize(true);
  EXPECT_EQ(log.Errors("has no skeleton data"), 1);
  Frames(3);
}

// [SECTION] the demo figure

TEST_F(SkeletonDataTest, TheDemoFigureHasItsSkinsAndAnimationsAndDrawsInEach) {
  // Leaves the test data for the default asset root, where the demo figure is found.
  Assets::SetRoot(Assets::DefaultRoot());
  const SkeletonData* demo = Assets::Load<SkeletonData>("Figures/Demo");
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->SkinNames(), "default, 01, 02");
  for (const char* name : {"idle", "walk", "jump", "win"}) EXPECT_NE(demo->FindAnimation(name), nullptr) << name;

  auto* f = Object::Create("Demo")->AddComponent<SkeletonAnimation>();
  f->skeletonDataAsset = const_cast<SkeletonData*>(demo);
  f->Initialize(false);
  for (const char* skin : {"01", "02"}) {
    f->SetInitialSkin(skin);
    // The skin set above takes effect through this forced rebuild. The triangle count below is a
    // floor that a figure missing most of its parts would not reach.
    f->Initialize(true);
    for (const AnimationData& a : demo->Animations()) {
      SCOPED_TRACE(std::string(skin) + " " + a.name);
      f->AnimationState().SetAnimation(0, a.name, true);
      Frames(20);
      EXPECT_GT(RenderSystem::LastFrame().Stats().triangles, 100u);
    }
  }
}

}  // namespace
