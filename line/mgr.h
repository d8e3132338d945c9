// The line game's manager: loads the record and the level templates of the folder "level", creates and replaces
// the level being played, moves between levels, keeps progress (saved only when it grows), forwards the hint to
// the running level and holds the four line colours the figures draw with. One per process, through
// Zel_Mgr::Instance().
//
// Level choice for level number i with n templates: "Level" + i while i < n, else "Level" + a random number of
// 1 .. n - 1 (Zel_Rules::TemplateNumber), while the level number keeps counting up.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "framework/game_mgr.h"
#include "line/game_info.h"

class Zel_Level;

class Zel_Mgr final : public YX::GameMgr<Zel_Mgr> {
 public:
  // The asset folder of the level templates.
  static constexpr const char* kLevelFolder = "level";

  platform::Color FemaleLineStartColor{1.0f, 0.45f, 0.7f, 1};
  platform::Color FemaleLineEndColor{1.0f, 0.7f, 0.85f, 1};
  platform::Color MaleLineStartColor{0.25f, 0.55f, 1.0f, 1};
  platform::Color MaleLineEndColor{0.6f, 0.8f, 1.0f, 1};
  Zel_GameInfo Info;

  template <class V>
  void Fields(V& v) {
    v("FemaleLineStartColor", FemaleLineStartColor);
    v("FemaleLineEndColor", FemaleLineEndColor);
    v("MaleLineStartColor", MaleLineStartColor);
    v("MaleLineEndColor", MaleLineEndColor);
  }

  // Nothing: the main page is shown by LoadInfo.
  void LoadGame() override;
  // Nothing.
  void BackMenu() override;
  int32_t GetLevel() const { return _levelIndex; }
  // Takes the running level down and creates level _levelIndex from its template; reports the begin.
  void LoadScene();
  // Plays the best level reached.
  void StartGame() override;
  void AgainGame() override;
  // One level on; the record grows (and is saved) only past the best level reached.
  void NextGame() override;
  // One level back, down to 0.
  void LastGame() override;
  // Takes the running level down (back to the menu).
  void ResumeHome();
  // Shows the running level's hint. False (logged) when no level runs or it has no hint, so a paid hint can be
  // given back.
  bool ShowHint();

  // The level being played, or null.
  Zel_Level* GetLevelInstance() const;
  int TemplateCount() const { return static_cast<int>(_levelPres.size()); }

 protected:
  void LoadInfo() override;

 private:
  void RefreshIngame();

  std::map<std::string, platform::Ref<platform::Object>> _levelPres;
  platform::Ref<Zel_Level> _level;
  int32_t _levelIndex = 0;
};
