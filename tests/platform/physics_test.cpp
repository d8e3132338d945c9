/*
 * Checks the 2D physics world from outside: rays, circle casts, point tests, body movement,
 * trigger contacts, template loading and the rejection of bad numbers. Each test builds named
 * objects through the fixture's helpers, then either asks Physics2D directly, which needs no
 * frame, or calls Frames() so that bodies move and contacts are found. Touches components append
 * what they hear to the shared Calls() list, so its contents and order are the evidence for
 * contact events. Tests that run several phases clear that list between them or count on from the
 * earlier total. Exact collider counts rely on a world that is empty when a test begins.
 */
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "platform/assets/assets.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_world.h"
#include "engine_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::Calls;
using testing_support::EngineTest;

namespace {

// Records each contact as "<self>:<other>".
class Touches : public Component {
 public:
  // The receiver's name comes first, so one contact heard on both sides leaves two different
  // entries, such as "Zone:Ball" and "Ball:Zone".
  void OnTriggerEnter2D(Collider2D& other) override {
    Calls().push_back(GetObject()->Name() + ":" + other.GetObject()->Name());
  }
};

// Static builders shared by the tests. What they make is live at once, so a query right after a
// call already sees it; contacts, movement and the end of a destroyed object wait for Frames().
class PhysicsTest : public EngineTest {
 protected:
  static Object* Make(const char* name, Vec2 at, int layer = 0) {
    Object* o = Object::Create(name);
    o->SetPosition(at);
    o->SetLayer(layer);
    return o;
  }
  // The shape is written to plain fields after the component is added. Queries and the next step
  // work from the values the fields hold by then, which is why tests may also change them later.
  static CircleCollider2D* Circle(const char* name, Vec2 at, float radius, bool trigger = false, int layer = 0) {
    auto* c = Make(name, at, layer)->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
  }
  static BoxCollider2D* Box(const char* name, Vec2 at, Vec2 size, int layer = 0) {
    auto* b = Make(name, at, layer)->AddComponent<BoxCollider2D>();
    b->size = size;
    return b;
  }
  // The defaults give a kinematic body at rest. It counts as moving for contacts, since it is not
  // static, yet stays where the test put it, so overlaps can be set up exactly.
  static Rigidbody2D* Body(Collider2D* c, RigidbodyType2D type = RigidbodyType2D::Kinematic, Vec2 velocity = {}) {
    auto* b = c->GetObject()->AddComponent<Rigidbody2D>();
    b->bodyType = type;
    b->velocity = velocity;
    return b;
  }
  // A miss becomes an empty string, which lets the tables compare hits and misses in one
  // expectation. The hit is tested first because a miss has no collider to follow.
  static std::string NameOf(const RaycastHit2D& hit) { return hit ? hit.collider->GetObject()->Name() : ""; }
  static std::string NameOf(const Collider2D* c) { return c ? c->GetObject()->Name() : ""; }
};

// [SECTION] rays

TEST_F(PhysicsTest, RaycastReportsTheFirstHitWithinDistanceAndMask) {
  // Centre 5 less half the width of 1 puts the near face at x = 4.5, the distance expected from
  // the origin.
  Box("Near", {5, 0}, {1, 1});
  // On layer 8, so the mask 1u << 8 selects this box and leaves out Near. Its face is at 10 - 1 =
  // 9.
  Box("Far", {10, 0}, {2, 2}, 8);
  Circle("Ring", {0, 5}, 1, false, 6);
  // The parent's 45 degree turn points a corner of its 2 by 2 child along the x axis. That corner
  // is half a diagonal, sqrt(2), from the centre, so a ray starting 5 away travels 5 - sqrt(2).
  Object* turn = Make("Turn", {0, -5});
  turn->SetLocalRotation(45);
  Object::Create("Diamond", turn)->AddComponent<BoxCollider2D>()->size = {2, 2};
  auto* big = Box("Big", {-10, 0}, {1, 1});
  // Scaling the unit box makes it cover x -12 to -8 and y -1 to 1. Hence 8 from the origin, and 2
  // when looking down from y = 3.
  big->GetObject()->SetLocalScale({4, 2, 1});

  const float inf = Physics2D::kInfinity;
  const uint32_t all = Physics2D::kAllLayers;
  // An empty expect means a miss. Some directions are deliberately not of unit length: {3, 0} must
  // still report 4.5, so distances are in world units and not multiples of the direction.
  struct Case {
    const char* what;
    Vec2 origin, direction;
    float distance;
    uint32_t mask;
    const char* expect;
    float expectDistance;
  } cases[] = {
      {"first of two boxes", {0, 0}, {3, 0}, inf, all, "Near", 4.5f},
      {"mask skips the near box", {0, 0}, {1, 0}, inf, 1u << 8, "Far", 9},
      {"distance short of the box", {0, 0}, {1, 0}, 4.4f, all, "", 0},
      {"distance just reaching the face", {0, 0}, {1, 0}, 4.5f, all, "Near", 4.5f},
      {"starts inside", {5.2f, 0.1f}, {1, 0}, inf, all, "Near", 0},
      {"starts inside a masked-out box, hits the next", {5, 0}, {1, 0}, inf, 1u << 8, "Far", 4},
      {"zero direction inside", {10.5f, 0.5f}, {0, 0}, inf, all, "Far", 0},
      {"zero direction in empty space", {7, 0}, {0, 0}, inf, all, "", 0},
      {"circle", {0, 0}, {0, 2}, inf, all, "Ring", 4},
      {"circle on a masked-out layer", {0, 0}, {0, 1}, inf, 1u << 8, "", 0},
      {"box rotated by its parent: corner first", {-5, -5}, {1, 0}, inf, all, "Diamond", 5 - std::sqrt(2.f)},
      {"scaled box", {0, 0}, {-1, 0}, inf, all, "Big", 8},
      {"scaled box seen from the side", {-9, 3}, {0, -1}, inf, all, "Big", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    EXPECT_EQ(NameOf(hit), c.expect);
    // The name check has already settled a miss, and there is no distance or point to compare.
    if (!hit) continue;
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-4f);
    // A ray that starts inside a shape hits at once, and its point is the origin itself, so exact
    // equality is right here.
    if (hit.distance == 0) {
      EXPECT_EQ(hit.point, c.origin);
    }
  }

  // A finite length makes the fraction meaningful: 4.5 of 18 is 0.25. The normal faces back
  // against the ray, hence -1 on x.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 18);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
  EXPECT_NEAR(hit.fraction, 0.25f, 1e-5f);
  RaycastHit2D ring = Physics2D::Raycast({0, 0}, {0, 1});
  EXPECT_NEAR(ring.normal.y, -1, 1e-5f);
  EXPECT_EQ(ring.fraction, 0);  // unbounded
}

TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirst) {
  // Far is created before Near, so creation order cannot produce the expected result; the hits
  // have to be sorted by distance.
  Box("Far", {10, 0}, {2, 2});
  Box("Near", {5, 0}, {1, 1});
  Circle("Off", {5, 5}, 1);
  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(NameOf(hits[0]), "Near");
  EXPECT_EQ(NameOf(hits[1]), "Far");
  EXPECT_NEAR(hits[1].distance, 9, 1e-5f);
}

