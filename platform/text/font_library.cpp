/*
 * Resolves each role's font family to font files, and opens, caches and closes the SDL_ttf fonts
 * for them. Init fills _faces and _roleFaces from the saved record if it still holds, otherwise by
 * asking fontconfig, and then saves what it found. A face id is an index into _faces, which only
 * grows until it is cleared, so ids stay valid that long. Font turns an id, a size and a shaping
 * into an open font, kept in _fonts or, while _measuring, in _probes. FaceFor chooses a face for a
 * character by asking Provides about one candidate after another.
 */
#include "platform/text/font_library.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/debug.h"
#include "platform/text/font_choice_cache.h"

namespace platform {
namespace {

constexpr const char* kRoleNames[] = {"Latin, Cyrillic and Vietnamese",
                                      "Arabic",
                                      "Simplified Chinese and Korean",
                                      "Thai",
                                      "Japanese",
                                      "Traditional Chinese"};

// Missing families are reported once per process, not at every Init.
std::set<std::string>& ReportedMissing() {
  static std::set<std::string> reported;
  return reported;
}

// Copies the text out, because fontconfig's pointer lives only as long as the pattern. Empty when
// there is no n-th value.
std::string PatternString(FcPattern* pattern, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

int PatternInt(FcPattern* pattern, const char* object, int fallback) {
  int value = 0;
  return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

// fontconfig substitutes another family for a missing one; only a family name of the match tells them apart.
bool HasFamily(FcPattern* pattern, const std::string& family) {
  // A font can carry several family names, for instance in different languages, so each is
  // compared until the index runs out.
  for (int n = 0;; ++n) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, n, &value) != FcResultMatch || !value) return false;
    if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
  }
}

}  // namespace

