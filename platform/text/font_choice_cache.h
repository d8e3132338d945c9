// A record of which files fontconfig chose for the font roles, kept in the data folder so that a later start need
// not load fontconfig's whole configuration (about 10 ms) just to find the same few files again. The record holds
// the size and modification time of everything the choice depended on: fontconfig's configuration files and
// folders (and where a user's would be), its font folders and the chosen font files. Any change there, other
// families asked for or another fontconfig environment, and the record is not used (the caller asks fontconfig and
// writes a new one). Used only by the font library; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/font_library.h"

namespace platform {

// What Init found: the faces, each role's regular and bold face, and the families it reported missing (each with
// its message, so a start from the record warns as the first one did).
struct FontChoice {
  std::vector<FontFace> faces;
  std::array<std::array<FaceId, 2>, FontLibrary::kRoleCount> roleFaces{};
  std::vector<std::pair<std::string, std::string>> missing;  // family, message
};

class FontChoiceCache {
 public:
  // The families asked for and the environment fontconfig reads, as one line; a record made under another key is
  // stale.
  static std::string Key(const std::array<std::string, FontLibrary::kRoleCount>& families);
  // True and `out` filled when `file` holds a record for `key` whose every stamp still matches the disk; false when
  // it is absent, unreadable, malformed or stale.
  static bool Load(const std::filesystem::path& file, const std::string& key, FontChoice& out);
  // Writes the record (through a temporary file and a rename) with a stamp of each of `dependsOn` and of each face
  // file; false when it cannot be written or a name cannot be stored (a tab or line break in it).
  static bool Save(const std::filesystem::path& file, const std::string& key, const FontChoice& choice,
                   const std::vector<std::string>& dependsOn);
};

}  // namespace platform
