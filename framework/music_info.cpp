// The stored form of the sound settings. Kept apart from music_util.cpp: the JSON utility's field visitor and
// the component schema's share a name, so one file cannot use both.
#include "platform/json/json_record.h"
#include "framework/music_util.h"

namespace YX {

std::string MusicUtil::LocalMusicInfo::ToJson() const {
  return platform::JsonUtility::ToJson(*this);
}

bool MusicUtil::LocalMusicInfo::FromJson(std::string_view text, LocalMusicInfo& out, std::string& error) {
  return platform::JsonUtility::FromJsonOverwrite(text, out, &error);
}

}  // namespace YX