TEST_F(PhysicsTest, AHitKeptAcrossFramesReadsAsNullOnceItsColliderIsDestroyed) {
  auto* box = Box("Door", {5, 0}, {1, 1});
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  Destroy(box->GetObject());
  // Destruction is deferred, so the frame must run before the kept hit can read as null.
  Frames();
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.collider, nullptr);
}

// [SECTION] circle casts

TEST_F(PhysicsTest, CircleCastHitsCirclesBoxFacesAndCorners) {
  // The cast circle has radius 0.5 and stops when outlines meet: 10 - 1 - 0.5 = 8.5 for the ball,
  // and the same for the crate's lower face at y = 9.
  Circle("Ball", {10, 0}, 1);
  Box("Crate", {0, 10}, {2, 2});
  // For the corner case the centre passes 0.3 beside the corner at (1, 9). Contact comes sqrt(0.25
  // - 0.09) = 0.4 below it, at 8.6. At x = 1.6 the circle's edge is at 1.1 and clears the crate,
  // which ends at x = 1.
  struct Case {
    const char* what;
    Vec2 origin, direction;
    const char* expect;
    float distance;
    Vec2 point;
  } cases[] = {
      {"circle", {0, 0}, {1, 0}, "Ball", 8.5f, {9, 0}},
      {"box face", {0, 0}, {0, 1}, "Crate", 8.5f, {0, 9}},
      {"box corner", {1.3f, 0}, {0, 1}, "Crate", 8.6f, {1, 9}},
      {"starting overlap", {8.7f, 0}, {-1, 0}, "Ball", 0, {9, 0}},
      {"starting inside", {9.7f, 0}, {-1, 0}, "Ball", 0, {9.7f, 0}},
      {"passes beside", {1.6f, 0}, {0, 1}, "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit2D hit = Physics2D::CircleCast(c.origin, 0.5f, c.direction, 20);
    EXPECT_EQ(NameOf(hit), c.expect);
    if (!hit) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f);
    // After travel the centroid is one radius from the contact point. A cast that begins in
    // overlap does not move, so the gap is whatever it was at the start: 0.3 from the ball's
    // outline at x = 8.7, and 0 when the centre is already inside.
    EXPECT_NEAR((hit.centroid - hit.point).Length(), hit.distance > 0 ? 0.5f : (c.origin - c.point).Length(), 1e-4f);
  }
  // One tenth short of the 8.5 needed to touch the ball.
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 8.4f));
}

