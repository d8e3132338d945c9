// The level validator on small templates: a sound one passes, and each broken copy is refused with a fault
// that names what is wrong.
#include "tools/line-check/validate.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"
#include "tools/line-check/test_levels.h"

namespace {

using line_check_testing::Destination;
using line_check_testing::Figure;
using line_check_testing::Path;
using line_check_testing::Wall;

using nlohmann::json;

// Two figures, their doors side by side, a wall off to the side and a hint path each.
json SoundLevel() {
  // The cases below depend on these numbers. The wall spans x -0.2..0.2 and y -1..1, the two
  // straight paths run at x = -2 and x = 2, and each ends inside a door box that reaches 0.6 to
  // either side and 0.8 up and down from its centre.
  return {{"name", "Level3"},
          {"children",
           {Figure("Male", -2, -4),
            Figure("Female", 2, -4),
            Destination("ToiletMale", -2, 3),
            Destination("ToiletFemale", 2, 3),
            Wall(0, 0, 0.4, 2),
            {{"name", "Hint"},
             {"children", {Path(0, {{-2, -3.5}, {-2, 0}, {-2, 2.7}}), Path(1, {{2, -3.5}, {2, 0}, {2, 2.7}})}}}}}};
}

// Reads templates from JSON text instead of files, with the asset root set for the sprites they
// name. Asset and process state are global, so they are reset around each test to keep one from
// affecting the next.
class Validate : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ProcessState::Reset();
    platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
  }
  void TearDown() override {
    platform::Assets::Clear();
    platform::ProcessState::Reset();
  }
  // Text that cannot be read fails the test with the reader's message and yields an empty list, so
  // ReadLevel is not given a null root.
  std::vector<std::string> Faults(const json& level) {
    std::string error;
    platform::Object* root = platform::ReadTemplateText(level.dump(), "fixture", _scene, error);
    EXPECT_TRUE(root) << error;
    std::vector<std::string> faults;
    if (root) linecheck::ReadLevel(*root, faults);
    return faults;
  }
  // Shared by all templates a test reads. The levels do not mix, because ReadLevel looks only at
  // the tree under the root it is given.
  platform::Scene _scene{"fixture", -1};
};

TEST_F(Validate, SoundLevelPassesAndItsPlanIsRead) {
  std::string error;
  platform::Object* root = platform::ReadTemplateText(SoundLevel().dump(), "fixture", _scene, error);
  ASSERT_TRUE(root) << error;
  std::vector<std::string> faults;
  const linecheck::LevelPlan plan = linecheck::ReadLevel(*root, faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_EQ(plan.hints.size(), 2u);
  // The plan links by index, so following hints[1] to a figure and a door shows that both lookups
  // found the right entry.
  EXPECT_EQ(plan.figures[static_cast<std::size_t>(plan.hints[1].figure)].name, "Female");
  EXPECT_EQ(plan.destinations[static_cast<std::size_t>(plan.hints[1].destination)].name, "ToiletFemale");
  ASSERT_EQ(plan.walls.size(), 1u);
  EXPECT_FLOAT_EQ(plan.walls[0].half.y, 1.0f);  // the object's scale sizes the box
}

// Each case breaks one thing in a fresh sound level and expects a piece of the fault text. Other
// faults may come along, since one change can breach several rules.
TEST_F(Validate, BrokenLevelsNameTheirFault) {
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* fault;
  };
  // Returns a reference into the level, so that an assignment changes the level itself. A misspelt
  // name throws instead of letting the case run on an unbroken level.
  auto child = [](json& l, const std::string& name) -> json& {
    for (json& c : l["children"])
      if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
  };
  const std::vector<Case> cases = {
      {"no door for the female figure",
       [&](json& l) {
         // The new name still marks a destination, now a second one for male figures. The female
         // path goes too, as it would end at a door that refuses her.
         child(l, "ToiletFemale")["name"] = "ToiletMale2";
         child(l, "Hint")["children"].erase(1);
       },
       "Female has no destination that accepts a Female figure"},
      {"a hint through the wall",
       [&](json& l) {
         // The first segment is inside the wall around x = 0.15 to 0.2, where y is about -1 to
         // -0.93.
         child(l, "Hint")["children"][0] = Path(0, {{-2, -3.5}, {1, 0}, {2, 2.7}});
       },
       "hint Path0 runs through a wall"},
      {"a hint ending at the wrong door",
       [&](json& l) {
         // The detour by x = -3 carries the line over the wall: at x = -0.2 it is at about y =
         // 1.5, above the top at 1. The path is then wrong only in its door.
         child(l, "Hint")["children"][0] = Path(0, {{-2, -3.5}, {-3, 0}, {2, 2.7}});
       },
       "ends at ToiletFemale, which does not accept Male"},
      {"a hint that starts off the figure",
       [&](json& l) {
         // The press area is centred one unit above the feet, at (-2, -3). This start is 1.5 away,
         // while the sound one is 0.5 away.
         child(l, "Hint")["children"][0] = Path(0, {{-2, -1.5}, {-2, 2.7}});
       },
       "hint Path0 does not start on a figure"},
      {"a hint leaving the board",
       [&](json& l) {
         // The middle point lies beyond the board's half width of 3.6; the start and the end stay
         // valid.
         child(l, "Hint")["children"][0] = Path(0, {{-2, -3.5}, {-3.9, 0}, {-2, 2.7}});
       },
       "hint Path0 leaves the board"},
      {"one path missing", [&](json& l) { child(l, "Hint")["children"].erase(1); }, "Female has 0 hint paths"},
      {"a wall on the wrong layer", [&](json& l) { child(l, "Wall")["layer"] = "Default"; },
       "Wall is a wall but not on the layer \"Wall\""},
      {"a figure off its layer", [&](json& l) { child(l, "Male")["layer"] = "Default"; },
       "Male is a figure but not on the layer \"Line\""},
      {"an unknown tag", [&](json& l) { child(l, "Wall")["tag"] = "Enemy"; }, "has the tag \"Enemy\""},
      {"a trap without its tag",
       [&](json& l) {
         // Has a trigger collider, so the absent tag is the only hazard rule it breaks.
         l["children"].push_back({{"name", "Trap"},
                                  {"position", {3, 0}},
                                  {"components", {{{"type", "platform.CircleCollider2D"}, {"isTrigger", true}}}}});
       },
       "Trap is a hazard but not tagged \"Trap\""},
      {"figures pressed together",
       [&](json& l) {
         // Brings the feet 0.8 apart instead of 4.
         child(l, "Female")["position"] = {-1.2, -4};
       },
       "one press would start both lines"},
      {"no hint", [&](json& l) { child(l, "Hint")["name"] = "Tips"; }, "no hint object"},
  };
  for (const Case& c : cases) {
    // A new level for each case, so that one breakage does not carry over into the next.
    json level = SoundLevel();
    c.breakIt(level);
    const std::vector<std::string> faults = Faults(level);
    bool found = false;
    // Searches all faults, because the expected one need not be the first.
    for (const std::string& f : faults) found = found || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": expected \"" << c.fault << "\" among " << faults.size() << " faults"
                       << (faults.empty() ? "" : ", first: " + faults.front());
  }
}

