// The chase game's manager: loads the record and every level (templates and graphs of the normal and the hard
// set), builds the board of the chosen level, moves between levels, keeps progress (saved only when it grows)
// and hands the props to the board. One per process, through Vok_Mgr::Instance().
//
// Level choice for level number i: hard set: "LevelHard" + i while i is below the hard template count, else a
// random one of 1 .. count - 1; normal set: "Level" + i below the normal count, past it the hard set at i - 60,
// then random as above. Graphs of both sets are named "Level" + number.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "chase/game_info.h"
#include "chase/level_data.h"
#include "framework/game_mgr.h"

class Vok_Level;

enum class GameMode : int32_t { Normal = 0, Hard = 1 };

class Vok_Mgr final : public YX::GameMgr<Vok_Mgr> {
 public:
  // Asset folders of the level sets.
  static constexpr const char* kNormalTemplates = "LevelNormal";
  static constexpr const char* kNormalGraphs = "leveldata";
  static constexpr const char* kHardTemplates = "LevelHard";
  static constexpr const char* kHardGraphs = "leveldatahard";
  // Normal level numbers past the normal set continue in the hard set at this offset.
  static constexpr int32_t kHardOffset = 60;
  static constexpr float kLevelScale = 1.5f;

  Vok_GameInfo Info;

  void LoadGame() override;
  void StartGame() override;
  void StartChallengeGame();
  void LoadScene();
  void AgainGame() override;
  void NextGame() override;
  void LastGame() override;
  void BackMenu() override;
  int32_t GetLevel() const { return _levelIndex; }
  GameMode GetGameMode() const { return _gameMode; }
  // The board being played, or null.
  Vok_Level* GetBoard() const;

  void Prop_AddStep();
  void Prop_Replay();
  void Prop_Obstacle(std::function<void()> del);

 protected:
  void LoadInfo() override;

 private:
  using Templates = std::map<std::string, platform::Ref<platform::Object>>;
  using Graphs = std::map<std::string, const LevelData*>;
  // A level set's templates are read when a level of it is first played, not all at start: a start reads only
  // which files there are.
  struct TemplateSet {
    const char* folder = nullptr;
    std::vector<std::string> paths;  // every template file of the folder
    Templates loaded;                // by the root object's name
    bool allLoaded = false;
  };
  static void LoadSet(const char* templateFolder, const char* graphFolder, TemplateSet& templates, Graphs& graphs);
  // The template whose root is named `name`: its own file first, else every file of the set; null if none.
  static platform::Object* FindTemplate(TemplateSet& set, const std::string& name);
  void RefreshIngame();

  GameMode _gameMode = GameMode::Normal;
  TemplateSet _levelNormalPres;
  TemplateSet _levelHardPres;
  Graphs _levelNormalDatas;
  Graphs _levelHardDatas;
  platform::Ref<Vok_Level> _level;
  int32_t _levelIndex = 0;
};