TEST_F(PhysicsTest, ZeroDirectionCircleCastFindsFiguresWithinItsRadiusNearestFirst) {
  // A hunter looks for figures on the "Line" layer within 4 of itself.
  const int line = 9;
  Circle("Far", {5.0f, 0}, 0.5f, true, line);  // outline 4.5 away
  Circle("Wall", {0, 1}, 1, false, 6);         // another layer
  const uint32_t mask = 1u << line;
  // With no direction the distance of 1 adds no reach; otherwise 4 + 1 would get to Far's outline
  // at 4.5. Wall does overlap, but the mask drops it.
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 4, {0, 0}, 1, mask));
  Circle("Near", {0, -4.4f}, 0.5f, true, line);  // outline 3.9 away
  EXPECT_EQ(NameOf(Physics2D::CircleCast({0, 0}, 4, {0, 0}, 1, mask)), "Near");
  // Its outline is 3 - 0.5 = 2.5 away, closer than Near's 3.9, so it takes over as the first hit
  // although it was created last.
  Circle("Nearer", {-3.0f, 0}, 0.5f, true, line);
  EXPECT_EQ(NameOf(Physics2D::CircleCast({0, 0}, 4, {0, 0}, 1, mask)), "Nearer");
  // Near and Nearer count, Far stays out of reach. The overlap query must agree with the
  // motionless cast.
  EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 4, {0, 0}, 1, mask).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 4, mask).size(), 2u);
}

// [SECTION] point tests and filters

TEST_F(PhysicsTest, PointTestsFollowConcaveOutlinesUnderMirroredScale) {
  // A "U": two arms on a base, with a notch between x 1..2 above y 1.
  const std::vector<Vec2> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  auto* plain = Make("U", {0, 0})->AddComponent<PolygonCollider2D>();
  plain->points = u;
  // Mirroring about x = 10 sends a local x to 10 - x, so the figure covers x 7 to 10 with its
  // notch at 8 to 9. A negative scale also reverses the order in which the outline winds, which
  // must not turn inside into outside.
  auto* mirrored = Make("Mirrored", {10, 0})->AddComponent<PolygonCollider2D>();
  mirrored->points = u;
  mirrored->GetObject()->SetLocalScale({-1, 1, 1});  // a figure facing the other way

  struct Case {
    Vec2 local;
    bool inside;
  } cases[] = {{{0.5f, 2}, true}, {{1.5f, 2}, false},    {{1.5f, 0.5f}, true}, {{2.5f, 2.5f}, true},
               {{4, 1}, false},   {{1.5f, 3.5f}, false}, {{-0.1f, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.local.x << ", " << c.local.y << ")");
    EXPECT_EQ(plain->OverlapPoint(c.local), c.inside);
    EXPECT_EQ(mirrored->OverlapPoint({10 - c.local.x, c.local.y}), c.inside);
    // The world query sees the plain figure here, because the sample points stay well left of the
    // mirrored one.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(c.local)), c.inside ? "U" : "");
  }
  // Casts see a concave outline by its edges: down into the notch to its floor, and sideways into an arm.
  EXPECT_NEAR(Physics2D::Raycast({1.5f, 5}, {0, -1}).distance, 4, 1e-5f);
  // The left arm's outer side is at x = 0, one unit from the start. The next rays do the same for
  // the mirrored figure, whose right side is at x = 10.
  EXPECT_NEAR(Physics2D::Raycast({-1, 2}, {1, 0}).distance, 1, 1e-5f);
  EXPECT_NEAR(Physics2D::Raycast({12, 2}, {-1, 0}).distance, 2, 1e-5f);
  EXPECT_NEAR(Physics2D::Raycast({9.5f, 2}, {-1, 0}).distance, 0, 1e-5f);  // inside the mirrored arm
  // Starts in the mirrored notch, which is outside the shape, and meets the arm's inner side at x
  // = 9.
  EXPECT_NEAR(Physics2D::Raycast({8.5f, 2}, {1, 0}).distance, 0.5f, 1e-5f);
}

TEST_F(PhysicsTest, OverlapPointPrefersLowerZThenTheMostRecentlyEnabled) {
  auto* first = Box("First", {0, 0}, {2, 2});
  auto* second = Box("Second", {0, 0}, {2, 2});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Second");
  // Switching off and on makes First the most recently enabled, which reverses the tie between two
  // boxes at equal z.
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "First");
  // Lower z outranks enabling order, so Second wins again though First was enabled later.
  second->GetObject()->SetPosition({0, 0, -1});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Second");
  auto all = Physics2D::OverlapPointAll({0, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(NameOf(all[0]), "Second");
  EXPECT_EQ(NameOf(all[1]), "First");
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {0, 0})), "Second");  // the same rule among distance-0 hits
}

