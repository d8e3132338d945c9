// The frame's draw list: what every drawing component (world renderers, UI graphics, figures, text) emits and what
// a backend draws. Coordinates are design pixels of the 720 x 1334 portrait frame, origin at its top-left, y down;
// the backend maps them to the window (letterboxed) or to a screenshot surface. Textures are images registered
// with the backend by id; id 0 draws untextured (vertex colours only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/pod_vector.h"

namespace platform {

inline constexpr float kDesignWidth = 720.f;
inline constexpr float kDesignHeight = 1334.f;
inline constexpr float kPixelsPerUnit = 100.f;

using TextureId = uint32_t;

struct DrawVertex {
  Vec2 position;  // design pixels
  Color color;
  Vec2 uv;  // 0-1 across the texture; ignored when the command has no texture
};

// What one frame drew: commands and triangles come from the list, the rest from the components that emitted.
struct DrawStats {
  uint32_t commands = 0;
  uint32_t triangles = 0;
  uint32_t sprites = 0;  // sprite renderers and images
  uint32_t lines = 0;    // line renderers
  uint32_t texts = 0;    // texts and text meshes
};

struct DrawCommand {
  TextureId texture = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

using DrawVertices = PodVector<DrawVertex>;
using DrawIndices = PodVector<uint32_t>;

class DrawList {
 public:
  // Appends triangles; `indices` index into `vertices` (three a triangle). Consecutive calls with the same texture
  // merge into one command.
  void AddTriangles(TextureId texture, const DrawVertex* vertices, uint32_t vertexCount, const uint32_t* indices,
                    uint32_t indexCount);
  // The same, with the vertices written by the caller: returns where the `vertexCount` vertices go (valid until
  // the next append), or nullptr when there is nothing to draw.
  DrawVertex* AddTrianglesInPlace(TextureId texture, uint32_t vertexCount, const uint32_t* indices,
                                  uint32_t indexCount);
  // The same for indices the caller has checked are all below `vertexCount` (a mesh checked once and drawn
  // every frame): no triangle is dropped, so there is nothing to test.
  DrawVertex* AddCheckedTrianglesInPlace(TextureId texture, uint32_t vertexCount, const uint32_t* indices,
                                         uint32_t indexCount) {
    if (vertexCount == 0 || indexCount < 3) return nullptr;
    const auto base = static_cast<uint32_t>(_vertices.size());
    DrawVertex* vertices = _vertices.Grow(vertexCount);
    if (_commands.empty() || _commands.back().texture != texture)
      _commands.push_back({texture, static_cast<uint32_t>(_indices.size()), 0});
    const uint32_t count = indexCount / 3 * 3;
    uint32_t* out = _indices.Grow(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = base + indices[i];
    _commands.back().indexCount += count;
    return vertices;
  }
  // Raw appends for drawers that replay triangles made earlier: vertices as they are, then triangles whose
  // indices (valid already) are offset by `base`. A command is started for `texture` as AddTriangles would.
  void AppendVertices(const DrawVertex* vertices, uint32_t count) { _vertices.Append(vertices, count); }
  void AppendIndices(TextureId texture, uint32_t base, const uint32_t* indices, uint32_t count);
  // The same, with vertex i made by `make(i)` as it is appended.
  template <class F>
  void AddTrianglesWith(TextureId texture, uint32_t vertexCount, const uint32_t* indices, uint32_t indexCount,
                        F&& make) {
    if (vertexCount == 0 || indexCount < 3) return;
    DrawVertex* out = _vertices.Grow(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) out[i] = make(i);
    AddIndices(texture, static_cast<uint32_t>(_vertices.size()) - vertexCount, vertexCount, indices, indexCount);
  }
  // A quad from four corners in order (top-left, top-right, bottom-right, bottom-left) with the whole texture.
  void AddQuad(TextureId texture, const Vec2 corners[4], Color color);
  // Drops the content and the counters, keeping the buffers' capacity (an idle frame allocates nothing).
  void Clear();

  // The colour the frame is cleared to before the triangles (the main camera's background).
  void SetClearColor(Color c) { _clearColor = c; }
  Color ClearColor() const { return _clearColor; }
  // Emitters count what they drew here; Stats() adds the command and triangle counts.
  DrawStats& Counters() { return _counters; }
  DrawStats Stats() const;

  const DrawVertices& Vertices() const { return _vertices; }
  const DrawIndices& Indices() const { return _indices; }
  const std::vector<DrawCommand>& Commands() const { return _commands; }

 private:
  // Appends the triangles of `indices` over the vertices from `base` on (dropping any that index past them).
  void AddIndices(TextureId texture, uint32_t base, uint32_t vertexCount, const uint32_t* indices, uint32_t indexCount);

  DrawVertices _vertices;
  DrawIndices _indices;
  std::vector<DrawCommand> _commands;
  Color _clearColor = Color::Black();
  DrawStats _counters;
};

}  // namespace platform