// The caller owns the returned pattern and must destroy it. Null means there was no match, or one
// that names no file.
FcPattern* FontLibrary::Match(const std::string& family, bool bold) const {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have been made: first the configuration's rules,
  // then defaults for whatever is still unset.
  FcConfigSubstitute(_config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(_config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match && PatternString(match, FC_FILE).empty()) {
    FcPatternDestroy(match);
    return nullptr;
  }
  return match;
}

// Returns the existing id when file, index and syntheticBold all agree; the family name is not
// compared. A regular face and its synthetic bold are separate entries, because the style is set
// on the open font. A new entry can move the others in memory, so no reference into _faces may be
// held across this call.
FaceId FontLibrary::AddFace(const std::string& file, int index, const std::string& family, bool syntheticBold) {
  for (std::size_t i = 0; i < _faces.size(); ++i) {
    const FontFace& f = _faces[i];
    if (f.file == file && f.index == index && f.syntheticBold == syntheticBold) return static_cast<FaceId>(i);
  }
  _faces.push_back({file, index, family, syntheticBold, false});
  return static_cast<FaceId>(_faces.size() - 1);
}

bool FontLibrary::LoadConfig() {
  if (_config) return true;
  // A failed load is neither tried nor logged again until Shutdown clears the flag.
  if (_configFailed) return false;
  _config = FcInitLoadConfigAndFonts();
  _configFailed = _config == nullptr;
  if (_configFailed) Debug::LogError("text: fontconfig could not load its configuration; no text can be drawn");
  return !_configFailed;
}

// Stops at the first face that opens: each open reads its font's tables, and the others open when text needs them.
bool FontLibrary::AnyRoleOpens() {
  // Looks at regular faces only. One that fails to open is marked broken on the way, and Font then
  // refuses it without another try.
  for (const auto& faces : _roleFaces)
    if (faces[0] != kNoFace && Font(faces[0], 16, Shaping{})) return true;
  return false;
}

// On success _config is still null: fontconfig is loaded later, and only if SystemFaceFor has to
// search for a character.
bool FontLibrary::InitFromRecord(const std::string& key) {
  FontChoice choice;
  if (!FontChoiceCache::Load(_choiceFile, key, choice)) return false;
  _faces = std::move(choice.faces);
  _roleFaces = choice.roleFaces;
  // A record whose files no longer open is no better than none: fontconfig decides again.
  if (!AnyRoleOpens()) {
    // Clearing the faces also drops their broken marks, so a file that fontconfig names again gets
    // a fresh try.
    CloseFonts();
    _faces.clear();
    for (auto& faces : _roleFaces) faces = {kNoFace, kNoFace};
    return false;
  }
  for (const auto& [family, message] : choice.missing) {
    if (ReportedMissing().insert(family).second) Debug::LogWarning(message);
  }
  return true;
}

void FontLibrary::SaveRecord(const std::string& key,
                             const std::vector<std::pair<std::string, std::string>>& missing) const {
  FontChoice choice{_faces, _roleFaces, missing};
  std::vector<std::string> dependsOn;
  auto add = [&](FcStrList* list) {
    if (!list) return;
    while (FcChar8* path = FcStrListNext(list)) dependsOn.emplace_back(reinterpret_cast<const char*>(path));
    // This frees the list, which is why the paths were copied into strings first.
    FcStrListDone(list);
  };
  add(FcConfigGetConfigFiles(_config));
  add(FcConfigGetConfigDirs(_config));
  add(FcConfigGetFontDirs(_config));
  // Where a user's own configuration would be: one appearing later changes the choice.
  const char* home = std::getenv("HOME");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // An empty XDG_CONFIG_HOME counts as unset: HOME=/h then gives /h/.config. With neither variable
  // the result is empty and these paths are left out.
  const std::string configHome = xdg && *xdg ? std::string(xdg) : home ? std::string(home) + "/.config" : "";
  if (!configHome.empty()) {
    dependsOn.push_back(configHome + "/fontconfig");
    dependsOn.push_back(configHome + "/fontconfig/fonts.conf");
    dependsOn.push_back(configHome + "/fontconfig/conf.d");
  }
  if (home) {
    dependsOn.push_back(std::string(home) + "/.fonts.conf");
    dependsOn.push_back(std::string(home) + "/.fonts.conf.d");
  }
  // A folder that cannot be written only costs the next start a fontconfig lookup: nothing to report.
  FontChoiceCache::Save(_choiceFile, key, choice, dependsOn);
}

bool FontLibrary::Init(const std::array<std::string, kRoleCount>& families) {
  // A second call ignores its families; choosing again takes a Shutdown first.
  if (_ready) return true;
  const std::string key = _choiceFile.empty() ? std::string() : FontChoiceCache::Key(families);
  if (!_choiceFile.empty() && InitFromRecord(key)) {
    _ready = true;
    return true;
  }
  if (!LoadConfig()) return false;
  std::vector<std::pair<std::string, std::string>> missing;
  bool any = false;
  // Several roles may name one family: fontconfig is asked once for each family (each match costs about 0.5 ms).
  std::map<std::string, std::array<FaceId, 2>, std::less<>> resolved;
  for (int role = 0; role < kRoleCount; ++role) {
    const std::string& family = families[static_cast<std::size_t>(role)];
    auto& faces = _roleFaces[static_cast<std::size_t>(role)];
    faces = {kNoFace, kNoFace};
    if (auto done = resolved.find(family); done != resolved.end()) {
      faces = done->second;
      any = any || faces[0] != kNoFace;
      continue;
    }
    // Entered before the match, so that a family for which fontconfig returns nothing is not asked
    // for again by a later role.
    resolved[family] = faces;
    FcPattern* regular = Match(family, false);
    if (!regular) continue;
    const bool found = HasFamily(regular, family);
    const std::string file = PatternString(regular, FC_FILE);
    const int index = PatternInt(regular, FC_INDEX, 0);
    const std::string matchedFamily = PatternString(regular, FC_FAMILY);
    FcPatternDestroy(regular);
    // The substitute still becomes the role's face below; only the warning and the search for a
    // bold face depend on found.
    if (!found) {
      std::string message = "text: font family \"" + family + "\" for ";
      message += kRoleNames[role];
      message += " text is not installed (install the package ";
      message += TextRasterizer::PackageFor(static_cast<FontRole>(role));
      message += "); using \"";
      message += matchedFamily;
      message += "\" from ";
      message += file;
      message += " instead";
      if (ReportedMissing().insert(family).second) Debug::LogWarning(message);
      // Kept even if this process has already logged it, so that a later process starting from the
      // record can give the warning.
      missing.emplace_back(family, std::move(message));
    }
    faces[0] = AddFace(file, index, matchedFamily, false);
    faces[1] = kNoFace;
    // A substituted family skips this search and gets a synthetic bold of the same file.
    if (found) {
      if (FcPattern* bold = Match(family, true)) {
        // fontconfig's own synthetic rule reports a regular face as bold with embolden set; that is no bold face.
        FcBool embolden = FcFalse;
        FcPatternGetBool(bold, FC_EMBOLDEN, 0, &embolden);
        const std::string boldFile = PatternString(bold, FC_FILE);
        // A separate bold face must have the family asked for, enough weight and no emboldening,
        // and must differ from the regular one in file or index. One collection file can hold
        // both, say regular at index 0 and bold at index 1, so an equal file name alone does not
        // rule it out.
        if (HasFamily(bold, family) && PatternInt(bold, FC_WEIGHT, 0) >= FC_WEIGHT_BOLD && !embolden &&
            !(boldFile == file && PatternInt(bold, FC_INDEX, 0) == index)) {
          faces[1] = AddFace(PatternString(bold, FC_FILE), PatternInt(bold, FC_INDEX, 0),
                             PatternString(bold, FC_FAMILY), false);
        }
        FcPatternDestroy(bold);
      }
    }
    // Same file and index as the regular face, but an entry of its own, which OpenSetUp gives the
    // bold style.
    if (faces[1] == kNoFace) faces[1] = AddFace(file, index, matchedFamily, true);
    resolved[family] = faces;
    any = true;
  }
  // A face that fontconfig lists but SDL_ttf cannot open is as good as none.
  if (!any || !AnyRoleOpens()) {
    Debug::LogError(
        "text: fontconfig offers no usable font at all; no text can be drawn (install the package fonts-dejavu-core)");
    // Also releases the configuration and clears its failure flag, so a later Init starts from
    // nothing.
    Shutdown();
    return false;
  }
  // Reached only after a face has opened, so a choice that cannot draw is not recorded.
  if (!_choiceFile.empty()) SaveRecord(key, missing);
  _ready = true;
  return true;
}

void FontLibrary::Shutdown() {
  // Fonts close before their files are unmapped: an open font reads from the mapping and would
  // otherwise point into released memory.
  CloseFonts();
  _files.clear();
  _faces.clear();
  _systemFaces.clear();
  for (auto& faces : _roleFaces) faces = {kNoFace, kNoFace};
  if (_config) FcConfigDestroy(_config);
  _config = nullptr;
  _configFailed = false;
  _ready = false;
}

// On any failure, or for an empty file, no data is set, and Open takes that as the sign to use
// SDL_ttf's own reader.
FontLibrary::MappedFile::MappedFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    // The mapping stays valid after the descriptor is closed below.
    void* data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      _data = data;
      _size = static_cast<std::size_t>(st.st_size);
    }
  }
  ::close(fd);
}