TEST_F(PhysicsTest, QueriesSkipDisabledInactiveAndUnsimulatedCollidersAndOptionallyTriggers) {
  auto* box = Box("Box", {0, 0}, {2, 2});
  auto* zone = Circle("Zone", {0, 0}, 1, true);
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
  // This is a global switch and not a query argument, so it has to be set back before the checks
  // below that expect to find the trigger.
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Box");
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {0, 0})), "Box");
  Physics2D::queriesHitTriggers = true;

  box->SetEnabled(false);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Zone");
  // The collider's own point test also answers no while it is disabled, not just the world query.
  EXPECT_FALSE(box->OverlapPoint({0, 0}));
  box->SetEnabled(true);
  zone->GetObject()->SetActive(false);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Box");
  auto* body = Body(box);
  // An unsimulated body takes its collider out of queries without the collider itself being
  // disabled. With Zone inactive, nothing is left at the point.
  body->simulated = false;
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  body->simulated = true;
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Box");
  // Box alone counts: Zone's object is still inactive.
  EXPECT_EQ(Physics2D::ColliderCount(), 1u);
}

// [SECTION] bodies

TEST_F(PhysicsTest, BodiesMoveByVelocityOrByMovePositionAtTheNextStep) {
  // A frame is 1/60 of a second, so 30 frames at speed 6 cover 3 units.
  auto* slider = Body(Circle("Slider", {0, 0}, 0.5f), RigidbodyType2D::Kinematic, {6, 0});
  auto* mover = Body(Circle("Mover", {0, 0}, 0.5f));
  // The z of 2 must survive the move, since MovePosition takes x and y alone.
  mover->GetObject()->SetPosition({0, 0, 2});
  auto* faller = Body(Circle("Faller", {0, 0}, 0.5f), RigidbodyType2D::Dynamic);
  // Given a velocity on purpose: a static body has to ignore it.
  auto* anchor = Body(Circle("Anchor", {0, 0}, 0.5f), RigidbodyType2D::Static, {6, 0});
  mover->MovePosition({3, 4});
  EXPECT_EQ(mover->Position(), Vec2(0, 0));  // not before the step
  Frames(30);
  EXPECT_NEAR(slider->Position().x, 3, 1e-4f);
  EXPECT_EQ(mover->GetObject()->Position(), Vec3(3, 4, 2));
  EXPECT_EQ(faller->Position(), Vec2(0, 0));  // gravityScale 0: a top-down world
  EXPECT_EQ(anchor->Position(), Vec2(0, 0));
  faller->gravityScale = 1;
  Frames(60);
  EXPECT_LT(faller->Position().y, -4);
}

// [SECTION] contacts

TEST_F(PhysicsTest, TriggerEnterReachesBothObjectsOncePerOverlapAndAgainAfterSeparating) {
  auto* zone = Circle("Zone", {0, 0}, 1, true);
  zone->GetObject()->AddComponent<Touches>();
  zone->GetObject()->AddComponent<Touches>()->SetEnabled(false);  // not live: hears nothing
  // The radii add up to 1.5, so the ball overlaps the zone while its x is between -1.5 and 1.5.
  // The checkpoints below keep well clear of those limits, so rounding cannot change the outcome.
  auto* ball = Circle("Ball", {-3, 0}, 0.5f);
  ball->GetObject()->AddComponent<Touches>();
  auto* body = Body(ball, RigidbodyType2D::Kinematic, {6, 0});  // 0.1 a frame

  Frames(10);  // x = -2: apart
  EXPECT_THAT(Calls(), IsEmpty());
  Frames(10);  // x = -1: inside
  EXPECT_THAT(Calls(), ElementsAre("Zone:Ball", "Ball:Zone"));
  // A pair is counted once, although both of its objects are told.
  EXPECT_EQ(Physics2D::OverlappingPairCount(), 1u);
  Frames(20);  // x = 1: still inside
  EXPECT_EQ(Calls().size(), 2u);
  Frames(20);  // x = 3: apart again
  EXPECT_EQ(Physics2D::OverlappingPairCount(), 0u);
  body->velocity = {-6, 0};
  // Back from x = 3 to x = 1. Separation ended the old contact, so this entry is reported afresh.
  Frames(20);
  EXPECT_THAT(Calls(), ElementsAre("Zone:Ball", "Ball:Zone", "Zone:Ball", "Ball:Zone"));
}

