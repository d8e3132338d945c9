// The settings page: its check marks show the stored switches, and each click flips a switch, its mark and the
// stored settings at once, so a restart shows what the player chose. Unset buttons and marks are skipped.
#include "framework/pause_panel.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/store/prefs.h"
#include "feedback_cases.h"
#include "framework/music_util.h"

using feedback_cases::BareSettings;
using platform::Prefs;
using YX::MusicUtil;
using YX::PausePanel;
using YX::PoolMgr;

namespace {

class PausePanelTest : public feedback_cases::FeedbackTest {
 protected:
  static PausePanel* OpenPage() {
    PoolMgr::ReadPoolPre();
    auto* page = PoolMgr::GetPoolPre<PausePanel>(nullptr, true);
    if (page) page->Show();
    return page;
  }
  static void Click(PausePanel* page, const char* button) {
    page->GetObject()->Find(button)->GetComponent<platform::ui::Button>()->onClick.Invoke();
  }
  static bool Mark(PausePanel* page, const char* button) {
    return page->GetObject()->Find(std::string(button) + "/Check")->ActiveSelf();
  }
  // The stored switches, as "music effects vibration" in 0s and 1s.
  static std::string Stored() {
    MusicUtil::LocalMusicInfo info;
    std::string error;
    EXPECT_TRUE(MusicUtil::LocalMusicInfo::FromJson(Prefs::GetString("Quo-MusicInfo"), info, error)) << error;
    return std::string(info.IsBgMusic ? "1" : "0") + (info.IsEffectMusic ? "1" : "0") + (info.IsShake ? "1" : "0");
  }
};

TEST_F(PausePanelTest, FirstRunShowsEveryMarkAndEachClickIsStoredAtOnce) {
  PausePanel* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Mark(page, "Music"));
  EXPECT_TRUE(Mark(page, "Effects"));
  EXPECT_TRUE(Mark(page, "Vibration"));
  EXPECT_EQ(Stored(), "111");

  Click(page, "Music");
  EXPECT_FALSE(Mark(page, "Music"));
  EXPECT_EQ(Stored(), "011");  // no frame has run: written by the click itself
  EXPECT_TRUE(MusicUtil::Instance()->BgSource->Mute());
  Click(page, "Effects");
  EXPECT_FALSE(Mark(page, "Effects"));
  EXPECT_EQ(Stored(), "001");
  Click(page, "Vibration");
  EXPECT_FALSE(Mark(page, "Vibration"));
  EXPECT_EQ(Stored(), "000");
  Click(page, "Music");
  EXPECT_TRUE(Mark(page, "Music"));
  EXPECT_EQ(Stored(), "100");
  EXPECT_FALSE(MusicUtil::Instance()->BgSource->Mute());
}

TEST_F(PausePanelTest, AfterARestartThePageShowsTheStoredChoice) {
  PausePanel* page = OpenPage();
  Click(page, "Effects");
  Click(page, "Vibration");
  Frames(40);  // the page is fully shown; nothing later rewrites the choice

  Restart();
  page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Mark(page, "Music"));
  EXPECT_FALSE(Mark(page, "Effects"));
  EXPECT_FALSE(Mark(page, "Vibration"));
  EXPECT_EQ(Stored(), "100");
}

TEST_F(PausePanelTest, APageWithoutMarksFlipsByTheStoredSwitch) {
  PoolMgr::ReadPoolPre();
  auto* page = PoolMgr::GetPoolPre<BareSettings>(nullptr, true);
  ASSERT_NE(page, nullptr);
  page->Show();  // no marks to set, no other buttons to wire
  Click(page, "Effects");
  EXPECT_EQ(Stored(), "101");
  Click(page, "Effects");
  EXPECT_EQ(Stored(), "111");
  page->BgMusicOnClick();  // no button for it, but the handler still works
  EXPECT_EQ(Stored(), "011");
}

}  // namespace
