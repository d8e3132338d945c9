/*
 * Turns a DrawList into SDL geometry calls. DrawListWithSdl paints the output black, fills the
 * viewport with the clear colour, scales the vertices into the caller's scratch buffer and runs
 * the commands in list order, asking SdlTextureSet for their textures. The set keeps what it has
 * made until Drop or Clear, and its textures must go before the renderer they were made with.
 * SoftwareFrame owns a surface, a renderer drawing into it and a texture set, so its pixels can be
 * read back or saved after Render.
 */
#include "platform/backend/sdl_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/media_libs.h"
#include "platform/render/textures.h"

namespace platform {
namespace {

// Clamping comes first so that out-of-range colours saturate instead of wrapping: 1.2 gives 255,
// and 0.5 gives 127.5, rounded to 128.
Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

void SdlTextureSet::SetRenderer(SDL_Renderer* renderer) {
  // The old textures belong to the old renderer, so call this while that renderer still exists.
  Clear();
  _renderer = renderer;
}

SDL_Texture* SdlTextureSet::Get(TextureId id) {
  if (id == 0 || !_renderer) return nullptr;
  if (auto it = _textures.find(id); it != _textures.end()) return it->second;
  const Image* img = Textures::Get(id);
  // Leaving before the map is touched means an image registered later is still found by a later
  // call.
  if (!img || img->Empty()) return nullptr;
  SDL_Texture* tex =
      SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
  if (tex) {
    // The last argument is the length of a row in bytes: four per pixel, with no padding between
    // rows.
    SDL_UpdateTexture(tex, nullptr, img->rgba.data(), img->width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
  _textures[id] = tex;  // a failed texture is remembered as null, not retried every frame
  return tex;
}

void SdlTextureSet::Drop(TextureId id) {
  // Removing the entry, a remembered null included, lets the next Get build the texture again from
  // the registry.
  auto it = _textures.find(id);
  if (it == _textures.end()) return;
  if (it->second) SDL_DestroyTexture(it->second);
  _textures.erase(it);
}

void SdlTextureSet::Clear() {
  for (auto& [id, tex] : _textures)
    if (tex) SDL_DestroyTexture(tex);
  _textures.clear();
}

void DrawListWithSdl(SDL_Renderer* renderer, const DrawList& list, SdlTextureSet& textures, const Display& output,
                     std::vector<SDL_Vertex>& scratch) {
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const ViewportRect v = output.Viewport();
  const SDL_Rect clip{static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)),
                      static_cast<int>(std::ceil(v.width)), static_cast<int>(std::ceil(v.height))};
  const Color bg = list.ClearColor();
  SDL_SetRenderDrawColor(renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
  SDL_RenderFillRect(renderer, &clip);
  SDL_RenderSetClipRect(renderer, &clip);
  // Commands without a texture blend by this renderer setting; textured ones use the mode Get put
  // on the texture.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  const float s = output.Scale();
  const auto& verts = list.Vertices();
  // The capacity survives between frames, so memory is allocated only when a list outgrows all
  // earlier ones.
  scratch.resize(verts.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    const DrawVertex& d = verts[i];
    // Scale first, then shift by the viewport's corner: at scale 0.5 with the viewport at (100,
    // 0), design point (200, 400) lands on (200, 200).
    scratch[i] = {{v.x + d.position.x * s, v.y + d.position.y * s},
                  {ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b), ToByte(d.color.a)},
                  {d.uv.x, d.uv.y}};
  }
  // Signed and unsigned ints may alias; every index is below the vertex count (DrawList checks).
  const int* indices = reinterpret_cast<const int*>(list.Indices().data());
  for (const DrawCommand& c : list.Commands()) {
    if (c.indexCount == 0) continue;
    SDL_Texture* tex = textures.Get(c.texture);
    if (c.texture != 0 && !tex) continue;  // a texture that is gone draws nothing rather than a white block
    // Indices count from the start of the whole list, so each command gets the full vertex array
    // and only the index range moves.
    SDL_RenderGeometry(renderer, tex, scratch.data(), static_cast<int>(scratch.size()), indices + c.firstIndex,
                       static_cast<int>(c.indexCount));
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

SoftwareFrame::SoftwareFrame() {
  // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which PixelAt relies on.
  _surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight), 32,
                                            SDL_PIXELFORMAT_RGBA32);
  if (!_surface) {
    _error = std::string("cannot make the screenshot surface: ") + SDL_GetError();
    return;
  }
  _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) {
    _error = std::string("cannot make the software renderer: ") + SDL_GetError();
    return;
  }
  _textures.SetRenderer(_renderer);
}

SoftwareFrame::~SoftwareFrame() {
  // Textures go before their renderer, and the renderer before the surface it draws into. Leaving
  // it to the destructor of _textures would be too late, as members are destroyed after this body.
  _textures.Clear();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

bool SoftwareFrame::Ok(std::string* error) const {
  if (error) *error = _error;
  return _renderer != nullptr;
}

void SoftwareFrame::Render(const DrawList& list) {
  if (!_renderer) return;
  DrawListWithSdl(_renderer, list, _textures, _display, _scratch);
  // SDL may queue draw calls; the flush puts them on the surface before PixelAt or SavePng reads
  // it.
  SDL_RenderFlush(_renderer);
}

bool SoftwareFrame::SavePng(const std::string& path, std::string& error) {
  if (!_surface) {
    error = _error;
    return false;
  }
  std::string why;
  const media::ImageApi* img = media::Images(&why);
  if (!img) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  if (img->SavePNG(_surface, path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

void SoftwareFrame::PixelAt(int x, int y, uint8_t rgba[4]) const {
  rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
  if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return;
  // Rows are pitch bytes apart, which can exceed width * 4: pixel (2, 3) starts at 3 * pitch + 8.
  const auto* p =
      static_cast<const uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch + x * 4;
  std::copy(p, p + 4, rgba);
}

}  // namespace platform
