/*
 * Loads two SDL add-on libraries at run time and hands out tables of their functions. Mixer and
 * Images work alike: the first call opens the library and resolves each name, and later calls
 * repeat the stored answer, failure included. A table is given out only when all its functions
 * were found, so callers need to check just the table for null. The library handle is not closed,
 * as the function pointers need it loaded.
 */
#include "platform/backend/media_libs.h"

#include <dlfcn.h>

namespace platform::media {
namespace {

// The run-time names of the libraries the build found (their major versions are part of the name).
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
constexpr const char* kImageLibrary = "libSDL2_image-2.0.so.0";

template <class Api>
struct Loaded {
  bool tried = false;
  bool ok = false;
  Api api{};
  std::string error;
};

template <class Fn>
bool Resolve(void* lib, const char* name, Fn& out, std::string& error) {
  void* sym = dlsym(lib, name);
  if (!sym) {
    // Keeps the first missing name only, as in "libSDL2_mixer-2.0.so.0 has no Mix_Pause".
    if (error.empty()) error = std::string("has no ") + name;
    return false;
  }
  out = reinterpret_cast<Fn>(sym);
  return true;
}

void* Open(const char* library, std::string& error) {
  // RTLD_NOW makes an unresolved function fail here, with a reason, and not at a later call.
  // RTLD_LOCAL keeps the library's symbols from resolving references in others loaded later.
  void* lib = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    error = std::string(library) + " cannot be opened: " + (why ? why : "unknown loader error");
  }
  return lib;
}

Loaded<MixerApi>& MixerState() {
  static Loaded<MixerApi> s;
  return s;
}

Loaded<ImageApi>& ImageState() {
  static Loaded<ImageApi> s;
  return s;
}

template <class Api>
const Api* Answer(const Loaded<Api>& s, std::string* error) {
  if (!s.ok && error) *error = s.error;
  return s.ok ? &s.api : nullptr;
}

}  // namespace

const MixerApi* Mixer(std::string* error) {
  Loaded<MixerApi>& s = MixerState();
  if (!s.tried) {
    s.tried = true;
    if (void* lib = Open(kMixerLibrary, s.error)) {
      std::string missing;
      MixerApi& a = s.api;
      bool ok = Resolve(lib, "Mix_OpenAudio", a.OpenAudio, missing);
      // Unlike &&, this still calls Resolve after a failure. The table may then be partly filled,
      // but Answer withholds it.
      ok &= Resolve(lib, "Mix_CloseAudio", a.CloseAudio, missing);
      ok &= Resolve(lib, "Mix_QuerySpec", a.QuerySpec, missing);
      ok &= Resolve(lib, "Mix_AllocateChannels", a.AllocateChannels, missing);
      ok &= Resolve(lib, "Mix_QuickLoad_RAW", a.QuickLoad_RAW, missing);
      ok &= Resolve(lib, "Mix_FreeChunk", a.FreeChunk, missing);
      ok &= Resolve(lib, "Mix_PlayChannel", a.PlayChannel, missing);
      ok &= Resolve(lib, "Mix_HaltChannel", a.HaltChannel, missing);
      ok &= Resolve(lib, "Mix_Playing", a.Playing, missing);
      ok &= Resolve(lib, "Mix_Volume", a.Volume, missing);
      ok &= Resolve(lib, "Mix_Pause", a.Pause, missing);
      ok &= Resolve(lib, "Mix_Resume", a.Resume, missing);
      s.ok = ok;
      if (!ok) s.error = std::string(kMixerLibrary) + " " + missing;
    }
  }
  return Answer(s, error);
}

const ImageApi* Images(std::string* error) {
  Loaded<ImageApi>& s = ImageState();
  if (!s.tried) {
    s.tried = true;
    if (void* lib = Open(kImageLibrary, s.error)) {
      std::string missing;
      bool ok = Resolve(lib, "IMG_Load", s.api.Load, missing);
      ok &= Resolve(lib, "IMG_SavePNG", s.api.SavePNG, missing);
      s.ok = ok;
      if (!ok) s.error = std::string(kImageLibrary) + " " + missing;
    }
  }
  return Answer(s, error);
}

}  // namespace platform::media
