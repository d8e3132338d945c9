/*
 * Starts a scene's background clip through MusicUtil once it has ruled out an empty name, a clip
 * the player lacks and one that is already playing.
 */
#include "framework/scene_music.h"

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "framework/music_util.h"

namespace YX {

PLATFORM_REGISTER_COMPONENT(SceneMusic);

void SceneMusic::Start() {
  if (clip.empty()) return;
  MusicUtil* music = MusicUtil::Instance();
  if (!music->HasClip(clip)) {
    platform::Debug::LogWarning("SceneMusic: no clip \"" + clip + "\" under Audio; the scene plays no music");
    return;
  }
  if (music->IsBGMusicPlaying(clip)) return;
  music->PlayBGMusic(clip);
}

}  // namespace YX
