/*
 * Owns the level being played and the number that selects it. LoadInfo fills the record and the
 * template map; after that StartGame, AgainGame, NextGame and LastGame settle _levelIndex and all
 * end in LoadScene, which swaps the running copy for a new one. Info.LevelIndex is the best level
 * reached, while _levelIndex is the one in play and may lie below it.
 */
#include "line/mgr.h"

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "framework/view_mgr.h"
#include "line/ingame_menu.h"
#include "line/level.h"
#include "line/main_menu.h"
#include "line/rules.h"
#include "services/report_manager.h"

PLATFORM_REGISTER_COMPONENT(Zel_Mgr);

void Zel_Mgr::LoadInfo() {
  YX::GameMgr<Zel_Mgr>::LoadInfo();
  Info = Zel_GameInfo();
  // Has to be set before the main page is shown, since that page reads the level number and the
  // coins as it appears.
  _levelIndex = Info.LevelIndex;
  YX::ViewMgr::ShowViewPage<Zel_MainMenu>();
  _levelPres.clear();
  for (platform::Object* level : platform::Assets::LoadAll<platform::Object>(kLevelFolder))
    if (!_levelPres.emplace(level->Name(), level).second)
      platform::Debug::LogError(std::string(kLevelFolder) + ": two level templates are named \"" + level->Name() +
                                "\"; the first is kept");
}

void Zel_Mgr::LoadGame() {}

void Zel_Mgr::BackMenu() {}

Zel_Level* Zel_Mgr::GetLevelInstance() const {
  return _level.Get();
}

void Zel_Mgr::LoadScene() {
  // The old level goes first: its art returns to the pools, and being hidden it is passed over by
  // the new level's scan.
  if (Zel_Level* old = _level.Get()) old->DesSelf();
  _level = nullptr;
  const int32_t number = Zel_Rules::TemplateNumber(_levelIndex, TemplateCount());
  const std::string name = "Level" + std::to_string(number);
  const auto tpl = _levelPres.find(name);
  // On failure _level stays null and no begin is reported, so the callers are left without a
  // running level.
  if (number < 0 || tpl == _levelPres.end() || !tpl->second) {
    platform::Debug::LogError("Zel_Mgr: level " + std::to_string(_levelIndex) + " needs the template \"" + name +
                              "\" of the folder " + kLevelFolder + " (" + std::to_string(TemplateCount()) +
                              " templates loaded); it is missing");
    return;
  }
  // The scan renames, hides and adds things, so it works on a copy and the template stays fit for
  // the next load.
  platform::Object* copy = platform::Instantiate(tpl->second.Get());
  _level = copy->AddComponent<Zel_Level>();
  Max::Analytics::ReportManager::GameBegin("0", std::to_string(_levelIndex), false);
}

void Zel_Mgr::StartGame() {
  _levelIndex = Info.LevelIndex;
  LoadScene();
}

void Zel_Mgr::AgainGame() {
  LoadScene();
}

void Zel_Mgr::RefreshIngame() {
  if (auto* page = YX::ViewMgr::GetViewPage<Zel_IngameMenu>()) page->RefreshUI();
}

// With a record of 7, going on from level 3 plays 4 and saves nothing; going on from 7 plays 8 and
// saves 8.
void Zel_Mgr::NextGame() {
  ++_levelIndex;
  if (Info.LevelIndex < _levelIndex) {
    Info.LevelIndex = _levelIndex;
    Info.Save();
  }
  RefreshIngame();
  LoadScene();
}

void Zel_Mgr::LastGame() {
  if (_levelIndex <= 0) return;
  // The record is left alone, so StartGame still returns to the best level.
  --_levelIndex;
  RefreshIngame();
  LoadScene();
}

// _levelIndex is kept, so GetLevel still answers with the level just left.
void Zel_Mgr::ResumeHome() {
  if (Zel_Level* level = _level.Get()) level->DesSelf();
  _level = nullptr;
}

bool Zel_Mgr::ShowHint() {
  Zel_Level* level = _level.Get();
  if (!level) {
    platform::Debug::LogWarning("Zel_Mgr.ShowHint: no level is being played; no hint is shown");
    return false;
  }
  return level->ShowHint();
}
