/*
 * Turns a loaded level template into a LevelPlan and, on the way, collects text for each breach of
 * the content contract. ReadLevel does the main work in a fixed order: figures from the whole
 * tree, then destinations, walls and hazards from the root's direct children, then the hint paths,
 * which refer to figures and destinations by their index in the plan. A fault seldom stops the
 * reading, so one pass can report many. The geometry helpers measure in level coordinates and
 * decide whether a path stays on the board and off the walls. CheckNumbering works apart from
 * this, on the names of a whole set of levels.
 */
#include "tools/line-check/validate.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "line/rules.h"

namespace linecheck {
namespace {

using platform::Object;
using platform::Vec2;

bool Has(const std::string& s, std::string_view part) {
  return s.find(part) != std::string::npos;
}
// Searching backwards from position 0 leaves only the start of the string as a possible match, so
// the rest is not scanned.
bool Starts(const std::string& s, std::string_view part) {
  return s.rfind(part, 0) == 0;
}

// Looks for the word anywhere in the name, so "ToiletMale2" is still a destination. Case matters:
// "ToiletFemale" does not contain "ToiletMale". A plain "Door" gives nullopt and is later treated
// as a hazard.
std::optional<std::string> DestinationKind(const std::string& name) {
  for (const char* kind : {"Male", "Female", "Both"})
    if (Has(name, std::string("Toilet") + kind) || Has(name, std::string("Door") + kind)) return kind;
  return std::nullopt;
}

std::string Fmt(Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.x, p.y);
  return buf;
}

// The world box of a box collider (its object's scale applied; templates do not rotate boxes).
Box WorldBox(const Object& o, const platform::BoxCollider2D& c) {
  const platform::Affine2D m = o.WorldMatrix();
  // Two opposite corners are enough for a box that is not rotated. A 1 x 1 collider at the origin
  // under scale (0.4, 2) gives corners (-0.2, -1) and (0.2, 1), so half is (0.2, 1). The abs below
  // keeps half positive when a negative scale swaps the corners.
  const Vec2 a = m.Apply(platform::Vec3{c.offset.x - c.size.x / 2, c.offset.y - c.size.y / 2, 0}).XY();
  const Vec2 b = m.Apply(platform::Vec3{c.offset.x + c.size.x / 2, c.offset.y + c.size.y / 2, 0}).XY();
  return {{(a.x + b.x) / 2, (a.y + b.y) / 2}, {std::abs(b.x - a.x) / 2, std::abs(b.y - a.y) / 2}};
}

bool InsideBoard(Vec2 p) {
  return std::abs(p.x) <= kBoardHalfWidth && std::abs(p.y) <= kBoardHalfHeight;
}

// Distance from a point to a box, 0 inside it or on its edge. For a box at the origin with half
// (0.5, 1), the point (-2, -3) has dx 1.5 and dy 2, so the distance is 2.5.
float PointBox(Vec2 p, const Box& b) {
  const float dx = std::max(std::abs(p.x - b.centre.x) - b.half.x, 0.0f);
  const float dy = std::max(std::abs(p.y - b.centre.y) - b.half.y, 0.0f);
  return std::hypot(dx, dy);
}

float PointSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const float l2 = d.x * d.x + d.y * d.y;
  // t is the projection of p onto the segment, clamped so that a point beyond an end is measured
  // to that end. A segment of zero length would divide by zero, so it counts as the point a.
  const float t = l2 == 0 ? 0 : std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2, 0.0f, 1.0f);
  return (p - (a + d * t)).Length();
}

// Visits a parent before its children, the root included. The order found here becomes the figure
// order of the plan, which HintPath::figure indexes.
void CollectPlayers(const Object& o, std::vector<const Object*>& out) {
  if (o.CompareTag("Player")) out.push_back(&o);
  for (int i = 0; i < o.ChildCount(); ++i) CollectPlayers(*o.GetChild(i), out);
}

void CheckTags(const Object& o, const std::string& level, std::vector<std::string>& faults) {
  if (!o.CompareTag("Untagged") && !o.CompareTag("Player") && !o.CompareTag("Trap") && !o.Tag().empty())
    faults.push_back(level + ": " + o.Path() + " has the tag \"" + o.Tag() + "\" (levels use only Player and Trap)");
  for (int i = 0; i < o.ChildCount(); ++i) CheckTags(*o.GetChild(i), level, faults);
}

}  // namespace

// Points on the edge count as inside, so a hint may end exactly on a door's border.
bool Box::Contains(Vec2 p) const {
  return std::abs(p.x - centre.x) <= half.x && std::abs(p.y - centre.y) <= half.y;
}