FontLibrary::MappedFile::~MappedFile() {
  if (_data) ::munmap(_data, _size);
}

// All sizes and shapings of a file share one mapping, which therefore has to outlive every font
// opened from it. A failed mapping is remembered too and not tried again.
TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize) {
  auto it = _files.find(face.file);
  if (it == _files.end()) it = _files.emplace(face.file, std::make_unique<MappedFile>(face.file)).first;
  const MappedFile& mapped = *it->second;
  // A file that would not map (a pipe, a special file) opens through SDL_ttf's own reader, as ever.
  if (!mapped.Data() || mapped.Size() > static_cast<std::size_t>(INT32_MAX))
    return TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  // SDL takes the length as an int, hence the size limit above, and reads the mapped bytes in
  // place.
  SDL_RWops* rw = SDL_RWFromConstMem(mapped.Data(), static_cast<int>(mapped.Size()));
  if (!rw) return nullptr;
  return TTF_OpenFontIndexRW(rw, 1, pixelSize, face.index);  // the font closes the reader
}

// Closes at most one font, the least recently used from before the current generation. With
// lastUse 3, 5 and 7 at generation 7, the font with 3 goes.
void FontLibrary::EvictIfFull() {
  if (static_cast<int>(_fonts.size()) < kMaxOpenFonts) return;
  auto oldest = _fonts.end();
  for (auto it = _fonts.begin(); it != _fonts.end(); ++it) {
    if (it->second.lastUse >= _generation) continue;  // in use by the current call
    if (oldest == _fonts.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
  }
  // Every open font is in use by the current call, which may still hold the pointers, so the cache
  // grows past its limit instead.
  if (oldest == _fonts.end()) return;
  TTF_CloseFont(oldest->second.font);
  _fonts.erase(oldest);
}

// The library keeps ownership of the returned font, and callers must not close it. Null means the
// id is out of range or the face does not open.
TTF_Font* FontLibrary::Font(FaceId face, int pixelSize, Shaping shaping) {
  if (face < 0 || static_cast<std::size_t>(face) >= _faces.size()) return nullptr;
  FontFace& f = _faces[static_cast<std::size_t>(face)];
  if (f.broken) return nullptr;
  const FontKey key{face, pixelSize, shaping.rightToLeft, shaping.script};
  if (auto it = _fonts.find(key); it != _fonts.end()) {
    // Counts as used in this generation, which shields the font from EvictIfFull.
    it->second.lastUse = _generation;
    return it->second.font;
  }
  // While measuring, one font for each face and shaping is resized instead of opening one for each
  // size: trying 40, 20 and 30 opens once and resizes twice. A resize also changes the font behind
  // a pointer returned earlier, so only the latest size can be relied on.
  if (_measuring) {
    const ProbeKey probeKey{face, shaping.rightToLeft, shaping.script};
    if (auto it = _probes.find(probeKey); it != _probes.end()) {
      if (it->second.pixelSize == pixelSize) return it->second.font;
      // SDL_ttf sets a new size the way it sets the first: the metrics are those of a font opened at it.
      if (TTF_SetFontSize(it->second.font, pixelSize) == 0) {
        it->second.pixelSize = pixelSize;
        return it->second.font;
      }
      // A font that refuses the new size is dropped, and a fresh one is opened at that size below.
      TTF_CloseFont(it->second.font);
      _probes.erase(it);
    }
    TTF_Font* font = OpenSetUp(f, pixelSize, shaping);
    if (font) _probes.emplace(probeKey, Probe{font, pixelSize});
    return font;
  }
  EvictIfFull();
  // A measuring font left at this size (a best-fit search that ended where the text is drawn) becomes the size's
  // own font, with its glyphs and shaping plan; the next search opens another.
  TTF_Font* font = nullptr;
  if (auto it = _probes.find(ProbeKey{face, shaping.rightToLeft, shaping.script});
      it != _probes.end() && it->second.pixelSize == pixelSize) {
    font = it->second.font;
    // Ownership passes to _fonts here; left in both maps, the font would be closed twice by
    // CloseFonts.
    _probes.erase(it);
  } else {
    font = OpenSetUp(f, pixelSize, shaping);
  }
  if (font) _fonts.emplace(key, OpenFont{font, _generation});
  return font;
}

TTF_Font* FontLibrary::OpenSetUp(FontFace& f, int pixelSize, Shaping shaping) {
  TTF_Font* font = Open(f, pixelSize);
  if (!font) {
    // The mark covers every size and shaping of this face, so the failure is logged once and not
    // on each later request.
    f.broken = true;
    Debug::LogError("text: cannot open font " + f.file + " (" + TTF_GetError() + "); text falls back to other fonts");
    return nullptr;
  }
  if (f.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // HarfBuzz joins Arabic only when told both the script and the direction, and picks a script's own mark and
  // ligature rules (marks on Vietnamese capitals, Thai stacking) only when told the script.
  TTF_SetFontDirection(font, shaping.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  if (shaping.script != 0) {
    // Unpacks the four-letter script tag, highest byte first: 0x41726162 gives "Arab". A script of
    // 0 leaves the font without a script name.
    const char tag[5] = {static_cast<char>(shaping.script >> 24), static_cast<char>(shaping.script >> 16),
                         static_cast<char>(shaping.script >> 8), static_cast<char>(shaping.script), '\0'};
    TTF_SetFontScriptName(font, tag);
  }
  return font;
}

// Faces and file mappings stay, so Font can open the same ids again afterwards.
void FontLibrary::CloseFonts() {
  for (auto& [key, open] : _fonts) TTF_CloseFont(open.font);
  _fonts.clear();
  for (auto& [key, probe] : _probes) TTF_CloseFont(probe.font);
  _probes.clear();
}

bool FontLibrary::Provides(FaceId face, int pixelSize, char32_t cp) {
  // The default Shaping can differ from the one the text is drawn with, so asking may open a
  // second font of the same face and size.
  TTF_Font* font = Font(face, pixelSize, Shaping{});
  return font && TTF_GlyphIsProvided32(font, cp) != 0;
}

// Answers are kept by character alone, failures included, so fontconfig is searched once for each
// character until Shutdown. What is kept is the face as matched; a bold request derives its
// synthetic twin from that.
FaceId FontLibrary::SystemFaceFor(char32_t cp, bool bold, int pixelSize) {
  auto it = _systemFaces.find(cp);
  if (it == _systemFaces.end()) {
    FaceId found = kNoFace;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    if (pattern && wanted && LoadConfig()) {
      FcCharSetAddChar(wanted, cp);
      FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
      FcConfigSubstitute(_config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = FcFontMatch(_config, pattern, &result)) {
        FcCharSet* has = nullptr;
        const std::string file = PatternString(match, FC_FILE);
        // fontconfig returns its nearest font even when none has the character, so the match's own
        // character set has to confirm it.
        if (!file.empty() && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has &&
            FcCharSetHasChar(has, cp)) {
          found = AddFace(file, PatternInt(match, FC_INDEX, 0), PatternString(match, FC_FAMILY), false);
        }
        FcPatternDestroy(match);
      }
    }
    if (wanted) FcCharSetDestroy(wanted);
    if (pattern) FcPatternDestroy(pattern);
    it = _systemFaces.emplace(cp, found).first;
  }
  FaceId face = it->second;
  if (face == kNoFace) return kNoFace;
  if (bold) {
    // A copy, because AddFace may grow _faces and leave a reference to this entry dangling.
    const FontFace copy = _faces[static_cast<std::size_t>(face)];
    face = AddFace(copy.file, copy.index, copy.family, true);
  }
  // The opened font has the last word: if it fails to open or lacks the glyph, the match is
  // refused at this size.
  return Provides(face, pixelSize, cp) ? face : kNoFace;
}

// Tries the preferred face, the role faces, then the system's fonts, and settles at last for a
// face without the character. The result is kNoFace only when neither the preferred face nor any
// role's face of this weight opens.
FaceId FontLibrary::FaceFor(char32_t cp, FaceId preferred, bool bold, int pixelSize) {
  if (Provides(preferred, pixelSize, cp)) return preferred;
  // The order decides the look of shared characters: a Han character that the preferred face lacks
  // is drawn by the Cjk role's face before the Japanese one if both have it.
  for (FontRole role : {FontRole::Latin, FontRole::Cjk, FontRole::Japanese, FontRole::TraditionalChinese,
                        FontRole::Thai, FontRole::Arabic}) {
    FaceId face = RoleFace(role, bold);
    if (face != preferred && Provides(face, pixelSize, cp)) return face;
  }
  if (FaceId face = SystemFaceFor(cp, bold, pixelSize); face != kNoFace) return face;
  // No candidate has the character, so the preferred face draws its own missing-glyph box.
  if (preferred != kNoFace && Font(preferred, pixelSize, Shaping{})) return preferred;
  // The preferred face does not open: any face that does draws the missing-glyph box instead.
  for (const auto& faces : _roleFaces) {
    if (Font(faces[bold ? 1 : 0], pixelSize, Shaping{})) return faces[bold ? 1 : 0];
  }
  return kNoFace;
}

}  // namespace platform