// The broad phase only narrows the search: whatever it is, the contacts must be exactly the pairs a check of
// every pair finds. Few colliders and many, circles and boxes, walls far longer than the rest, static and
// missing bodies, and a second step after everything jumps (only new overlaps may enter).
TEST_F(PhysicsTest, ContactsMatchACheckOfEveryPairForFewAndManyColliders) {
  using PairSet = std::set<std::pair<std::string, std::string>>;
  struct Case {
    int colliders;
    uint32_t seed;
    int reenable = 0;  // times every collider is switched off and on again first (each time a new serial)
  };
  // Past 4,096 serials the pair sort takes more than one pass a serial.
  for (const Case& tc : {Case{30, 1}, Case{80, 2}, Case{400, 3}, Case{1200, 4}, Case{1200, 5, 3}}) {
    SCOPED_TRACE("colliders " + std::to_string(tc.colliders));
    std::mt19937 rng(tc.seed);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // The field's area grows with the number of colliders, 2.56 square units for each, so the
    // crowding stays alike from 30 colliders to 1,200.
    const float side = std::sqrt(static_cast<float>(tc.colliders)) * 1.6f;
    std::vector<Collider2D*> all;
    for (int i = 0; i < tc.colliders; ++i) {
      const std::string name = "c" + std::to_string(i);
      // Braces evaluate their items from left to right, so x is drawn before y. With plain
      // function arguments the order of the two draws could differ between compilers and change
      // the layout for a seed.
      Object* o = Make(name.c_str(), {uniform(0, side), uniform(0, side)});
      Collider2D* c = nullptr;
      // About 3% become long walls, 37% rotated boxes and 60% circles.
      const float shape = uniform(0, 1);
      if (shape < 0.03f) {  // a wall across much of the field
        auto* b = o->AddComponent<BoxCollider2D>();
        b->size = uniform(0, 1) < 0.5f ? Vec2{side * 0.7f, 0.4f} : Vec2{0.4f, side * 0.7f};
        c = b;
      } else if (shape < 0.4f) {
        auto* b = o->AddComponent<BoxCollider2D>();
        b->size = {uniform(0.2f, 2.5f), uniform(0.2f, 2.5f)};
        o->SetLocalRotation(uniform(0, 90));
        c = b;
      } else {
        auto* circle = o->AddComponent<CircleCollider2D>();
        circle->radius = uniform(0.1f, 1.2f);
        c = circle;
      }
      c->isTrigger = uniform(0, 1) < 0.5f;
      // About 60% get a kinematic body, 10% a static one and 30% none, so all combinations of
      // moving and unmoving pairs turn up.
      const float body = uniform(0, 1);
      if (body < 0.6f)
        Body(c, RigidbodyType2D::Kinematic);
      else if (body < 0.7f)
        Body(c, RigidbodyType2D::Static);
      o->AddComponent<Touches>();
      all.push_back(c);
    }
    // The reference answer: it tries every pair, 719,400 of them for 1,200 colliders, at the
    // positions held when it is called. It needs no rule for parts of one body because each
    // collider sits on its own separate object.
    auto everyPair = [&all] {
      PairSet out;
      for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
          const Rigidbody2D* a = detail::PhysicsWorldAccess::FindBody(*all[i]);
          const Rigidbody2D* b = detail::PhysicsWorldAccess::FindBody(*all[j]);
          const bool moving =
              (a && a->bodyType != RigidbodyType2D::Static) || (b && b->bodyType != RigidbodyType2D::Static);
          // A contact needs a trigger on at least one side and a body that is not static on at
          // least one side, not necessarily the same side.
          if (!(all[i]->isTrigger || all[j]->isTrigger) || !moving) continue;
          // Uses the engine's own overlap test, so a mismatch points to how pairs are found or
          // reported and not to a difference in geometry or rounding.
          if (detail::Overlaps(detail::PhysicsWorldAccess::ShapeNow(*all[i]),
                               detail::PhysicsWorldAccess::ShapeNow(*all[j])))
            out.insert(std::minmax(all[i]->GetObject()->Name(), all[j]->GetObject()->Name()));
        }
      return out;
    };
    // Each contact reaches both objects once: every unordered pair is heard exactly twice.
    auto heard = [] {
      std::map<std::pair<std::string, std::string>, int> count;
      for (const std::string& call : Calls()) {
        const std::size_t colon = call.find(':');
        // Ordering the names makes "a:b" and "b:a" share a key. std::minmax returns references to
        // the two temporary strings, so the result must be turned into the key within this
        // statement and not kept in a variable.
        ++count[std::minmax(call.substr(0, colon), call.substr(colon + 1))];
      }
      PairSet out;
      for (const auto& [pair, n] : count) {
        EXPECT_EQ(n, 2) << pair.first << " and " << pair.second;
        out.insert(pair);
      }
      // Emptied so that the next call hears just the events of the step after this one.
      Calls().clear();
      return out;
    };

    // In the last case, 1,200 colliders switched three times add 3,600 serials to the first 1,200,
    // which takes the total past 4,096.
    for (int k = 0; k < tc.reenable; ++k)
      for (Collider2D* c : all) {
        c->SetEnabled(false);
        c->SetEnabled(true);
      }
    // Taken before the frame. The bodies have no velocity, so the step sees the same positions as
    // this check.
    const PairSet before = everyPair();
    Frames();
    EXPECT_EQ(heard(), before);
    EXPECT_EQ(Physics2D::OverlappingPairCount(), before.size());
    // Equal but nearly empty sets would pass without proving much, so 400 colliders, for example,
    // must yield more than 40 contacts.
    ASSERT_GT(before.size(), static_cast<std::size_t>(tc.colliders) / 10) << "a case too sparse to show anything";

    for (Collider2D* c : all) c->GetObject()->SetPosition({uniform(0, side), uniform(0, side)});
    const PairSet after = everyPair();
    PairSet entered;
    // Pairs that overlapped before and still do must stay silent, even though both objects jumped.
    // The call needs sorted ranges, which std::set provides.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(entered, entered.end()));
    Frames();
    EXPECT_EQ(heard(), entered);
    // The held pairs are all current overlaps, old and new, while the events above cover the new
    // ones.
    EXPECT_EQ(Physics2D::OverlappingPairCount(), after.size());

    // Clears the world for the next case; the frame is needed because destruction is deferred.
    for (Collider2D* c : all) Destroy(c->GetObject());
    Frames();
  }
}

