/*
 * Owns the pixels of live textures and mirrors each registration and release to the attached
 * renderers. A renderer that attaches late is sent what is already stored, so the order of loading
 * and attaching does not matter.
 */
#include "platform/render/textures.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/backend/renderer.h"

namespace platform {
namespace {

struct State {
  TextureId next = 1;
  std::unordered_map<TextureId, Image> images;
  std::vector<Renderer*> renderers;
};

// Never freed: sprites and caches release their textures from static destructors at exit, in any order.
State& S() {
  static State* s = new State();
  return *s;
}

}  // namespace

TextureId Textures::Register(Image image) {
  // Also refuses a buffer shorter than its dimensions claim: 10 x 10 needs 400 bytes.
  if (image.Empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return 0;
  State& s = S();
  const TextureId id = s.next++;
  const Image& stored = s.images.emplace(id, std::move(image)).first->second;
  for (Renderer* r : s.renderers) r->RegisterTexture(id, stored);
  return id;
}

void Textures::Release(TextureId id) {
  State& s = S();
  // Erasing first means a repeated release finds nothing and renderers are not told twice.
  if (id == 0 || s.images.erase(id) == 0) return;
  for (Renderer* r : s.renderers) r->UnregisterTexture(id);
}

const Image* Textures::Get(TextureId id) {
  auto& images = S().images;
  auto it = images.find(id);
  return it == images.end() ? nullptr : &it->second;
}

void Textures::Attach(Renderer* renderer) {
  State& s = S();
  // A second attach is ignored, otherwise the renderer would receive each texture twice.
  if (!renderer || std::find(s.renderers.begin(), s.renderers.end(), renderer) != s.renderers.end()) return;
  s.renderers.push_back(renderer);
  for (const auto& [id, image] : s.images) renderer->RegisterTexture(id, image);
}

void Textures::Detach(Renderer* renderer) {
  std::erase(S().renderers, renderer);
}

std::size_t Textures::Count() {
  return S().images.size();
}

}  // namespace platform
