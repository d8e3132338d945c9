/*
 * Builds a frame in three arrays: vertices, indices into them, and commands that each cover a run
 * of indices with one texture. An append places the vertices first, because their starting
 * position is the offset added to the caller's indices. It then extends the last command, or
 * starts another when the texture differs, so triangles stay in call order.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

namespace platform {

void DrawList::AddTriangles(TextureId texture, const DrawVertex* vertices, uint32_t vertexCount,
                            const uint32_t* indices, uint32_t indexCount) {
  if (DrawVertex* out = AddTrianglesInPlace(texture, vertexCount, indices, indexCount))
    std::copy(vertices, vertices + vertexCount, out);
}

DrawVertex* DrawList::AddTrianglesInPlace(TextureId texture, uint32_t vertexCount, const uint32_t* indices,
                                          uint32_t indexCount) {
  // With no vertices or less than one whole triangle, nothing is appended, not even a command.
  if (vertexCount == 0 || indexCount < 3) return nullptr;
  const std::size_t base = _vertices.size();
  _vertices.resize(base + vertexCount);
  AddIndices(texture, static_cast<uint32_t>(base), vertexCount, indices, indexCount);
  // Formed after the resize, which may move the buffer.
  return _vertices.data() + base;
}

void DrawList::AddIndices(TextureId texture, uint32_t b, uint32_t vertexCount, const uint32_t* indices,
                          uint32_t indexCount) {
  if (_commands.empty() || _commands.back().texture != texture)
    _commands.push_back({texture, static_cast<uint32_t>(_indices.size()), 0});
  const std::size_t first = _indices.size();
  const uint32_t triangles = indexCount / 3;
  // Makes room for the whole triangles and ignores leftover indices: 8 indices give 2 triangles
  // and 6 slots.
  _indices.resize(first + std::size_t{triangles} * 3);
  uint32_t* out = _indices.data() + first;
  bool outside = false;
  for (uint32_t i = 0; i < triangles * 3; ++i) outside |= indices[i] >= vertexCount;
  if (!outside) {  // the usual case: every triangle kept, a straight copy
    for (uint32_t i = 0; i < triangles * 3; ++i) out[i] = b + indices[i];
    _commands.back().indexCount += triangles * 3;
    return;
  }
  for (uint32_t i = 0; i < triangles * 3; i += 3) {
    // Indices past the vertices would read out of bounds in the backend: drop the triangle.
    if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
    out[0] = b + indices[i];
    out[1] = b + indices[i + 1];
    out[2] = b + indices[i + 2];
    out += 3;
  }
  // Cuts off the slots of dropped triangles: with one of three dropped, kept is 6 and the last 3
  // slots go.
  const auto kept = static_cast<uint32_t>(out - (_indices.data() + first));
  _indices.resize(first + kept);
  _commands.back().indexCount += kept;
}

void DrawList::AppendIndices(TextureId texture, uint32_t base, const uint32_t* indices, uint32_t count) {
  if (_commands.empty() || _commands.back().texture != texture)
    _commands.push_back({texture, static_cast<uint32_t>(_indices.size()), 0});
  uint32_t* out = _indices.Grow(count);
  // Copied without a range test, so the caller must pass whole triangles.
  for (uint32_t i = 0; i < count; ++i) out[i] = base + indices[i];
  _commands.back().indexCount += count;
}

void DrawList::AddQuad(TextureId texture, const Vec2 corners[4], Color color) {
  const DrawVertex v[4] = {{corners[0], color, {0, 0}},
                           {corners[1], color, {1, 0}},
                           {corners[2], color, {1, 1}},
                           {corners[3], color, {0, 1}}};
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  static constexpr uint32_t kIdx[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(texture, v, 4, kIdx, 6);
}

void DrawList::Clear() {
  _vertices.clear();
  _indices.clear();
  _commands.clear();
  _counters = {};
}

DrawStats DrawList::Stats() const {
  DrawStats s = _counters;
  // Counted at the call, replacing whatever the copied counters held in these two fields.
  s.commands = static_cast<uint32_t>(_commands.size());
  s.triangles = static_cast<uint32_t>(_indices.size() / 3);
  return s;
}

}  // namespace platform
