// SDL_mixer and SDL_image, opened when first needed (dlopen) rather than linked: a run that plays no sound through
// SDL and reads or writes no picture (every headless run without a screenshot) never loads them, nor the dozens of
// codec libraries they bring, which would otherwise cost the dynamic loader a large part of the start-up.
// The headers still give the types and signatures; the functions are reached through these tables.
#pragma once

#include <string>

#include <SDL_image.h>
#include <SDL_mixer.h>

namespace platform::media {

struct MixerApi {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
};

struct ImageApi {
  decltype(&IMG_Load) Load;
  decltype(&IMG_SavePNG) SavePNG;
};

// The mixer's functions, the library opened on the first call; nullptr when it cannot be opened or lacks a
// function, with `error` (when given) naming the library and what the loader said. Later calls answer alike.
const MixerApi* Mixer(std::string* error = nullptr);
const ImageApi* Images(std::string* error = nullptr);

}  // namespace platform::media
