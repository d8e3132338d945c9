/*
 * Turns a level number into a playable board. LoadInfo prepares both level sets, StartGame or
 * StartChallengeGame picks mode and number, and LoadScene drops the old board, finds template and
 * graph and instantiates the new one; replaying and stepping between levels come back through
 * LoadScene too. It reads _gameMode and _levelIndex, so these must be set first. _level refers to
 * the live board and is null after a failed load or a return to the menu, in which case the prop
 * calls do nothing.
 */
#include "chase/mgr.h"

#include <algorithm>
#include <string_view>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "chase/ingame_menu.h"
#include "chase/level.h"
#include "chase/main_menu.h"
#include "framework/view_mgr.h"
#include "services/report_manager.h"

PLATFORM_REGISTER_COMPONENT(Vok_Mgr);

namespace {
// "leveldata/Level7" gives "Level7", and a path without a slash comes back whole. The result
// points into `path`, so it must not outlive it.
std::string_view FileName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

void Vok_Mgr::LoadSet(const char* templateFolder, const char* graphFolder, TemplateSet& templates, Graphs& graphs) {
  templates = TemplateSet{templateFolder, platform::Assets::ListTemplates(templateFolder), {}, false};
  graphs.clear();
  for (const LevelData* graph : platform::Assets::LoadAll<LevelData>(graphFolder)) {
    const std::string name(FileName(graph->Path()));
    if (!graphs.emplace(name, graph).second)
      platform::Debug::LogError(std::string(graphFolder) + ": two level graphs are named \"" + name +
                                "\"; the first is kept");
  }
}

// Goes from cheap to costly: the cache, then the one file named like the template, then a single
// read of every file in the set. After that read allLoaded stays set, so an unknown name costs
// only a map lookup.
platform::Object* Vok_Mgr::FindTemplate(TemplateSet& set, const std::string& name) {
  if (auto it = set.loaded.find(name); it != set.loaded.end()) return it->second.Get();
  const std::string own = std::string(set.folder) + "/" + name;
  // The binary search relies on the paths being in ascending order. On an unsorted list it could
  // miss an existing file and fall through to reading the whole set.
  if (!set.allLoaded && std::binary_search(set.paths.begin(), set.paths.end(), own)) {
    if (platform::Object* level = platform::Assets::LoadTemplate(own); level && level->Name() == name) {
      set.loaded.emplace(name, level);
      return level;
    }
  }
  if (set.allLoaded) return nullptr;
  // The file of that name is missing or holds another level: the set's root names decide, as listed.
  set.allLoaded = true;
  // Emptied so that the entries go in again in path order, which decides which of two equal root
  // names is kept.
  set.loaded.clear();
  for (const std::string& path : set.paths) {
    platform::Object* level = platform::Assets::LoadTemplate(path);
    if (level && !set.loaded.emplace(level->Name(), level).second)
      platform::Debug::LogError(std::string(set.folder) + ": two level templates are named \"" + level->Name() +
                                "\"; the first is kept");
  }
  auto it = set.loaded.find(name);
  return it == set.loaded.end() ? nullptr : it->second.Get();
}

void Vok_Mgr::LoadInfo() {
  YX::GameMgr<Vok_Mgr>::LoadInfo();
  Info = Vok_GameInfo();
  LoadSet(kNormalTemplates, kNormalGraphs, _levelNormalPres, _levelNormalDatas);
  LoadSet(kHardTemplates, kHardGraphs, _levelHardPres, _levelHardDatas);
}

void Vok_Mgr::LoadGame() {
  YX::ViewMgr::ShowViewPage<Vok_MainMenu>();
}

void Vok_Mgr::StartGame() {
  _gameMode = GameMode::Normal;
  _levelIndex = Info.LevelNormalIndex;
  LoadScene();
}

void Vok_Mgr::StartChallengeGame() {
  _gameMode = GameMode::Hard;
  _levelIndex = Info.LevelHardIndex;
  LoadScene();
}

Vok_Level* Vok_Mgr::GetBoard() const {
  return _level.Get();
}

void Vok_Mgr::LoadScene() {
  // The old board goes first, so a level that cannot be found below leaves no board at all rather
  // than the previous one.
  if (Vok_Level* old = _level.Get()) old->DesSelf();
  _level = nullptr;

  // Counted from the file list, because `loaded` holds just the templates read so far.
  const int32_t hardCount = static_cast<int32_t>(_levelHardPres.paths.size());
  auto randomHard = [hardCount] { return platform::Random::Range(1, hardCount); };
  int32_t n = _levelIndex;
  bool hard = true;
  if (_gameMode == GameMode::Hard) {
    if (n >= hardCount) n = randomHard();
  } else if (n < static_cast<int32_t>(_levelNormalPres.paths.size())) {
    hard = false;
  } else {
    // With 80 normal templates, for example, normal level 80 becomes hard level 20. Once a number
    // is drawn at random, replaying the level draws again and may bring a different board.
    n = _levelIndex - kHardOffset;
    if (n >= hardCount) n = randomHard();
  }
  const std::string number = std::to_string(n);
  const std::string templateName = (hard ? "LevelHard" : "Level") + number;
  platform::Object* tpl = FindTemplate(hard ? _levelHardPres : _levelNormalPres, templateName);
  const Graphs& graphs = hard ? _levelHardDatas : _levelNormalDatas;
  const auto graph = graphs.find("Level" + number);
  if (!tpl || graph == graphs.end()) {
    platform::Debug::LogError("Vok_Mgr: level " + std::to_string(_levelIndex) + " needs template \"" + templateName +
                              "\" of " + (hard ? kHardTemplates : kNormalTemplates) + " and graph \"Level" + number +
                              "\" of " + (hard ? kHardGraphs : kNormalGraphs) + "; " +
                              (!tpl ? "the template" : "the graph") + " is missing");
    return;
  }
  platform::Object* copy = platform::Instantiate(tpl);
  auto* level = copy->AddComponent<Vok_Level>();
  level->levelData = graph->second;
  _level = level;
  copy->SetLocalScale({kLevelScale, kLevelScale, kLevelScale});
  // Reports the level number that was asked for, not the `n` it was mapped to.
  Max::Analytics::ReportManager::GameBegin("0", std::to_string(_levelIndex), false);
}

void Vok_Mgr::AgainGame() {
  LoadScene();
}

void Vok_Mgr::RefreshIngame() {
  if (auto* page = YX::ViewMgr::GetViewPage<Vok_IngameMenu>()) page->RefreshUI();
}

void Vok_Mgr::NextGame() {
  ++_levelIndex;
  // A reference into Info, so assigning `best` changes the record of the current mode. With a
  // record of 12, going on from level 5 to 6 changes and saves nothing.
  int32_t& best = _gameMode == GameMode::Hard ? Info.LevelHardIndex : Info.LevelNormalIndex;
  if (best < _levelIndex) {
    best = _levelIndex;
    Info.Save();
  }
  RefreshIngame();
  LoadScene();
}

void Vok_Mgr::LastGame() {
  // Level 0 is the lowest. Stepping back leaves the record in Info as it is.
  if (_levelIndex <= 0) return;
  --_levelIndex;
  RefreshIngame();
  LoadScene();
}

void Vok_Mgr::BackMenu() {
  if (Vok_Level* level = _level.Get()) level->DesSelf();
  _level = nullptr;
}

void Vok_Mgr::Prop_AddStep() {
  if (Vok_Level* level = _level.Get()) level->AddStep();
}

void Vok_Mgr::Prop_Replay() {
  // Checked again here: a rewarded advert may end after the figures started walking.
  if (Vok_Level* level = _level.Get(); level && level->CanReplay()) level->Replay();
}

void Vok_Mgr::Prop_Obstacle(std::function<void()> del) {
  // Without a board `del` is dropped and never runs.
  if (Vok_Level* level = _level.Get()) level->Obstacle(std::move(del));
}
