// The fonts of the text layer: which file draws each role (looked up by family through fontconfig, with a bold
// face where the family has one and SDL_ttf's emboldening where it has not), which font provides a character
// the preferred one lacks, and an SDL_ttf font per (face, pixel size, shaping) kept open for reuse.
// Used only by the text layer; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/text/text_rasterizer.h"

namespace platform {

using FaceId = int;  // index into the library's faces; -1 = none
inline constexpr FaceId kNoFace = -1;

struct FontFace {
  std::string file;
  int index = 0;  // face inside a collection (.ttc)
  std::string family;
  bool syntheticBold = false;  // drawn with TTF_STYLE_BOLD because the family has no bold face
  bool broken = false;         // the file would not open; skipped from then on
};

// How a font object is set up for HarfBuzz: the direction and the ISO 15924 script of the run it shapes. Each is
// its own TTF_Font, so setting the direction for Arabic never leaks into Latin text drawn later with the same file.
struct Shaping {
  bool rightToLeft = false;
  uint32_t script = 0;  // four letters packed big-endian ('Latn'); 0 = let the shaper guess
  auto operator<=>(const Shaping&) const = default;
};

class FontLibrary {
 public:
  static constexpr int kRoleCount = 6;
  static constexpr int kMaxOpenFonts = 64;

  FontLibrary() = default;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary() { Shutdown(); }

  // Looks every role up; false when no role found any font file at all. With a choice file set, a record there
  // that still matches the disk stands in for fontconfig, which is then loaded only when a character needs a
  // font no role has; after a lookup through fontconfig the record is written anew.
  bool Init(const std::array<std::string, kRoleCount>& families);
  void Shutdown();
  bool Ready() const { return _ready; }
  // Where Init keeps its record of chosen files (empty: none, fontconfig every time). Takes effect at next Init.
  void SetChoiceFile(std::filesystem::path file) { _choiceFile = std::move(file); }
  // Whether fontconfig's configuration is loaded (for tests of the record).
  bool ConfigLoaded() const { return _config != nullptr; }

  FaceId RoleFace(FontRole role, bool bold) const { return _roleFaces[static_cast<int>(role)][bold ? 1 : 0]; }
  const FontFace& Face(FaceId face) const { return _faces[static_cast<std::size_t>(face)]; }

  // Marks the start of one Render or Measure: fonts used from here on are not closed until the next one.
  void BeginUse() { ++_generation; }
  // The open font, or nullptr if the face cannot be opened (logged once per face).
  TTF_Font* Font(FaceId face, int pixelSize, Shaping shaping);
  bool Provides(FaceId face, int pixelSize, char32_t cp);
  // `preferred` if it has a glyph for `cp`; else the first role face that has one; else any installed font
  // fontconfig knows to cover it; else `preferred` (which draws its missing-glyph box).
  FaceId FaceFor(char32_t cp, FaceId preferred, bool bold, int pixelSize);
  int OpenFontCount() const { return static_cast<int>(_fonts.size()); }
  // While set, fonts are asked for to measure only (a best-fit search tries size after size): a size with no
  // font open is measured with one font per face and shaping, set to each size in turn, so the search opens no
  // font and HarfBuzz keeps its shaping plan. Such fonts are never drawn with.
  void SetMeasuring(bool measuring) { _measuring = measuring; }

 private:
  struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  // A font file mapped into memory: every size and shaping of its faces reads it there, so opening another
  // size and loading glyphs costs no file reads or seeks.
  class MappedFile {
   public:
    explicit MappedFile(const std::string& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
    const void* Data() const { return _data; }
    std::size_t Size() const { return _size; }

   private:
    void* _data = nullptr;  // nullptr: not mapped (fonts then open from the file)
    std::size_t _size = 0;
  };
  using FontKey = std::tuple<FaceId, int, bool, uint32_t>;
  struct Probe {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
  };
  using ProbeKey = std::tuple<FaceId, bool, uint32_t>;

  FaceId AddFace(const std::string& file, int index, const std::string& family, bool syntheticBold);
  // fontconfig's best match for `family` (owned by the caller), which may be another family if it is missing.
  FcPattern* Match(const std::string& family, bool bold) const;
  FaceId SystemFaceFor(char32_t cp, bool bold, int pixelSize);
  bool LoadConfig();
  bool InitFromRecord(const std::string& key);
  void SaveRecord(const std::string& key, const std::vector<std::pair<std::string, std::string>>& missing) const;
  bool AnyRoleOpens();
  void EvictIfFull();
  TTF_Font* Open(const FontFace& face, int pixelSize);
  // Opened and set up for `shaping`; nullptr (the face marked broken, logged) if it would not open.
  TTF_Font* OpenSetUp(FontFace& face, int pixelSize, Shaping shaping);
  void CloseFonts();

  FcConfig* _config = nullptr;  // loaded on demand when a record stood in for it
  bool _configFailed = false;   // reported once until Shutdown
  bool _ready = false;
  std::filesystem::path _choiceFile;
  std::vector<FontFace> _faces;
  std::array<std::array<FaceId, 2>, kRoleCount> _roleFaces{};
  std::map<std::string, std::unique_ptr<MappedFile>> _files;  // outlives every font opened from it
  std::map<FontKey, OpenFont> _fonts;
  std::map<ProbeKey, Probe> _probes;  // the measuring fonts
  bool _measuring = false;
  std::unordered_map<char32_t, FaceId> _systemFaces;  // regular face found for a character no role face has
  uint64_t _generation = 0;
};

}  // namespace platform
