// Drawing a DrawList with an SDL renderer, shared by both backends: textures made on first use from the texture
// registry, vertices converted once a frame into a reused buffer, one SDL_RenderGeometry call per command, the
// design frame letterboxed into the output. SoftwareFrame renders into a 720 x 1334 surface with SDL's software
// renderer (no window, no video driver needed) and writes PNGs.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/render/display.h"
#include "platform/render/draw_list.h"

namespace platform {

class SdlTextureSet {
 public:
  explicit SdlTextureSet(SDL_Renderer* renderer = nullptr) : _renderer(renderer) {}
  ~SdlTextureSet() { Clear(); }
  SdlTextureSet(const SdlTextureSet&) = delete;
  SdlTextureSet& operator=(const SdlTextureSet&) = delete;
  void SetRenderer(SDL_Renderer* renderer);
  // The SDL texture of `id`, made from the registry on first use; nullptr for 0 or an unknown id.
  SDL_Texture* Get(TextureId id);
  void Drop(TextureId id);
  void Clear();
  std::size_t Count() const { return _textures.size(); }

 private:
  SDL_Renderer* _renderer;
  std::unordered_map<TextureId, SDL_Texture*> _textures;
};

// Clears the output to black, the design frame's viewport to the list's clear colour, and draws the list into it.
void DrawListWithSdl(SDL_Renderer* renderer, const DrawList& list, SdlTextureSet& textures, const Display& output,
                     std::vector<SDL_Vertex>& scratch);

class SoftwareFrame {
 public:
  SoftwareFrame();
  ~SoftwareFrame();
  SoftwareFrame(const SoftwareFrame&) = delete;
  SoftwareFrame& operator=(const SoftwareFrame&) = delete;

  // False (with the SDL error) when the surface or renderer could not be made.
  bool Ok(std::string* error = nullptr) const;
  void Render(const DrawList& list);
  bool SavePng(const std::string& path, std::string& error);
  // The RGBA8 pixel at (x, y) of the last render (design px); zeros outside.
  void PixelAt(int x, int y, uint8_t rgba[4]) const;
  SdlTextureSet& Textures() { return _textures; }

 private:
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SdlTextureSet _textures;
  std::vector<SDL_Vertex> _scratch;
  Display _display{720, 1334};
  std::string _error;
};

}  // namespace platform
