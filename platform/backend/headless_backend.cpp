/*
 * Takes input from a queue and keeps only a pointer to the drawn list, with its counts added up in
 * Draw. Pixels appear when Raster is called, directly or by Screenshot, and it renders the list as
 * it stands at that moment, not as it was when drawn. Before the first Draw an empty list takes
 * its place.
 */
#include "platform/backend/headless_backend.h"

namespace platform {

void HeadlessInputSource::Poll(std::vector<PointerEvent>& out) {
  // Appends, so events already in out stay ahead of these.
  out.insert(out.end(), _queued.begin(), _queued.end());
  _queued.clear();
}

void HeadlessRenderer::RegisterTexture(TextureId id, const Image&) {
  ++_textureCount;
  if (_raster) _raster->Textures().Drop(id);  // a replaced texture is made again from the new pixels
}

void HeadlessRenderer::UnregisterTexture(TextureId id) {
  if (_textureCount > 0) --_textureCount;
  if (_raster) _raster->Textures().Drop(id);
}

void HeadlessRenderer::Draw(const DrawList& list) {
  _frame = &list;
  _last = list.Stats();
  ++_totals.frames;
  _totals.commands += _last.commands;
  _totals.triangles += _last.triangles;
  _totals.sprites += _last.sprites;
  _totals.lines += _last.lines;
  _totals.texts += _last.texts;
}

const DrawList& HeadlessRenderer::LastFrame() const {
  static const DrawList kNothing;
  return _frame ? *_frame : kNothing;
}

SoftwareFrame& HeadlessRenderer::Raster() {
  if (!_raster) _raster = std::make_unique<SoftwareFrame>();
  _raster->Render(LastFrame());
  return *_raster;
}

bool HeadlessRenderer::Screenshot(const std::string& path, std::string& error) {
  SoftwareFrame& raster = Raster();
  if (!raster.Ok(&error)) return false;
  return raster.SavePng(path, error);
}

}  // namespace platform
