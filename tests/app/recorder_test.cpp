// Session recordings: what the recorder writes for a session run on the headless runner, and that the driver
// replays it to the same frames, or says where it stopped matching.
#include "app/recorder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "platform/input/keyboard.h"
#include "platform/input/pointer_router.h"
#include "platform/store/memory_prefs_backend.h"
#include "platform/ui/selectable.h"
#include "platform/ui_fixture.h"
#include "app/driver.h"

using namespace platform;
using testing::HasSubstr;

namespace {

// What the game saw, frame by frame: clicks, world presses and the Escape key.
std::vector<std::string>& Seen() {
  static std::vector<std::string> seen;
  return seen;
}
void See(const std::string& what) {
  Seen().push_back(std::to_string(Time::frameCount) + " " + what);
}

class Watcher : public Component {
 public:
  void OnPointerDown() override { See("world " + GetObject()->Name()); }
  // As the services do: a return after 45 s or more away shows an advert.
  void OnApplicationPause(bool paused) override {
    See((paused ? "paused " : "resumed ") + Clock::Now().ToString());
    if (paused)
      _due = Clock::Now().AddSeconds(45);
    else if (_due <= Clock::Now())
      EventStream::Emit("advert_shown", {{"placement", "ComeBack"}});
  }
  void Update() override {
    if (Keyboard::GetKeyDown("Escape")) See("escape");
    if (Input::GetMouseButtonUp(0)) See("up " + std::to_string(Input::mousePosition().x));
  }

 private:
  DateTime _due;
};

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RecorderTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    file = std::filesystem::temp_directory_path() / ("recorder_test_" + std::to_string(::getpid()) + ".jsonl");
    Seen().clear();
  }
  void TearDown() override {
    std::filesystem::remove(file);
    UiTest::TearDown();
  }

  // A button "Canvas/Play" left of the centre and a world object "Thing" at the centre of the screen.
  void BuildScene(bool withButton = true) {
    if (withButton) {
      ui::Image* image = AddImage("Play", {-200, 0}, {100, 100});
      image->GetObject()->AddComponent<ui::Button>()->onClick.AddListener([] {
        See("click");
        EventStream::Emit("level_ended", {{"level", 1}, {"result", "won"}});
      });
    }
    Object* thing = Object::Create("Thing");
    thing->AddComponent<Watcher>();
    Ref<Object> ref = thing;
    PointerRouter::SetWorldHitTest([ref](Vec2 p) -> Object* {
      Object* t = ref.Get();
      return t && Vec2::Distance(t->Position().XY(), p) <= 0.5f ? t : nullptr;
    });
  }

  // A new process replays `script`; returns the driver's event lines.
  std::string Replay(const std::string& script, bool withButton = true) {
    ProcessState::Reset();
    Random::InitState(1);
    Seen().clear();
    runner = FrameRunner::Headless();
    canvas = Object::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::GraphicRaycaster>();
    BuildScene(withButton);
    runner->StepFrames(1);  // the boot frame, as main runs it before the script
    std::ostringstream out;
    app::Driver::Hooks hooks;
    hooks.stepFrames = [this](int n) { runner->StepFrames(n); };
    hooks.stepSeconds = [this](double s) { runner->StepSeconds(s); };
    app::Driver driver(out, hooks);
    app::AddReplayCommands(driver, *runner);
    std::istringstream in(script);
    driver.Run(in);
    return out.str();
  }

  // A session: the boot frame, idle frames, a click on the button, a move and a key on one frame, a press on the
  // world object dragged away, and idle frames up to frame 40.
  void RecordSession(app::Recorder& recorder) {
    runner->SetInputObserver([&recorder](std::vector<PointerEvent>& events) { recorder.BeforeFrame(events); });
    app::SessionStart start;
    start.seed = 9;
    start.clock = "2026-12-23 12:00:00";
    recorder.Start(start);
    recorder.ExpectEvents({"level_ended"});
    runner->StepFrames(5);
    runner->Tap(Screen({-200, 0}));
    runner->Inject({PointerEventKind::Move, {361.25f, 667}});
    recorder.Key("Escape", true);  // as the SDL event watch hands it over, before the frame polls
    Keyboard::QueueEvent("Escape", true);
    runner->StepFrames(1);
    runner->Drag({Screen({0, 0}), Screen({120, 0})}, 3 * Time::fixedStep);
    runner->StepFrames(40 - static_cast<int>(Time::frameCount));
  }

  std::filesystem::path file;
};

