// The frame's draw list: what every drawing component (world renderers, UI graphics, figures, text) emits and what
// a backend draws. Coordinates are design pixels of the 720 x 1334 portrait frame, origin at its top-left, y down;
// the backend maps them to the window (letterboxed) or to a screenshot surface. Textures are images registered
// with the backend by id; id 0 draws untextured (vertex colours only).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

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

struct DrawCommand {
  TextureId texture = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class DrawList {
 public:
  // Appends triangles; `indices` index into `vertices` (three a triangle). Consecutive calls with the same texture
  // merge into one command.
  void AddTriangles(TextureId texture, const DrawVertex* vertices, uint32_t vertexCount, const uint32_t* indices,
                    uint32_t indexCount);
  // A quad from four corners in order (top-left, top-right, bottom-right, bottom-left) with the whole texture.
  void AddQuad(TextureId texture, const Vec2 corners[4], Color color);
  void Clear();

  const std::vector<DrawVertex>& Vertices() const { return _vertices; }
  const std::vector<uint32_t>& Indices() const { return _indices; }
  const std::vector<DrawCommand>& Commands() const { return _commands; }

 private:
  std::vector<DrawVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<DrawCommand> _commands;
};

}  // namespace platform
