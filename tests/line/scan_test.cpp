// The level scan, the hint, the take-down and the hazards that templates place: switch doors, cars, bees, ropes.
#include "line/destination.h"
#include "line/hazards.h"
#include "line/monster.h"
#include "line/player_rig.h"
#include "line/rope.h"
#include "line_fixture.h"

namespace {

using line_testing::LevelSpec;
using platform::Vec3;

// These tests build small levels from a LevelSpec, let the level scan its children by name, and
// read what the scan collected: lines for figures, and houses, caves and circus for destinations.
// The art it hangs on them comes from pools and goes back there at take-down.
class ScanTest : public line_testing::LineTest {
 protected:
  // Takes a path with slashes, such as "DoorBoth/Placeholder", so a test can reach below a
  // destination.
  static platform::Object* Child(Zel_Level* level, const std::string& name) { return level->GetObject()->Find(name); }
};

TEST_F(ScanTest, FiguresAndDestinationsGetPooledArtByNameParts) {
  // Has to be set before Build, because the scan picks the skin of the art while it runs.
  Zel_Mgr::Instance()->Info.SkinIndex = 1;
  Zel_Level* level =
      Build({.figures = {{"Male", {-2, -3, 0}}, {"BigFemale", {2, -3, 0}}},
             .destinations = {{"DoorBoth", {0, 3, 0}}, {"ToiletFemale", {2, 3, 0}}, {"aToiletMaleb", {-2, 3, 0}}}});
  ASSERT_EQ(level->lines.size(), 2u);
  // Name parts are matched with their case: "BigFemale" contains "Female" but not "Male", since
  // the letters in the middle are a small "male".
  EXPECT_EQ(Player(level, 1)->Gender, "Female");
  ASSERT_EQ(level->males.size(), 1u);
  ASSERT_EQ(level->female.size(), 1u);
  EXPECT_FLOAT_EQ(level->males[0]->GetObject()->LocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(level->female[0]->GetObject()->LocalScale().x, 0.5f);
  EXPECT_EQ(level->female[0]->SkinIndex(), 1);
  // The pooled art hangs below the figure it belongs to, so it moves along with it.
  EXPECT_EQ(level->female[0]->GetObject()->Parent()->Name(), "BigFemale");
  // The male figure wears skin "02" for skin index 1 and stands.
  EXPECT_EQ(Player(level, 0)->Anim()->initialSkinName, "02");
  EXPECT_EQ(Anim(Player(level, 0)), "stand");
  EXPECT_EQ(Player(level, 0)->Line()->sortingOrder, 200);
  EXPECT_EQ(Player(level, 0)->Line()->startColor, Zel_Mgr::Instance()->MaleLineStartColor);
  EXPECT_EQ(Player(level, 1)->Line()->endColor, Zel_Mgr::Instance()->FemaleLineEndColor);
  // Three destinations, three kinds of art: "DoorBoth" gets the circus, "ToiletFemale" the cave
  // and "aToiletMaleb" the house. The last one shows that the part may stand anywhere in the name.
  ASSERT_EQ(level->circus.size(), 1u);
  ASSERT_EQ(level->caves.size(), 1u);
  ASSERT_EQ(level->houses.size(), 1u);  // "ToiletFemale" does not count as "ToiletMale"
  EXPECT_EQ(level->circus[0]->GetObject()->Parent()->Name(), "DoorBoth");
  // The template's placeholder is switched off once the real art is in place, or both would be
  // drawn.
  EXPECT_FALSE(Child(level, "DoorBoth/Placeholder")->ActiveSelf());
  EXPECT_EQ(level->caves[0]->Cave->sprite.Path(), "Sprites/Cave1");
  EXPECT_EQ(level->houses[0]->House->sprite.Path(), "Sprites/House1");
}

TEST_F(ScanTest, AFigureWithoutAGenderAndALevelWithoutFiguresAreReported) {
  // Started before Build so that it catches what the scan reports.
  platform::LogCapture log;
  Zel_Level* level = Build({.figures = {{"Runner", {0, 0, 0}}}});
  // The nameless figure is reported but still gets its line, with an empty Gender.
  ASSERT_EQ(level->lines.size(), 1u);
  EXPECT_EQ(Player(level, 0)->Gender, "");
  EXPECT_EQ(log.Errors("Runner: a figure's name must contain \"Male\" or \"Female\""), 1);
  // Takes the first level down before the empty one is built, so the second report comes from a
  // level that has no figures of its own.
  level->DesSelf();
  Build({});
  EXPECT_EQ(log.Errors("the level has no figures"), 1);
}

TEST_F(ScanTest, ALevelsDumpShowsItsFiguresAndCounts) {
  Zel_Level* level = Build({.figures = {{"Male", {-2, -3, 0}}}, .destinations = {{"ToiletMale", {-2, 3, 0}}}});
  const platform::OrderedJson dump = platform::WriteObjectTree(*level->GetObject());
  // The dump is compact, with no blanks after the colons, and the searched texts depend on that.
  const std::string text = dump.dump();
  EXPECT_NE(text.find("\"type\":\"Zel_Level\""), std::string::npos);
  EXPECT_NE(text.find("\"lineIndex\":0"), std::string::npos);
  // The flag is already true on a level in which nothing has been drawn yet, so by itself it
  // doesn't mean that the level has been won.
  EXPECT_NE(text.find("\"isWin\":true"), std::string::npos);
  EXPECT_NE(text.find("\"Gender\":\"Male\""), std::string::npos);
}

TEST_F(ScanTest, ASkinPastThePerSkinArtIsShownAsTheLastOneWithAWarning) {
  // Index 5 runs past two lists of different length: the pooled art has two entries and falls back
  // to index 1, the figure has three skins and falls back to "03".
  Zel_Mgr::Instance()->Info.SkinIndex = 5;  // the test art has two skins
  platform::LogCapture log;
  // The female figure comes first here, so the male one is player 1, not 0 as in the tests above.
  Zel_Level* level = Build(
      {.figures = {{"Female", {2, -3, 0}}, {"Male", {-2, -3, 0}}}, .destinations = {{"ToiletFemale", {2, 3, 0}}}});
  EXPECT_EQ(level->female[0]->SkinIndex(), 1);
  // The test figure has skins "01" .. "03": the male figure wears the last of them.
  EXPECT_EQ(Player(level, 1)->Anim()->initialSkinName, "03");
  // Skin names start at "01", so index 5 looks for "06".
  EXPECT_EQ(log.Warnings("no skin \"06\" for skin 5; skin \"03\" is shown instead"), 1);
  EXPECT_NE(level->female[0]->GetRig(), nullptr);
  EXPECT_EQ(level->caves[0]->Cave->sprite.Path(), "Sprites/Cave1");
  EXPECT_EQ(log.Warnings("Zel_Female.Rigs has 2 entries, none for skin 5"), 1);
  EXPECT_EQ(log.Warnings("Zel_Cave.CaveSpr"), 1);
  // The fight art is created after the scan, so it makes its own fallback and its own warning. Of
  // its two rigs, the last one is shown and the other stays off.
  level->CreateFight({});
  EXPECT_EQ(log.Warnings("Zel_FightAnim.Rigs"), 1);
  EXPECT_TRUE(level->FightAnim()->Rigs[1]->GetObject()->ActiveSelf());
  EXPECT_FALSE(level->FightAnim()->Rigs[0]->GetObject()->ActiveSelf());
}

TEST_F(ScanTest, TheHintIsHiddenUntilShownAndAMissingOneIsReported) {
  // Put together by hand because this level needs a hint. All children exist before Zel_Level is
  // added, so the scan finds them.
  platform::Object* root = platform::Object::Create("Level7");
  // The extra letters are deliberate: the hint is found by the part "Hint" in its name, not by an
  // exact match.
  platform::Object* hint = platform::Object::Create("TheHints", root);
  platform::Object* path = platform::Object::Create("Path0", hint);
  platform::Object* pointer = platform::Object::Create("Pointer", path);
  platform::Object::Create("Start", path)->SetPosition({0, 0, 0});
  platform::Object::Create("P1", path)->SetPosition({1, 0, 0});
  platform::Object::Create("P2", path)->SetPosition({1, 2, 0});
  platform::LogCapture quiet;  // a hint alone: the scan reports the missing figures
  Zel_Level* level = root->AddComponent<Zel_Level>();
  Frames(2);
  EXPECT_EQ(quiet.Errors("no figures"), 1);
  EXPECT_EQ(level->Hint.Get(), hint);
  EXPECT_FALSE(hint->ActiveSelf());
  EXPECT_TRUE(level->ShowHint());
  EXPECT_TRUE(hint->ActiveSelf());
  // Showing the hint puts the pointer on Start at once, before a frame has passed.
  EXPECT_EQ(pointer->Position(), (Vec3{0, 0, 0}));
  Wait(0.2f);  // 5 units a second: (1, 0) after 0.2 s
  EXPECT_NEAR(pointer->Position().x, 1, 0.05f);
  // The path is 1 + 2 = 3 units long, which takes 0.6 s at 5 units a second, so the two waits
  // together end at P2.
  Wait(0.4f);
  EXPECT_NEAR(pointer->Position().y, 2, 0.05f);
  // On the second stretch x stays at 1, so a least x below 0.1 means that the pointer has gone
  // back to Start.
  float least = 1;  // and again from the start
  for (int i = 0; i < 20; ++i) {
    Frames();
    least = std::min(least, pointer->Position().x);
  }
  EXPECT_LT(least, 0.1f);

  platform::LogCapture log;
  Zel_Level* bare = Build({.figures = {{"Male", {0, 0, 0}}}});
  // A level without a hint returns false and logs it, and the manager does the same when no level
  // runs. The paid hint needs that answer to know when to give the coins back.
  EXPECT_FALSE(bare->ShowHint());
  EXPECT_EQ(log.Warnings("no child named \"Hint\""), 1);
  Zel_Mgr::Instance()->ResumeHome();
  EXPECT_FALSE(Zel_Mgr::Instance()->ShowHint());  // no level at all: nothing shown, and said so
  EXPECT_EQ(log.Warnings("no level is being played"), 1);
}

TEST_F(ScanTest, TakeDownReturnsEveryArtToItsPoolForTheNextLevelInTheSameFrame) {
  // One spec for both levels, so the second asks the pools for exactly the kinds of art that the
  // first gave back.
  const LevelSpec spec{.figures = {{"Male", {-2, -3, 0}}, {"Female", {2, -3, 0}}},
                       .destinations = {{"ToiletMale", {-2, 3, 0}}, {"ToiletFemale", {2, 3, 0}}},
                       .monsters = {{"Monster", {0, 0, 0}}}};
  Zel_Level* first = Build(spec);
  // Creates the fight art too, so that its pool has something to get back.
  first->CreateFight({1, 1, 0});
  // Kept to compare addresses later: the second level must get these same objects, not new ones.
  const Zel_Male* male = first->males[0].Get();
  const Zel_Monster* monster = first->monsters[0].Get();
  platform::Object* root = first->GetObject();
  // The handle reads null once the object is destroyed, which a raw pointer couldn't tell.
  const platform::Ref<platform::Object> handle(root);
  first->DesSelf();
  // The level is switched off at once but destroyed later, so nothing of it may take part in the
  // frames between.
  EXPECT_FALSE(root->ActiveSelf());
  for (const char* pool : {"Zel_Male", "Zel_Female", "Zel_House", "Zel_Cave", "Zel_Monster", "Zel_FightAnim"})
    EXPECT_EQ(YX::PoolMgr::IdleCount(pool), 1) << pool;
  // The art must be detached from the old level. Left below it, it would be destroyed along with
  // it 2 s later, while the next level is using it.
  EXPECT_EQ(male->GetObject()->Parent(), nullptr);
  Zel_Level* second = Build(spec);  // the first is still there, inactive: its figures are not scanned
  EXPECT_EQ(second->lines.size(), 2u);
  EXPECT_EQ(second->males[0].Get(), male);
  EXPECT_EQ(second->monsters[0].Get(), monster);
  // A reused monster must come back at rest, whatever it did in the level before.
  EXPECT_FALSE(second->monsters[0]->IsMoving());
  Wait(2.1f);
  EXPECT_EQ(handle.Get(), nullptr);  // destroyed 2 s after the take-down
  // The old level is gone by now, and the art it once held lives on in the second one.
  EXPECT_NE(male->GetObject(), nullptr);
}

// [SECTION] hazards

class HazardTest : public line_testing::LineTest {
 protected:
  // A figure that walks from `from` to `to` in `seconds` (a tween, as a walk does).
  platform::Object* Walker(Vec3 from, Vec3 to, float seconds) {
    // Stands in for a level's figure, with the tag, layer and trigger circle that the hazards
    // meet, but without a level or a drawn line.
    platform::Object* o = platform::Object::Create("Male");
    o->SetTag("Player");
    o->SetLayer(9);
    o->SetPosition(from);
    auto* c = o->AddComponent<platform::CircleCollider2D>();
    c->isTrigger = true;
    c->radius = 0.3f;
    // Two colliders without a body don't report contact, and a switch has none of its own, so the
    // walker brings it. Kinematic keeps gravity from pulling it off its tween.
    o->AddComponent<platform::Rigidbody2D>()->bodyType = platform::RigidbodyType2D::Kinematic;
    // Linear, so the position follows from the time: from -2 to 2 in one second, it is at 0 after
    // half a second.
    platform::Tweens::Move(o, to, seconds).SetEase(platform::Ease::Linear);
    return o;
  }
};

TEST_F(HazardTest, ASwitchOpensItsDoorOnceWhenAFigureWalksOverIt) {
  platform::Object* door = platform::Object::Create("Door");
  door->SetTag("Trap");
  door->SetPosition({0, 3, 0});
  auto* doorBox = door->AddComponent<platform::BoxCollider2D>();
  doorBox->isTrigger = true;
  platform::Object* sw = platform::Object::Create("Switch");
  sw->SetPosition({0, 0, 0});
  auto* swBox = sw->AddComponent<platform::BoxCollider2D>();
  swBox->isTrigger = true;
  sw->AddComponent<platform::SpriteRenderer>();
  auto* s = sw->AddComponent<Zel_SwitchDoor>();
  s->Move = {2, 0, 0};
  s->Door = door;
  std::string error;
  // A sprite path that can't be resolved ends the test here with its reason, before the sprite
  // check below can mislead.
  ASSERT_TRUE(s->GraphicSpr.Resolve("Sprites/Pressed", error)) << error;
  Frames();
  // The walker reaches the switch's centre at 0.5 s, so the check after 0.6 s comes just behind
  // the contact.
  Walker({-2, 0, 0}, {2, 0, 0}, 1);
  Wait(0.6f);
  EXPECT_TRUE(s->IsOpen());
  EXPECT_FALSE(swBox->Enabled());
  // The door's own collider goes off along with the switch's. The door is tagged as a trap, so
  // left on it would still count as one.
  EXPECT_FALSE(doorBox->Enabled());
  EXPECT_EQ(sw->GetComponent<platform::SpriteRenderer>()->sprite.Path(), "Sprites/Pressed");
  Wait(0.2f);
  // Move is an offset from where the door stands: (0, 3) plus (2, 0) gives (2, 3). A second
  // opening would carry it on to (4, 3).
  EXPECT_EQ(door->Position(), (Vec3{2, 3, 0}));
  Walker({2, 0, 0}, {-2, 0, 0}, 0.5f);  // a second figure over the switch moves nothing
  Wait(1);
  EXPECT_EQ(door->Position(), (Vec3{2, 3, 0}));
}

TEST_F(HazardTest, ACarCrossesEveryTimePlusThreeSecondsFromTheSameStart) {
  platform::Object* obj = platform::Object::Create("Car");
  obj->SetPosition({-3, 1, 0});
  auto* car = obj->AddComponent<Zel_Car>();
  car->Move = {6, 0, 0};
  // Each round is a wait of 3 s followed by a crossing of 2 s, so the starts lie 5 s apart, at 3,
  // 8 and 13 s.
  car->time = 2;
  Frames();
  // At 4.0 s the car is halfway, at x = 0. At 7.9 s it still rests at the far end, and at 9.0 s it
  // is halfway again, so it has jumped back to -3. At 13.5 s a quarter of the third crossing is
  // done: -3 + 1.5 = -1.5.
  struct Sample {
    float at;  // seconds since the car started
    float x;
  } samples[] = {{2.9f, -3}, {4.0f, 0}, {5.05f, 3}, {7.9f, 3}, {9.0f, 0}, {10.05f, 3}, {13.5f, -1.5f}};
  float now = 0;
  for (const Sample& s : samples) {
    // The table holds times from the start, so each wait covers just the difference from the
    // sample before.
    Wait(s.at - now);
    now = s.at;
    EXPECT_NEAR(obj->Position().x, s.x, 0.1f) << s.at;
    EXPECT_FLOAT_EQ(obj->Position().y, 1);
  }
  // Without IsLoop it crosses once.
  platform::Object* once = platform::Object::Create("Car2");
  auto* c2 = once->AddComponent<Zel_Car>();
  c2->Move = {1, 0, 0};
  c2->time = 1;
  c2->IsLoop = false;
  // The single crossing also waits 3 s first and then takes 1 s, so it is over just before 4.1 s.
  Wait(4.1f);
  EXPECT_NEAR(once->Position().x, 1, 1e-4f);
  Wait(5);
  EXPECT_NEAR(once->Position().x, 1, 1e-4f);
}

TEST_F(HazardTest, ABeeSwingsBackAndForthEndlessly) {
  platform::Object* obj = platform::Object::Create("Bee");
  obj->SetPosition({1, 1, 0});
  // Move is an offset here as well: from y = 1 up to y = 3 in 5 s and back down in another 5.
  obj->AddComponent<Zel_Bee>()->Move = {0, 2, 0};
  Frames();
  Wait(5);
  EXPECT_NEAR(obj->Position().y, 3, 0.05f);
  Wait(5);
  EXPECT_NEAR(obj->Position().y, 1, 0.05f);
  Wait(2.5f);
  EXPECT_GT(obj->Position().y, 1.5f);
  // Brings the total to 25 s, which is five swings, and an odd number ends at the far side.
  Wait(12.5f);
  EXPECT_NEAR(obj->Position().y, 3, 0.05f);
}

TEST_F(HazardTest, ATrapOrADoorOrABeeKillsAWalkingFigureThatRunsIntoIt) {
  // Hazards carry no body; the walking figure's kinematic body brings the contact.
  Zel_Level* level = Build({.figures = {{"Male", {-2, -3, 0}}}, .destinations = {{"ToiletMale", {-2, 3, 0}}}});
  // The bee is tagged as a trap and flies from x = -4 to 0 at y = 0, straight across the figure's
  // upward path at x = -2.
  platform::Object* bee = platform::Object::Create("Bee", level->GetObject());
  bee->SetTag("Trap");
  bee->SetPosition({-4, 0, 0});
  bee->AddComponent<platform::CircleCollider2D>()->isTrigger = true;
  bee->AddComponent<Zel_Bee>()->Move = {4, 0, 0};
  Draw({-2, -2, 0}, Steps({-2, -2, 0}, {-2, 3, 0}, 0.5f));
  Wait(2.5f);
  EXPECT_EQ(Count("Dead"), 1);
  EXPECT_TRUE(level->IsLose());
  // The figure was stopped on its way, so its walk must not count as finished, or the level could
  // take it for an arrival.
  EXPECT_FALSE(Player(level, 0)->GetIsMoveFinish());
}

TEST_F(HazardTest, ARopeWrapsAroundAPegAndUnwrapsWhenTheWayBackIsClear) {
  platform::Object* peg = platform::Object::Create("Peg");
  peg->SetLayer(10);
  peg->SetPosition({2, 0, 0});
  peg->AddComponent<platform::CircleCollider2D>()->radius = 0.5f;
  platform::Object* obj = platform::Object::Create("Rope");
  obj->AddComponent<platform::LineRenderer>();
  auto* rope = obj->AddComponent<Zel_Rope>();
  Frames();
  // The straight line from the rope's start at the origin to (3, 2) passes the peg's centre at
  // about 1.1 units, well clear of its radius of 0.5, so the rope has just its two ends.
  Down({3, 2, 0});
  Frames(30);
  ASSERT_EQ(rope->Points().size(), 2u);
  EXPECT_NEAR(rope->Points()[1].x, 3, 0.01f);
  // Moves the pointer down to (4, 0) in small steps. The straight line from the origin would now
  // run through the peg's centre, so the rope has to bend over the top.
  for (const Vec3& p : Steps({3, 2, 0}, {4, 0, 0}, 0.02f)) MoveTo(p);
  Frames(30);
  // Wrapped: the points between the ends lie just off the peg, on the rope's side of it.
  const auto wrapped = rope->Points();
  ASSERT_GE(wrapped.size(), 3u);
  // Leaves out both ends, which lie on the start and the pointer. The points between keep 0.05 off
  // the peg's radius of 0.5, hence 0.55.
  for (size_t i = 1; i + 1 < wrapped.size(); ++i) {
    EXPECT_NEAR(Vec3::Distance(wrapped[i], {2, 0, 0}), 0.55f, 0.02f) << i;
    EXPECT_GT(wrapped[i].y, 0) << i;
  }
  EXPECT_NEAR(wrapped.back().x, 4, 0.01f);
  // The drawn line must show the very points that the rope calculates with.
  EXPECT_EQ(obj->GetComponent<platform::LineRenderer>()->positions, rope->Points());
  // The same way back. Once the straight line is clear of the peg again, the wrap points must go
  // and leave the two ends.
  for (const Vec3& p : Steps({4, 0, 0}, {3, 2, 0}, 0.02f)) MoveTo(p);
  Frames(30);
  EXPECT_EQ(rope->Points().size(), 2u);
  Up();
  const auto held = rope->Points();
  Frames(5);
  EXPECT_EQ(rope->Points(), held);  // nothing follows a released pointer
}

// A pointer resting on a peg keeps the rope's end inside it: the same wrap point is found every frame. It is
// kept once, and the end is free again as soon as the pointer leaves the peg.
TEST_F(HazardTest, APointerRestingOnAPegDoesNotPileUpWrapPoints) {
  platform::Object* peg = platform::Object::Create("Peg");
  peg->SetLayer(10);
  peg->SetPosition({2, 0, 0});
  peg->AddComponent<platform::CircleCollider2D>()->radius = 0.5f;
  platform::Object* obj = platform::Object::Create("Rope");
  obj->AddComponent<platform::LineRenderer>();
  auto* rope = obj->AddComponent<Zel_Rope>();
  Frames();
  // Starts at (0, 2), where the rope runs straight up and nowhere near the peg, so every wrap
  // point comes from the move below.
  Down({0, 2, 0});
  Frames(30);
  MoveTo({2, 0, 0});  // onto the peg's centre, and rest there
  // Long enough that a wrap point added per frame would go far past the limit of six checked
  // below.
  Frames(120);
  const auto held = rope->Points();
  ASSERT_GE(held.size(), 3u);
  EXPECT_LE(held.size(), 6u);
  for (size_t i = 1; i + 1 < held.size(); ++i) EXPECT_NEAR(Vec3::Distance(held[i], {2, 0, 0}), 0.55f, 0.02f) << i;
  Frames(60);
  EXPECT_EQ(rope->Points().size(), held.size());  // resting longer adds nothing
  MoveTo({0, 2, 0});                              // back off the peg: the end follows the pointer within a few frames
  Frames(10);
  ASSERT_EQ(rope->Points().size(), 2u);
  EXPECT_NEAR(rope->Points()[1].x, 0, 0.01f);
  EXPECT_NEAR(rope->Points()[1].y, 2, 0.01f);
  Up();
}

TEST_F(HazardTest, ARopeCircleKeepsItsBodyBetweenTwoObjects) {
  platform::Object* a = platform::Object::Create("A");
  platform::Object* b = platform::Object::Create("B");
  a->SetPosition({-1, 0, 0});
  b->SetPosition({3, 2, 0});
  platform::Object* obj = platform::Object::Create("Circle");
  // Kinematic, so gravity doesn't pull the body away from the place the component gives it.
  obj->AddComponent<platform::Rigidbody2D>()->bodyType = platform::RigidbodyType2D::Kinematic;
  auto* c = obj->AddComponent<Zel_Rope_Circle>();
  c->circle1 = a;
  c->circle2 = b;
  Frames(3);
  // The midpoint of (-1, 0) and (3, 2) is (1, 1). With the second object moved to (5, 0) it
  // becomes (2, 0), so the place is worked out anew while the scene runs, not once at the start.
  EXPECT_EQ(obj->Position(), (Vec3{1, 1, 0}));
  b->SetPosition({5, 0, 0});
  Frames(2);
  EXPECT_EQ(obj->Position(), (Vec3{2, 0, 0}));
  auto* r1 = platform::Object::Create("R1")->AddComponent<Zel_Rope1>();
  Down({1, 2, 0});
  EXPECT_NEAR(r1->PointerValue().y, 2, 1e-4f);
  Up();
}

}  // namespace