TEST_F(RecorderTest, WritesEachEventOnItsFrameAndTheReplaySeesTheSameFrames) {
  BuildScene();
  std::string error;
  auto recorder = app::Recorder::Create(file, error);
  ASSERT_TRUE(recorder) << error;
  RecordSession(*recorder);
  const std::vector<std::string> recorded = Seen();
  ASSERT_THAT(recorded, testing::Contains("7 click"));

  // Read while the recorder is still open, as a killed session leaves it.
  const std::vector<std::string> lines = Lines(file);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_THAT(lines[0], HasSubstr("{\"session\":{\"seed\":9,\"clock\":\"2026-12-23 12:00:00\""));
  EXPECT_EQ(lines[1], "{\"expect_scene\":\"Untitled\"}");  // the scene after the boot frame
  EXPECT_EQ(lines[2], "{\"frames\":          4}");         // frames 2..5: the replay ran frame 1 before line 1
  EXPECT_EQ(lines[3], "{\"press\": [160, 667], \"on\": \"Canvas/Play\"}");
  EXPECT_EQ(lines[4], "{\"frames\":          1}");
  EXPECT_EQ(lines[5], "{\"release\": [160, 667]}");
  EXPECT_EQ(lines[6], "{\"frames\":          1}");
  EXPECT_EQ(lines[7], "{\"expect_event\":{\"event\":\"level_ended\",\"level\":1,\"result\":\"won\"}}");
  EXPECT_EQ(lines[8], "{\"key_down\":\"Escape\"}");  // keys come before the frame's pointer events
  EXPECT_EQ(lines[9], "{\"move\": [361.25, 667]}");  // floats as the shortest text that reads back the same
  EXPECT_EQ(lines[10], "{\"frames\":          1}");
  EXPECT_EQ(lines[11], "{\"press\": [360, 667], \"on\": \"Thing\"}");
  // The open frames line reaches the last frame run: the drag's release went into frame 13.
  EXPECT_EQ(lines.back(), "{\"frames\":         28}");
  EXPECT_EQ(lines[lines.size() - 2], "{\"release\": [480, 667]}");

  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  const std::string events = Replay(script);
  EXPECT_EQ(Seen(), recorded);
  EXPECT_EQ(Time::frameCount, 40);
  EXPECT_THAT(events, testing::Not(HasSubstr("divergence")));
  EXPECT_THAT(events, testing::Not(HasSubstr("error")));
}

// Minimised and restored, as the window shell drives the recorder: no frames run while away, the wall clock moves
// on by the time away, and the replay pauses, moves its clock and resumes on the same frames, showing the same advert
// on a long stay's return and none on a short one's. A session that ends away replays into the pause.
TEST_F(RecorderTest, AStayInTheBackgroundReplaysWithTheSameTimeAway) {
  BuildScene();
  Clock::Set(*DateTime::Parse("2026-12-23 12:00:00"));
  std::string error;
  auto recorder = app::Recorder::Create(file, error);
  ASSERT_TRUE(recorder) << error;
  runner->SetInputObserver([&recorder](std::vector<PointerEvent>& events) { recorder->BeforeFrame(events); });
  app::SessionStart start;
  start.clock = "2026-12-23 12:00:00";
  recorder->Start(start);
  recorder->ExpectEvents({"advert_shown"});
  auto stayAway = [&](double seconds, bool returns) {
    recorder->ToBackground();
    Engine::SendApplicationPause(true);
    if (!returns) return 0.0;
    const double moved = recorder->FromBackground(seconds);
    Engine::SendApplicationPause(false);
    return moved;
  };
  runner->StepFrames(3);
  EXPECT_EQ(stayAway(44.9996, true), 45.0);  // whole milliseconds: 45 s away earns the advert
  runner->StepFrames(2);
  EXPECT_EQ(stayAway(2.5004, true), 2.5);
  EXPECT_EQ(Clock::Now().ToString(), "2026-12-23 12:00:47");
  runner->StepFrames(1);
  stayAway(0, false);
  const std::vector<std::string> recorded = Seen();
  EXPECT_THAT(recorded, testing::ElementsAre("3 paused 2026-12-23 12:00:00", "3 resumed 2026-12-23 12:00:45",
                                             "5 paused 2026-12-23 12:00:45", "5 resumed 2026-12-23 12:00:47",
                                             "6 paused 2026-12-23 12:00:47"));

  const std::vector<std::string> lines = Lines(file);
  ASSERT_GT(lines.size(), 2u);
  std::vector<std::string> tail(lines.begin() + 2, lines.end());  // after the session and the scene
  EXPECT_THAT(tail, testing::ElementsAre(
                        "{\"frames\":          2}", "{\"background_start\": true}", "{\"background_end\": 45}",
                        "{\"expect_event\":{\"event\":\"advert_shown\",\"placement\":\"ComeBack\"}}",
                        "{\"frames\":          2}", "{\"background_start\": true}", "{\"background_end\": 2.5}",
                        "{\"frames\":          1}", "{\"background_start\": true}"));

  std::string script = "{\"clock\": \"2026-12-23 12:00:00\"}\n";
  for (std::size_t i = 1; i < lines.size(); ++i) script += lines[i] + "\n";
  const std::string events = Replay(script);
  EXPECT_EQ(Seen(), recorded);
  EXPECT_THAT(events,
              HasSubstr("\"event\":\"resumed\",\"frame\":3,\"seconds\":45.0,\"clock\":\"2026-12-23 12:00:45\""));
  EXPECT_THAT(events, testing::Not(HasSubstr("divergence")));
  EXPECT_THAT(events, testing::Not(HasSubstr("error")));
}