TEST_F(PhysicsTest, NoContactWithoutAMovingBody) {
  Object* rig = Make("Rig", {0, 0});
  rig->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  // The children have no body of their own and are carried by the one on Rig, so they overlap as
  // triggers and still make no contact.
  for (const char* part : {"Arm", "Leg"}) {  // parts of one body never touch each other
    auto* c = Object::Create(part, rig)->AddComponent<CircleCollider2D>();
    c->isTrigger = true;
    c->GetObject()->AddComponent<Touches>();
  }
  Circle("Loose", {5, 0}, 1, true)->GetObject()->AddComponent<Touches>();
  Circle("Plain", {5, 0.5f}, 1)->GetObject()->AddComponent<Touches>();  // no body at all
  auto* pinned = Circle("Pinned", {5, -0.5f}, 1, true);
  pinned->GetObject()->AddComponent<Touches>();
  Body(pinned, RigidbodyType2D::Static);  // static bodies do not move: still no contact
  Frames(3);
  EXPECT_THAT(Calls(), IsEmpty());
  rig->SetPosition({5, 0});  // the moving body reaches all three
  Frames();
  // Arm and Leg each meet Loose, Plain and Pinned: 6 pairs, heard on both sides, make 12 calls.
  // The three others still make no contact among themselves.
  EXPECT_EQ(Calls().size(), 12u);
}

