// Playing plans in the game on small levels of our own: a content folder that holds the shipped assets but its
// own "level" folder, so the game's manager builds these levels. A plan that should win wins once; plans that
// should lose are named by what ended them.
#include "tools/line-check/play.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "tools/line-check/plans.h"
#include "tools/line-check/test_levels.h"
#include "tools/line-check/validate.h"

namespace {

using line_check_testing::Destination;
using line_check_testing::Figure;
using line_check_testing::Path;

namespace fs = std::filesystem;
using nlohmann::json;

// Level0: two figures whose straight lines cross halfway, and a trap off to the side.
// Level1: one figure and its door.
std::vector<json> Levels() {
  json crossing = {
      {"name", "Level0"},
      {"children",
       {Figure("Male", -2, -4),
        Figure("Female", 2, -4),
        Destination("ToiletFemale", -2, 3),
        Destination("ToiletMale", 2, 3),
        {{"name", "Trap"},
         {"tag", "Trap"},
         {"position", {-3, 0}},
         {"components", {{{"type", "platform.CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.4}}}}},
        {{"name", "Hint"}, {"children", {Path(0, {{-2, -3.5}, {2, 2.7}}), Path(1, {{2, -3.5}, {-2, 2.7}})}}}}}};
  json single = {{"name", "Level1"},
                 {"children",
                  {Figure("Male", 0, -4),
                   Destination("ToiletMale", 0, 3),
                   Destination("ToiletFemale", 2.4f, 3),
                   {{"name", "Hint"}, {"children", {Path(0, {{0, -3.5}, {0, 2.7}})}}}}}};
  return {crossing, single};
}

class PlayLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    _root = fs::temp_directory_path() / ("line_check_play_" + std::to_string(::getpid()));
    fs::remove_all(_root);
    fs::create_directories(_root / "level");
    for (const fs::directory_entry& e : fs::directory_iterator(PUZZLE_ASSET_DIR))
      if (e.path().filename() != "level") fs::copy(e.path(), _root / e.path().filename(), fs::copy_options::recursive);
    for (const json& l : Levels())
      std::ofstream(_root / "level" / (l["name"].get<std::string>() + ".prefab.json")) << l.dump(1);
    platform::ProcessState::Reset();
    platform::Assets::SetRoot(_root);
  }
  void TearDown() override {
    platform::Assets::Clear();
    platform::ProcessState::Reset();
    fs::remove_all(_root);
  }
  linecheck::LevelPlan Read(const std::string& name) {
    platform::Object* tpl = platform::Assets::Load<platform::Object>("level/" + name);
    EXPECT_TRUE(tpl);
    std::vector<std::string> faults;
    linecheck::LevelPlan plan = tpl ? linecheck::ReadLevel(*tpl, faults) : linecheck::LevelPlan{};
    EXPECT_TRUE(faults.empty()) << faults.front();
    return plan;
  }
  fs::path _root;
};

TEST_F(PlayLevels, OutcomesOfPlansAreSeenInTheGame) {
  const linecheck::LevelPlan single = Read("Level1");
  const linecheck::LevelPlan crossing = Read("Level0");
  const fs::path shot = _root / "shot.png";

  const linecheck::PlayResult won = linecheck::Play(single, linecheck::HintPlan(single), {0, shot.string()});
  EXPECT_EQ(won.outcome, "win");
  EXPECT_EQ(won.gameEnds, 1);
  EXPECT_TRUE(won.errors.empty()) << won.errors.front();
  EXPECT_GT(won.walkSeconds, 1.9f);
  EXPECT_TRUE(fs::exists(shot));

  struct Case {
    const linecheck::LevelPlan* level;
    linecheck::Plan plan;
    const char* outcome;
  };
  const std::vector<Case> cases = {
      // Both straight lines reach the crossing at once.
      {&crossing, linecheck::HintPlan(crossing), "meeting"},
      // The male walks into the trap on his way.
      {&crossing, {"trap", {{{-2, -3.5f}, {-3, -0.5f}, {2, 2.7f}}, {{2, -3.5f}, {2.6f, 0}, {-2, 2.7f}}}}, "trap"},
      // The figure arrives at a door that does not accept him.
      {&single, {"wrong", {{{0, -3.5f}, {2.4f, 2.7f}}}}, "rejected"},
      // A release off every door erases the line: the level never starts its walks.
      {&single, {"short", {{{0, -3.5f}, {0, 0}}}}, "line refused"},
  };
  for (const Case& c : cases) {
    const linecheck::PlayResult r = linecheck::Play(*c.level, c.plan, {});
    EXPECT_EQ(r.outcome, c.outcome) << c.plan.name;
    EXPECT_EQ(r.gameEnds, r.outcome == "line refused" ? 0 : 1) << c.plan.name;
  }
}

}  // namespace
