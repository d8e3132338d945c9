// Frame animations on a sprite (platform.Animator), the pointer's world position, and contacts of a body that a
// tween moves.
#include "platform/render/animator.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "engine_fixture.h"

namespace {

using namespace platform;
using testing_support::EngineTest;

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Sprites and prefabs come from the render folder of the test data.
    Assets::SetRoot(PUZZLE_TEST_DATA "/render");
  }
  // The sprite's path identifies the picture on show; the object must have a SpriteRenderer.
  static std::string Shown(const Object* o) { return o->GetComponent<SpriteRenderer>()->sprite.Path(); }
};

TEST_F(AnimatorTest, ATemplateCarriesItDisabledAndEnablingPlaysTheFramesOnce) {
  Object* trap = Instantiate(Assets::LoadTemplate("Prefabs/Trap"));
  ASSERT_NE(trap, nullptr);
  auto* animator = trap->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(animator->Enabled());
  EXPECT_EQ(animator->frames.size(), 3u);
  Frames(10);
  EXPECT_EQ(Shown(trap), "Sprites/Square");  // disabled: the armed picture stays
  animator->SetEnabled(true);
  // Enabling puts the first picture up at once, before any frame is stepped.
  EXPECT_EQ(Shown(trap), "Sprites/RedCircle");
  std::vector<int> seen;
  for (int i = 0; i < 30; ++i) {
    Frames();
    // Notes an index only when it changes, so the list gives the order of the frames and not how
    // long each lasted.
    if (seen.empty() || seen.back() != animator->CurrentFrame()) seen.push_back(animator->CurrentFrame());
  }
  // At 60 frames a second the 30 steps last 0.5 s, which is longer than the 0.3 s the three
  // pictures need.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));  // 0.1 s each, then it holds the last frame
  EXPECT_TRUE(animator->IsFinished());
  // The first and last frames can't be told apart by picture, as both show RedCircle; the index
  // list above does that.
  EXPECT_EQ(Shown(trap), "Sprites/RedCircle");
}

TEST_F(AnimatorTest, ALoopStartsOverAndReEnablingStartsFromTheFirstFrame) {
  Object* o = Object::Create("Flag");
  o->AddComponent<SpriteRenderer>();
  auto* animator = o->AddComponent<Animator>();
  std::string error;
  animator->frames.resize(2);
  ASSERT_TRUE(animator->frames[0].Resolve("Sprites/RedCircle", error));
  ASSERT_TRUE(animator->frames[1].Resolve("Sprites/Square", error));
  animator->frameSeconds = 0.05f;
  animator->loop = true;
  // The component was added before it had frames, so switching it off and on starts it afresh with
  // the values set above.
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  std::vector<int> seen;
  for (int i = 0; i < 15; ++i) {
    Frames();
    if (seen.empty() || seen.back() != animator->CurrentFrame()) seen.push_back(animator->CurrentFrame());
  }
  // 15 steps are 0.25 s, or about five spans of 0.05 s, giving 0, 1, 0, 1, 0. Asking for four
  // leaves room for a change that falls on the edge of a step.
  EXPECT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[2], 0);
  EXPECT_FALSE(animator->IsFinished());
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_EQ(animator->CurrentFrame(), 0);
}

TEST_F(AnimatorTest, NoSpriteRendererIsLoggedOnceAndNothingBreaks) {
  Object* o = Object::Create("Bare");
  LogCapture log;
  auto* animator = o->AddComponent<Animator>();
  std::string error;
  animator->frames.resize(1);
  ASSERT_TRUE(animator->frames[0].Resolve("Sprites/Square", error));
  animator->frameSeconds = 0;  // a frame a frame, never a division by zero
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  Frames(5);
  // One warning in total, although the component is enabled again and then runs for five frames.
  EXPECT_EQ(log.Warnings("Bare: the Animator has no SpriteRenderer"), 1);
  EXPECT_EQ(animator->CurrentFrame(), 0);
}

TEST_F(AnimatorTest, ThePointersWorldPositionGoesThroughTheMainCamera) {
  Object* cam = Object::Create("Camera");
  cam->AddComponent<Camera>();
  cam->SetPosition({1, 2, -10});
  Input::QueueEvent({PointerEventKind::Down, {460, 567}, PointerSource::Mouse, 0});  // 1 unit right, 1 up
  Frames();
  const Vec3 w = Input::PointerWorldPosition();
  // The camera's position plus the pointer's offset: 1 + 1 = 2 across and 2 + 1 = 3 up.
  EXPECT_NEAR(w.x, 2, 1e-4f);
  EXPECT_NEAR(w.y, 3, 1e-4f);
  // The result lies in the plane z = 0, not at the camera's depth of -10.
  EXPECT_EQ(w.z, 0);
  // Ends the press, so no pointer is left held down when the test is over.
  Input::QueueEvent({PointerEventKind::Up, {460, 567}, PointerSource::Mouse, 0});
  Frames();
}

// Records the trigger contacts of its object.
class ContactLog : public Component {
 public:
  // One entry for each enter call, so a contact reported twice would show up as a repeated name.
  std::vector<std::string> names;
  void OnTriggerEnter2D(Collider2D& other) override { names.push_back(other.GetObject()->Name()); }
};

TEST_F(AnimatorTest, ATweenMovedKinematicBodyGetsItsContacts) {
  Object* figure = Object::Create("Figure");
  figure->SetPosition({-3, 0, 0});
  auto* c = figure->AddComponent<CircleCollider2D>();
  c->isTrigger = true;
  c->radius = 0.3f;
  figure->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  auto* log = figure->AddComponent<ContactLog>();
  Object* trap = Object::Create("Trap");
  trap->SetPosition({0, 0, 0});
  auto* box = trap->AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  // Half the width, 0.1, plus the figure's radius, 0.3, makes them overlap from x = -0.4 to 0.4,
  // about eight frames of the tween.
  box->size = {0.2f, 2};
  auto* trapLog = trap->AddComponent<ContactLog>();
  // 0.1 units a frame: the figure overlaps the thin trap for several physics steps on its way through.
  Tweens::Move(figure, {3, 0, 0}, 1).SetEase(Ease::Linear);
  // The tween takes 60 frames; the other ten let it finish with the figure well past the trap.
  Frames(70);
  EXPECT_EQ(log->names, std::vector<std::string>{"Trap"});
  // The trap has no body of its own, yet it is told of the contact too, and just once.
  EXPECT_EQ(trapLog->names, std::vector<std::string>{"Figure"});
}

}  // namespace
