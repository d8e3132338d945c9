#include "tools/line-check/play.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/assets/assets.h"
#include "platform/backend/frame_runner.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "framework/view_mgr.h"
#include "line/level.h"
#include "line/main_menu.h"
#include "line/mgr.h"
#include "line/player.h"
#include "services/dovrin.h"
#include "services/report_manager.h"

namespace linecheck {
namespace {

using platform::Vec2;
using platform::Vec3;

// Frames to wait for the end after the last release: the walk (2 s), the approach, the win page's delay (1 s),
// and a margin; then as long again to see that nothing more is reported.
constexpr double kEndSeconds = 5.0;
constexpr double kQuietSeconds = 3.0;
// The picture is taken when every figure has arrived and settled (the approach takes 0.1 s), before the win
// page's delay is over; in a lost level, when the loss is reported.
constexpr double kSettleSeconds = 0.2;

class Driver {
 public:
  explicit Driver(platform::FrameRunner& runner) : _runner(runner) {}

  void Send(platform::PointerEventKind kind, Vec2 world) {
    const Vec3 screen = platform::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    _runner.Inject({kind, {screen.x, screen.y}, platform::PointerSource::Mouse, 0});
    _runner.StepFrames(1);
  }

  // Press on the first point, move along the path at kDragStep a frame, rest, release on the last point.
  void Drag(const std::vector<Vec2>& path, float restSeconds) {
    Send(platform::PointerEventKind::Down, path.front());
    Vec2 at = path.front();
    for (std::size_t k = 1; k < path.size(); ++k) {
      const Vec2 to = path[k];
      while ((to - at).Length() > kDragStep) {
        const Vec2 d = to - at;
        at += d * (kDragStep / d.Length());
        Send(platform::PointerEventKind::Move, at);
      }
      at = to;
      Send(platform::PointerEventKind::Move, at);
    }
    Send(platform::PointerEventKind::Move, at);
    if (restSeconds > 0) _runner.StepSeconds(restSeconds);
    Send(platform::PointerEventKind::Up, at);
  }

