// The shipped sound clips: every clip name the games and pages ask the sound player for loads from the content
// folder "Audio", is short, and is a sound of its own (no two clips share their samples).
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/audio/audio_clip.h"
#include "framework_fixture.h"

namespace {

using SoundContentTest = framework_testing::FrameworkTest;

// Pages ("Click", "Close"), menu buttons, the chase game and the line game.
const std::vector<std::string> kRequestedClips = {
    "Click", "Close",    "Button", "Star3",  "Win",   "Lose",  "Hardfall", "Grass",    "swim",
    "走动",  "成功捉到", "Dead",   "Combat", "Walk1", "Walk2", "Drawing1", "Drawing2",
};

TEST_F(SoundContentTest, EveryRequestedClipShipsShortAndDistinct) {
  platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
  std::set<std::vector<int16_t>> seen;
  for (const std::string& name : kRequestedClips) {
    SCOPED_TRACE(name);
    const auto* clip = platform::Assets::Load<platform::AudioClip>("Audio/" + name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.05);
    EXPECT_LE(clip->Length(), 1.5);  // feedback, not music: a long clip would pile up under quick taps
    EXPECT_TRUE(seen.emplace(clip->Data().begin(), clip->Data().end()).second) << "same samples as another clip";
  }
}

}  // namespace