// A replay that no longer matches the recording says so, with the script line and the frame it was at.
TEST_F(RecorderTest, ReportsWhereTheReplayDiverges) {
  struct Case {
    const char* name;
    std::string script;
    bool withButton;
    std::string expected;
  };
  const Case cases[] = {
      {"the pressed button is gone", "{\"frames\": 3}\n{\"press\": [160, 667], \"on\": \"Canvas/Play\"}\n", false,
       "{\"event\":\"divergence\",\"frame\":4,\"line\":2,\"message\":\"the recording pressed \\\"Canvas/Play\\\" "
       "here; the replay finds nothing\"}"},
      {"something is where nothing was", "{\"press\": [360, 667], \"on\": null}\n", true,
       "\"line\":1,\"message\":\"the recording pressed nothing here; the replay finds \\\"Thing\\\"\"}"},
      {"another object", "{\"press\": [360, 667], \"on\": \"Canvas/Play\"}\n", true, "the replay finds \\\"Thing\\\""},
      {"another scene", "{\"frames\": 2}\n{\"expect_scene\": \"Chase\"}\n", true,
       "{\"event\":\"divergence\",\"frame\":3,\"line\":2,\"message\":\"the recording was in the scene "
       "\\\"Chase\\\"; the replay is in \\\"Untitled\\\"\"}"},
      {"an event the replay did not show",
       "{\"frames\": 2}\n{\"expect_event\": {\"event\": \"level_ended\", \"level\": 1, \"result\": \"lost\"}}\n", true,
       "{\"event\":\"divergence\",\"frame\":3,\"line\":2,\"message\":\"the recording showed "
       "{\\\"event\\\":\\\"level_ended\\\",\\\"level\\\":1,\\\"result\\\":\\\"lost\\\"} in this frame; the "
       "replay did not\"}"},
      {"a session line after the first", "{\"frames\": 1}\n{\"session\": {}}\n", true,
       "\"line\":2,\"message\":\"session: only the first line of a recording starts a session\"}"},
      {"a return with no stay away", "{\"background_end\": 5}\n", true,
       "\"line\":1,\"message\":\"background_end: the app is not in the background"},
      {"a stay away begun twice", "{\"background_start\": true}\n{\"background_start\": true}\n", true,
       "\"line\":2,\"message\":\"background_start: the app is in the background already\"}"},
      {"a time away below 0", "{\"background_start\": true}\n{\"background_end\": -1}\n", true,
       "\"line\":2,\"message\":\"background_end: expected the seconds away"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(Replay(c.script, c.withButton), HasSubstr(c.expected));
  }
}

TEST_F(RecorderTest, SessionStartRoundTripsAndNamesWhatIsWrong) {
  app::SessionStart start;
  start.seed = 4000000000u;
  start.clock = "2026-01-02 03:04:05";
  start.lang = "de";
  start.assets = "/opt/content";
  start.online = false;
  start.prefs = {{"Vok_GameInfo", "{\"Coin\":10}"}, {"count", 3}, {"volume", 0.5}};
  std::ofstream(file) << start.ToJson().dump() << "\n{\"frames\": 1}\n";
  std::optional<app::SessionStart> read;
  std::string error;
  ASSERT_TRUE(app::ReadSessionStart(file, read, error)) << error;
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ToJson(), start.ToJson());

  // Applied before the boot, the stored values keep their types.
  Prefs::UseBackend(std::make_shared<MemoryPrefsBackend>());
  read->ApplyBeforeBoot();
  EXPECT_EQ(Prefs::GetInt("count"), 3);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("Vok_GameInfo"), "{\"Coin\":10}");
  EXPECT_EQ(Clock::Now().ToString(), "2026-01-02 03:04:05");

  const std::pair<const char*, const char*> bad[] = {
      {R"({"session": {"seed": -1, "clock": "2026-01-02 03:04:05"}})", "session.seed"},
      {R"({"session": {"seed": 1, "clock": "tomorrow"}})", "session.clock"},
      {R"({"session": {"seed": 1, "clock": "2026-01-02 03:04:05", "prefs": {"k": [1]}}})", "session.prefs.k"},
      {R"({"session": {"seed": 1, "clock": "2026-01-02 03:04:05", "online": "yes"}})", "session.online"},
  };
  for (const auto& [line, member] : bad) {
    std::ofstream(file) << line << "\n";
    EXPECT_FALSE(app::ReadSessionStart(file, read, error)) << line;
    EXPECT_THAT(error, HasSubstr(member));
    EXPECT_THAT(error, HasSubstr("line 1"));
  }
  // A plain script has no session line and is not an error.
  std::ofstream(file) << "{\"frames\": 1}\n";
  EXPECT_TRUE(app::ReadSessionStart(file, read, error));
  EXPECT_FALSE(read);
}

}  // namespace