 private:
  platform::FrameRunner& _runner;
};

std::string HazardKind(const std::string& name) {
  for (const char* kind : {"Trap", "Monster", "Car", "Bee", "Door"})
    if (name.find(kind) != std::string::npos) {
      std::string k = kind;
      k[0] = static_cast<char>(k[0] - 'A' + 'a');
      return k;
    }
  return "hazard";
}

// Why a level that reported a loss lost: a figure gone (a fight), a figure stopped short (the hazard nearest
// to it), or every figure arrived and one was turned away.
std::string LossOf(const Zel_Level& level) {
  for (const auto& ref : level.lines)
    if (const Zel_Player* p = ref.Get(); p && !p->GetObject()->ActiveSelf()) return "meeting";
  for (const auto& ref : level.lines) {
    const Zel_Player* p = ref.Get();
    if (!p || p->GetIsMoveFinish()) continue;
    const Vec2 centre = p->GetObject()->Position().XY() + Vec2{0, 0.5f};
    std::string nearest = "hazard";
    float best = std::numeric_limits<float>::max();
    const platform::Object* root = level.GetObject();
    for (int i = 0; i < root->ChildCount(); ++i) {
      const platform::Object* c = root->GetChild(i);
      if (!c->CompareTag("Trap")) continue;
      if (const float d = (c->Position().XY() - centre).Length(); d < best) best = d, nearest = c->Name();
    }
    return HazardKind(nearest);
  }
  return "rejected";
}

}  // namespace

PlayResult Play(const LevelPlan& level, const Plan& plan, const PlayOptions& options) {
  PlayResult result;
  const std::filesystem::path root = platform::Assets::Root();
  platform::ProcessState::Reset();
  platform::Debug::SetEcho(false);
  bool counting = false;
  const int listener = platform::Debug::AddListener([&](const platform::LogEntry& e) {
    // The manager's pool registry reads every template of "Prefabs/Game", the chase game's too, whose classes
    // this tool does not link.
    if (counting && e.level == platform::LogLevel::Error &&
        e.text.find("no component class \"Vok_") == std::string::npos)
      result.errors.push_back(e.text);
  });
  struct Unlisten {
    int id;
    ~Unlisten() { platform::Debug::RemoveListener(id); }
  } unlisten{listener};
  platform::Prefs::UseBackend(nullptr);
  platform::Random::InitState(1);
  platform::Assets::SetRoot(root);
  auto runner = platform::FrameRunner::Headless();
  platform::Object* camera = platform::Object::Create("Main Camera");
  camera->AddComponent<platform::Camera>()->backgroundColor = {0.55f, 0.78f, 0.55f, 1};
  // The UI root as the game's scenes have it, so the pages show as they do in play (and the pictures show
  // whether the level stays clear of the in-game page).
  platform::Object* ui = platform::Object::Create("UI");
  ui->AddComponent<platform::ui::Canvas>();
  ui->AddComponent<platform::ui::GraphicRaycaster>();
  for (const char* layer : {"Pages", "Popups", "Top"}) platform::Object::Create(layer, ui);
  ui->AddComponent<YX::ViewMgr>();
  counting = true;
  // The manager starts on its main page; "Play" there starts the best level reached, so that is set first.
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  runner->StepFrames(1);
  mgr->Info.LevelIndex = level.number;
  Zel_MainMenu* menu = YX::ViewMgr::GetViewPage<Zel_MainMenu>();
  if (menu && menu->PlayBtn.Get()) {
    menu->PlayBtn.Get()->onClick.Invoke();
  } else {
    result.errors.push_back("the line game's main page has no Play button; the level is started directly");
    mgr->StartGame();
  }
  runner->StepFrames(3);  // the scan, then the figures' set-up
  Zel_Level* lv = mgr->GetLevelInstance();
  if (!lv || !lv->IsScanned()) {
    result.outcome = "no level";
    return result;
  }

  Driver driver(*runner);
  const int endsBefore = Max::Dovrin::instance().playNum;
  for (std::size_t i = 0; i < plan.paths.size(); ++i) {
    const bool last = i + 1 == plan.paths.size();
    driver.Drag(plan.paths[i], last ? options.holdBeforeLastRelease : 0);
    runner->StepFrames(2);
    if (!last && lv->lineIndex != static_cast<int>(i) + 1) {
      result.outcome = "line refused";
      return result;
    }
  }
  // The last release starts the walks; a refused last line leaves every figure standing.
  for (const auto& ref : lv->lines)
    if (const Zel_Player* p = ref.Get(); p && !p->IsFinish()) result.outcome = "line refused";
  if (!result.outcome.empty()) return result;

  double t = 0;
  bool shot = options.shot.empty();
  while (t < kEndSeconds && Max::Dovrin::instance().playNum == endsBefore) {
    runner->StepFrames(1);
    t += platform::Time::fixedStep;
    if (result.walkSeconds < 0 && std::all_of(lv->lines.begin(), lv->lines.end(), [](const auto& ref) {
          const Zel_Player* p = ref.Get();
          return p && p->GetIsMoveFinish();
        }))
      result.walkSeconds = static_cast<float>(t);
    if (!shot && result.walkSeconds >= 0 && t >= result.walkSeconds + kSettleSeconds) {
      std::string error;
      if (!runner->Screenshot(options.shot, error)) result.errors.push_back("the picture: " + error);
      shot = true;
    }
  }
  const bool won = platform::Prefs::HasKey(Max::Analytics::ReportManager::MilestoneName("fix_game_", level.number));
  const std::string loss = LossOf(*lv);
  if (!shot) {
    std::string error;
    if (!runner->Screenshot(options.shot, error)) result.errors.push_back("the picture: " + error);
  }
  runner->StepSeconds(kQuietSeconds);
  result.gameEnds = Max::Dovrin::instance().playNum - endsBefore;
  if (result.gameEnds == 0)
    result.outcome = "no end";
  else
    result.outcome = won ? "win" : loss;
  return result;
}

}  // namespace linecheck