// Which body carries a collider is looked up again after a body comes or goes or an object changes parent.
TEST_F(PhysicsTest, AColliderFollowsBodiesAddedAndDestroyedAndNewParents) {
  Circle("Zone", {0, 0}, 1, true)->GetObject()->AddComponent<Touches>();
  // Cart, Thing and Zone all sit at the origin, so the shapes overlap throughout. What changes the
  // pair count below is solely which body carries Thing.
  Object* cart = Make("Cart", {0, 0});
  Object* thing = Object::Create("Thing", cart);
  thing->AddComponent<CircleCollider2D>();
  thing->AddComponent<Touches>();
  Frames();
  EXPECT_EQ(Physics2D::OverlappingPairCount(), 0u);  // no moving body yet
  Rigidbody2D* body = cart->AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Kinematic;
  Frames();
  EXPECT_EQ(Physics2D::OverlappingPairCount(), 1u);
  EXPECT_EQ(Calls().size(), 2u);
  thing->SetParent(nullptr);  // off the cart: nothing moves it now
  Frames();
  EXPECT_EQ(Physics2D::OverlappingPairCount(), 0u);
  thing->SetParent(cart);
  Frames();
  EXPECT_EQ(Physics2D::OverlappingPairCount(), 1u);
  EXPECT_EQ(Calls().size(), 4u);  // a new contact
  // Removes the component and leaves Cart and Thing in place, so the pair ends for want of a
  // moving body.
  Destroy(body);
  Frames(2);
  EXPECT_EQ(Physics2D::OverlappingPairCount(), 0u);
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersTakePartInNoContact) {
  auto* zone = Circle("Zone", {0, 0}, 1, true);
  zone->GetObject()->AddComponent<Touches>();
  // Ball has no Touches, so each new overlap adds exactly one entry and the list size counts
  // overlaps.
  auto* ball = Circle("Ball", {0, 0}, 0.5f);
  Body(ball);
  zone->SetEnabled(false);
  Frames(2);
  EXPECT_THAT(Calls(), IsEmpty());
  zone->SetEnabled(true);  // overlapping at once: a new overlap
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("Zone:Ball"));
  zone->SetEnabled(false);  // ends the overlap without an event ...
  Frames();
  zone->SetEnabled(true);  // ... so switching back on counts again
  Frames();
  EXPECT_EQ(Calls().size(), 2u);
  zone->SetEnabled(false);  // off and on again between two steps: still a new overlap
  zone->SetEnabled(true);
  Frames();
  EXPECT_EQ(Calls().size(), 3u);
  // Deactivating the object works on contacts as disabling the collider does: the pair ends, and
  // activation starts a new one.
  ball->GetObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(Physics2D::OverlappingPairCount(), 0u);
  ball->GetObject()->SetActive(true);
  Frames();
  EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(PhysicsTest, HooksThatDestroyOrDeactivateDuringTheContactStepAreSafe) {
  // Acts on the other object from inside the contact hook, in one of three ways. It writes the
  // fixed prefix "Killer" so that its entries differ from those of the Touches on the same object.
  class Killer : public Component {
   public:
    bool deactivate = false;
    bool toggle = false;
    void OnTriggerEnter2D(Collider2D& other) override {
      Calls().push_back("Killer:" + other.GetObject()->Name());
      // Tested before deactivate because the test leaves that flag on when it later sets this one.
      if (toggle) {
        other.SetEnabled(false);
        other.SetEnabled(true);
      } else if (deactivate) {
        other.GetObject()->SetActive(false);
      } else {
        Destroy(other.GetObject());
      }
    }
  };
  auto* trap = Circle("Trap", {0, 0}, 1, true);
  // Added before Touches, so it hears a contact first; whether "Trap:" follows then shows what the
  // rest of the step still delivers.
  auto* killer = trap->GetObject()->AddComponent<Killer>();
  trap->GetObject()->AddComponent<Touches>();
  auto* victim = Circle("Victim", {5, 0}, 0.5f);
  victim->GetObject()->AddComponent<Touches>();
  Body(victim);
  Circle("Witness", {5.5f, 0}, 0.5f, true)->GetObject()->AddComponent<Touches>();
  // A first step with Victim away from Trap shows that Victim and Witness do hear contacts before
  // any hook interferes.
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("Victim:Witness", "Witness:Victim"));
  Calls().clear();

  // Destroyed by the hook: the engine defers it, so the rest of this step still sees a whole object.
  victim->GetObject()->SetPosition({0, 0});
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("Killer:Victim", "Trap:Victim", "Victim:Trap"));
  // Trap and Witness remain.
  EXPECT_EQ(Physics2D::ColliderCount(), 2u);
  Calls().clear();

  // Deactivated by the hook: no further event for that collider in this step, on any component or pair.
  killer->deactivate = true;
  auto* second = Circle("Second", {0, 0}, 0.5f);
  second->GetObject()->AddComponent<Touches>();
  Body(second);
  // Overlaps Second as well, so it would make a second contact in this step. No entry from it
  // proves that the other pairs of a deactivated collider are dropped too.
  Circle("Bystander", {0.5f, 0}, 0.5f, true)->GetObject()->AddComponent<Touches>();
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("Killer:Second"));
  EXPECT_FALSE(second->IsInWorld());
  Frames(3);
  EXPECT_EQ(Calls().size(), 1u);
  Calls().clear();

  // Switched off and on again by the hook: back in the world, but as a new collider, so this contact's remaining
  // calls are dropped and the overlap counts as new at the next step.
  killer->toggle = true;
  // Touches both Trap and Bystander, so the single entry expected covers the remaining calls of
  // the first contact and the whole of the second.
  auto* third = Circle("Third", {0, 0}, 0.5f);
  third->GetObject()->AddComponent<Touches>();
  Body(third);
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("Killer:Third"));
  EXPECT_TRUE(third->IsInWorld());
  Calls().clear();
  Frames();
  // The hook toggles Third again on this step, so the same single entry comes back.
  EXPECT_THAT(Calls(), ElementsAre("Killer:Third"));
}