// Hands over the whole object name, not the kind that DestinationKind finds in it.
bool Destination::Accepts(const std::string& gender) const {
  return Zel_Rules::Accepts(name, gender);
}

std::optional<int> LevelNumber(const std::string& name) {
  // Size 5 is "Level" with no digits. The limit of 12 leaves at most seven digits, so the stoi
  // below cannot overflow an int.
  if (!Starts(name, "Level") || name.size() == 5 || name.size() > 12) return std::nullopt;
  const std::string digits = name.substr(5);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  // Gives each number one spelling: "Level0" is 0, but "Level07" is refused and so cannot pass as
  // a second Level7.
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  return std::stoi(digits);
}

// Faults for bad names come first, in the order given, then gaps and repeats by rising number.
// Names 0, 1, 3, 3 report that 2 is missing and that 3 appears twice.
void CheckNumbering(const std::vector<std::string>& names, std::vector<std::string>& faults) {
  std::map<int, int> count;
  for (const std::string& n : names) {
    if (const auto k = LevelNumber(n))
      ++count[*k];
    else
      faults.push_back(n + ": the name is not \"Level\" followed by a number");
  }
  // The loop below reads the highest key, which an empty map does not have.
  if (count.empty()) {
    faults.emplace_back("no level templates named \"Level\" + a number");
    return;
  }
  for (int k = 0; k <= count.rbegin()->first; ++k) {
    if (!count.contains(k))
      faults.push_back("Level" + std::to_string(k) + " is missing (the numbers must run from 0 without gaps)");
    else if (count[k] > 1)
      faults.push_back("Level" + std::to_string(k) + " appears " + std::to_string(count[k]) + " times");
  }
}

float SegmentBoxDistance(Vec2 a, Vec2 b, const Box& box) {
  // Slab test: any overlap of the segment with the box is a distance of 0.
  float t0 = 0, t1 = 1;
  // t0 and t1 bound the part of the segment that lies inside the slabs tested so far. From (-2, 0)
  // to (2, 0) against a box at the origin with half (0.5, 1), x narrows 0..1 to 0.375..0.625, and
  // y leaves it alone because the segment lies within that slab throughout.
  bool overlaps = true;
  for (int k = 0; k < 2 && overlaps; ++k) {
    const float ak = k ? a.y : a.x, dk = (k ? b.y : b.x) - ak;
    const float lo = (k ? box.centre.y : box.centre.x) - (k ? box.half.y : box.half.x);
    const float hi = (k ? box.centre.y : box.centre.x) + (k ? box.half.y : box.half.x);
    // A segment parallel to this slab stays inside or outside it for its whole length, and
    // dividing by dk would blow up.
    if (std::abs(dk) < 1e-9f) {
      overlaps = ak >= lo && ak <= hi;
    } else {
      float u = (lo - ak) / dk, v = (hi - ak) / dk;
      // A segment running towards lower coordinates meets hi before lo, so the entry and exit
      // swap.
      if (u > v) std::swap(u, v);
      t0 = std::max(t0, u);
      t1 = std::min(t1, v);
      overlaps = t0 <= t1;
    }
  }
  if (overlaps) return 0;
  // When the two do not touch, the shortest distance involves an end of the segment or a corner of
  // the box. Testing both ends against the box and all four corners against the segment therefore
  // covers each case.
  float d = std::min(PointBox(a, box), PointBox(b, box));
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      d = std::min(d, PointSegment(box.centre + Vec2{sx * box.half.x, sy * box.half.y}, a, b));
  return d;
}

// Reads plan.walls, so the walls must be collected first. A level without walls is clear
// everywhere.
bool ClearOfWalls(const LevelPlan& plan, Vec2 a, Vec2 b) {
  // A little room: the pointer's samples cut a path's corners, and a line that grazes a wall is refused.
  constexpr float kClearance = 0.1f;
  return std::all_of(plan.walls.begin(), plan.walls.end(),
                     [&](const Box& w) { return SegmentBoxDistance(a, b, w) >= kClearance; });
}