TEST(ValidateNames, NumbersRunFromZeroWithoutGaps) {
  std::vector<std::string> faults;
  linecheck::CheckNumbering({"Level0", "Level1", "Level2"}, faults);
  EXPECT_TRUE(faults.empty());
  // The vector is still empty after the sound set, so the four faults all come from this call.
  // "Level07" fails for its leading zero and "Levels" for having no digits.
  linecheck::CheckNumbering({"Level0", "Level1", "Level3", "Level3", "Level07", "Levels"}, faults);
  // Stops the test on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_EQ(faults[0], "Level07: the name is not \"Level\" followed by a number");
  EXPECT_EQ(faults[1], "Levels: the name is not \"Level\" followed by a number");
  EXPECT_EQ(faults[2], "Level2 is missing (the numbers must run from 0 without gaps)");
  EXPECT_EQ(faults[3], "Level3 appears 2 times");
  // CheckNumbering appends, so the old faults must go before the list is compared as a whole.
  faults.clear();
  linecheck::CheckNumbering({"Level1"}, faults);
  EXPECT_EQ(faults, std::vector<std::string>{"Level0 is missing (the numbers must run from 0 without gaps)"});
}

TEST(ValidateGeometry, SegmentsAgainstBoxes) {
  // Spans x -0.5..0.5 and y -1..1.
  const linecheck::Box wall{{0, 0}, {0.5, 1}};
  EXPECT_FLOAT_EQ(linecheck::SegmentBoxDistance({-2, 0}, {2, 0}, wall), 0);      // straight through
  EXPECT_FLOAT_EQ(linecheck::SegmentBoxDistance({-2, 2}, {2, 2}, wall), 1);      // passes above
  EXPECT_FLOAT_EQ(linecheck::SegmentBoxDistance({-2, -3}, {-2, 3}, wall), 1.5);  // runs beside
  // The segment lies on x + y = 3 and the corner (0.5, 1) on x + y = 1.5, which gives 1.5 /
  // sqrt(2), about 1.06. The nearer end, (1, 2), is about 1.12 from the box, so testing the ends
  // alone would give too much.
  EXPECT_NEAR(linecheck::SegmentBoxDistance({1, 2}, {2, 1}, wall), 1.5f / std::sqrt(2.0f),
              1e-5);                                                        // a corner is nearest
  // With no length on either axis, both take the parallel branch and nothing is divided by zero.
  EXPECT_FLOAT_EQ(linecheck::SegmentBoxDistance({0, 0}, {0, 0}, wall), 0);  // a point inside
}

}  // namespace