TEST_F(PhysicsTest, ContactsStillRunAfterANewProcess) {
  Circle("Zone", {0, 0}, 1, true)->GetObject()->AddComponent<Touches>();
  Body(Circle("Ball", {0, 0}, 0.5f));
  Frames();
  EXPECT_EQ(Calls().size(), 1u);
  // Nothing created before this call is used after it; Zone and Ball are built again. The list is
  // emptied by hand so that the old entry cannot be taken for a new one.
  ProcessState::Reset();
  EXPECT_EQ(Physics2D::ColliderCount(), 0u);
  Calls().clear();
  Circle("Zone", {0, 0}, 1, true)->GetObject()->AddComponent<Touches>();
  Body(Circle("Ball", {0, 0}, 0.5f));
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("Zone:Ball"));
}

// [SECTION] content and bad input

TEST_F(PhysicsTest, TemplatesCarryCollidersAndBodiesAndBadShapesFailTheLoadWithTheirPath) {
  Scene templates("Templates", -3);
  std::string error;
  Object* figure = ReadTemplateText(R"({"name": "Figure", "components": [
      {"type": "platform.CircleCollider2D", "radius": 0.75, "isTrigger": true, "offset": [0, 1]},
      {"type": "platform.PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
      {"type": "platform.Rigidbody2D", "bodyType": 1}]})",
                                    "figure", templates, error);
  ASSERT_NE(figure, nullptr) << error;
  EXPECT_EQ(Physics2D::ColliderCount(), 0u);  // templates never wake
  Object* copy = Instantiate(figure);
  auto* circle = copy->GetComponent<CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_TRUE(circle->isTrigger);
  EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Kinematic);
  // The circle, centred at (0, 1) with radius 0.75, reaches y = 1.75, while the triangle ends at y
  // = 1. A hit at 1.7 therefore shows that the offset was copied along with the radius.
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 1.7f})), "Figure");
  EXPECT_EQ(copy->GetComponent<PolygonCollider2D>()->points.size(), 3u);

  // The path is matched as part of the message. Its index is 0 because each component is wrapped
  // as the single entry of its template.
  struct Case {
    const char* component;
    const char* path;
  } bad[] = {
      {R"({"type": "platform.CircleCollider2D", "radius": -1})", "/components/0/radius"},
      {R"({"type": "platform.BoxCollider2D", "size": [1, -2]})", "/components/0/size"},
      {R"({"type": "platform.CircleCollider2D", "radius": 1e30})", "/components/0/radius: a circle's radius must be"},
      {R"({"type": "platform.BoxCollider2D", "size": [1e9, 1]})", "/components/0/size: a box's size must be"},
      {R"({"type": "platform.PolygonCollider2D", "points": [[0, 0], [1, 0]]})", "/components/0/points"},
      {R"({"type": "platform.Rigidbody2D", "bodyType": 7})", "/components/0/bodyType"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.component);
    // Keeps the message of one case from satisfying the checks of the next.
    error.clear();
    EXPECT_EQ(ReadTemplateText(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}", "bad.prefab",
                               templates, error),
              nullptr);
    EXPECT_THAT(error, HasSubstr("bad.prefab"));
    EXPECT_THAT(error, HasSubstr(c.path));
  }
}

TEST_F(PhysicsTest, BadNumbersAreLoggedAndAnswerNoHit) {
  Box("Box", {0, 0}, {2, 2});
  LogCapture log;
  EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}));
  // From here a valid ray to the right would hit Box, so the miss comes from the negative length
  // being refused. The circle cast below relies on the same setup.
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, -1));
  EXPECT_FALSE(Physics2D::CircleCast({-5, 0}, -1, {1, 0}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, INFINITY}), nullptr);
  EXPECT_EQ(log.Errors("Physics2D.Raycast: the origin"), 1);
  EXPECT_EQ(log.Errors("the distance must be >= 0"), 1);
  EXPECT_EQ(log.Errors("the radius"), 1);
  EXPECT_EQ(log.Errors("Physics2D.OverlapPoint"), 1);

  // A shape broken by code is left out and reported once, not every frame, until it is fixed.
  auto* zone = Circle("Zone", {0, 0}, 1, true);
  Body(Circle("Ball", {0, 0}, 0.5f));
  zone->GetObject()->AddComponent<Touches>();
  zone->radius = NAN;
  Frames(5);
  // Box is at this point too, but Ball was enabled last and wins the tie at equal z.
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Ball");
  EXPECT_EQ(log.Errors("CircleCollider2D on 'Zone': radius must be"), 1);
  EXPECT_THAT(Calls(), IsEmpty());
  // Writing the field is enough: the next step reads the mended radius, takes the collider back
  // and reports the overlap as new.
  zone->radius = 1;
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("Zone:Ball"));
}

}  // namespace