LevelPlan ReadLevel(const Object& root, std::vector<std::string>& faults) {
  LevelPlan plan;
  plan.name = root.Name();
  // A name that does not parse leaves -1 without a fault here; CheckNumbering is what reports such
  // names.
  plan.number = LevelNumber(plan.name).value_or(-1);
  const std::string& L = plan.name;
  auto fault = [&](const std::string& what) { faults.push_back(L + ": " + what); };
  const int wallLayer = platform::Layers::NameToLayer("Wall"), destLayer = platform::Layers::NameToLayer("Destination");
  const int lineLayer = platform::Layers::NameToLayer("Line"),
            obstacleLayer = platform::Layers::NameToLayer("Obstacle");
  if (wallLayer < 0 || destLayer < 0 || lineLayer < 0 || obstacleLayer < 0)
    fault("the layer table lacks one of \"Wall\", \"Destination\", \"Line\", \"Obstacle\"");
  CheckTags(root, L, faults);

  // Figures: every object tagged "Player", as the level scan finds them.
  std::vector<const Object*> players;
  CollectPlayers(root, players);
  if (players.empty()) fault("no figure (an object tagged \"Player\")");
  for (const Object* o : players) {
    const std::string& n = o->Name();
    // A name holding both words counts as Female, because that test comes first. "Female" alone
    // does not match "Male", since the search respects case.
    Figure f{n, Has(n, "Female") ? "Female" : Has(n, "Male") ? "Male" : "", o->Position().XY()};
    if (f.gender.empty()) fault(o->Path() + " is tagged \"Player\" but its name has neither \"Male\" nor \"Female\"");
    if (o->Layer() != lineLayer) fault(o->Path() + " is a figure but not on the layer \"Line\"");
    const auto* c = o->GetComponent<platform::CircleCollider2D>();
    if (!c || !c->isTrigger) fault(o->Path() + " needs a trigger CircleCollider2D");
    const auto* body = o->GetComponent<platform::Rigidbody2D>();
    if (!body || body->bodyType != platform::RigidbodyType2D::Kinematic)
      fault(o->Path() + " needs a kinematic Rigidbody2D");
    if (!o->GetComponentInChildren<platform::LineRenderer>(true))
      fault(o->Path() + " has no LineRenderer for its line");
    if (!InsideBoard(f.feet)) fault(o->Path() + " stands off the board at " + Fmt(f.feet));
    // Faulty figures are kept too, so that the hint checks can still match paths to them.
    plan.figures.push_back(f);
  }
  // Two circles of equal radius share a point when their centres are at most two radii apart. The
  // feet can stand in for the centres because both press areas are shifted by the same amount.
  for (std::size_t i = 0; i < plan.figures.size(); ++i)
    for (std::size_t j = i + 1; j < plan.figures.size(); ++j)
      if ((plan.figures[i].feet - plan.figures[j].feet).Length() <= 2 * Zel_Rules::kPressRadius)
        fault(plan.figures[i].name + " and " + plan.figures[j].name +
              " stand so close that one press would start both lines");

  // Direct children: destinations, walls, hazards, the hint.
  const Object* hint = nullptr;
  // Only direct children are read here: a wall or door nested deeper does not enter the plan,
  // whereas figures are found at any depth.
  for (int i = 0; i < root.ChildCount(); ++i) {
    const Object& c = *root.GetChild(i);
    const std::string& n = c.Name();
    if (Has(n, "Hint")) {
      if (hint) fault("more than one hint object (" + hint->Name() + ", " + n + ")");
      hint = &c;
    }
    if (const auto kind = DestinationKind(n)) {
      const auto* box = c.GetComponent<platform::BoxCollider2D>();
      if (c.Layer() != destLayer) fault(n + " is a destination but not on the layer \"Destination\"");
      if (!box || !box->isTrigger) {
        fault(n + " needs a trigger BoxCollider2D");
      } else {
        // Only destinations with a usable box get an index, so a hint that ends at a door without
        // one is also reported as ending over no destination.
        plan.destinations.push_back({n, WorldBox(c, *box)});
        if (!InsideBoard(plan.destinations.back().box.centre)) fault(n + " lies off the board");
      }
      if (c.ChildCount() == 0 || !c.GetChild(0)->GetComponent<platform::SpriteRenderer>())
        fault(n + " needs its placeholder sprite as its first child");
      // Keeps names such as "DoorMale" from reaching the hazard test below, which takes anything
      // else starting with "Door" for a trap.
      continue;
    }
    if (Starts(n, "Wall")) {
      const auto* box = c.GetComponent<platform::BoxCollider2D>();
      if (c.Layer() != wallLayer) fault(n + " is a wall but not on the layer \"Wall\"");
      if (!box || box->isTrigger)
        fault(n + " needs a BoxCollider2D that is not a trigger");
      else
        plan.walls.push_back(WorldBox(c, *box));
    } else if (c.Layer() == wallLayer) {
      // Such an object is not added to plan.walls, so hint paths are not tested against it.
      fault(n + " is on the layer \"Wall\" but is not named Wall...");
    }
    if (c.Layer() == destLayer) fault(n + " is on the layer \"Destination\" but its name is no destination's");
    const bool hazard =
        Starts(n, "Trap") || Has(n, "Monster") || Starts(n, "Car") || Starts(n, "Bee") || Starts(n, "Door");
    if (hazard && !c.CompareTag("Trap")) fault(n + " is a hazard but not tagged \"Trap\"");
    if (hazard && !c.GetComponent<platform::Collider2D>()) fault(n + " is a hazard without a collider");
    if (Starts(n, "Car") || Starts(n, "Bee")) plan.timed = true;
  }

  // At least one destination for every figure.
  for (const Figure& f : plan.figures)
    if (std::none_of(plan.destinations.begin(), plan.destinations.end(),
                     [&](const Destination& d) { return d.Accepts(f.gender); }))
      fault(f.name + " has no destination that accepts a " + f.gender + " figure");

  // The hint: Path0, Path1, ... one per figure, each the pointer, the press and the points to visit.
  if (!hint) {
    fault("no hint object (a child named \"Hint\")");
    return plan;
  }
  // pathsOf counts the paths that start on each figure; taken marks the destinations an earlier
  // path has validly claimed.
  std::vector<int> pathsOf(plan.figures.size(), 0);
  std::vector<bool> taken(plan.destinations.size(), false);
  for (int i = 0; i < hint->ChildCount(); ++i) {
    const Object& path = *hint->GetChild(i);
    const std::string where = "hint " + path.Name();
    if (path.Name() != "Path" + std::to_string(i)) fault(where + " should be named Path" + std::to_string(i));
    if (path.ChildCount() < 3) {
      fault(where + " needs a pointer, a start point and at least one point to visit");
      // A skipped path adds nothing to plan.hints or pathsOf, so its figure is normally reported
      // as lacking a path as well, and later hints sit at a lower index than their path number.
      continue;
    }
    if (!path.GetChild(0)->GetComponent<platform::SpriteRenderer>())
      fault(where + ": its first child (the pointer) has no sprite");
    HintPath h;
    // Child 0 is the pointer sprite; the points start at child 1, with the press.
    for (int k = 1; k < path.ChildCount(); ++k) h.points.push_back(path.GetChild(k)->Position().XY());
    for (std::size_t k = 0; k < h.points.size(); ++k) {
      if (!InsideBoard(h.points[k])) fault(where + " leaves the board at " + Fmt(h.points[k]));
      if (k > 0 && !ClearOfWalls(plan, h.points[k - 1], h.points[k]))
        fault(where + " runs through a wall between " + Fmt(h.points[k - 1]) + " and " + Fmt(h.points[k]));
    }
    for (std::size_t f = 0; f < plan.figures.size(); ++f)
      if (Zel_Rules::InPressArea({plan.figures[f].feet.x, plan.figures[f].feet.y, 0},
                                 {h.points.front().x, h.points.front().y, 0})) {
        if (h.figure >= 0) fault(where + " starts where two figures would take the press");
        h.figure = static_cast<int>(f);
      }
    if (h.figure < 0) {
      fault(where + " does not start on a figure (within 1.0 of its feet + (0, 1)): " + Fmt(h.points.front()));
    } else {
      ++pathsOf[h.figure];
      for (std::size_t d = 0; d < plan.destinations.size(); ++d)
        if (plan.destinations[d].box.Contains(h.points.back())) h.destination = static_cast<int>(d);
      const Figure& f = plan.figures[h.figure];
      if (h.destination < 0) {
        fault(where + " does not end over a destination: " + Fmt(h.points.back()));
      } else if (!plan.destinations[h.destination].Accepts(f.gender) || taken[h.destination]) {
        fault(where + " ends at " + plan.destinations[h.destination].name + ", which " +
              (taken[h.destination] ? "an earlier path already took" : "does not accept " + f.name));
      } else {
        // Only a valid arrival claims the door. If Path0 wrongly ends at the female door, Path1
        // can still bring the female figure there without a second fault.
        taken[h.destination] = true;
      }
    }
    // Stored even after a fault, so figure or destination may still be -1 and must be checked
    // before use as an index.
    plan.hints.push_back(h);
  }
  for (std::size_t f = 0; f < plan.figures.size(); ++f)
    if (pathsOf[f] != 1)
      fault(plan.figures[f].name + " has " + std::to_string(pathsOf[f]) + " hint paths (one is needed)");
  return plan;
}

}  // namespace linecheck
