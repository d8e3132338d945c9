// Triangle meshes and the tessellators that make them: filled circles and rings, polygons (ear clipping, concave
// allowed), rectangles with rounded corners, and stroked polylines with mitred or bevelled joins. Vector sprites are
// tessellated once at load; line renderers stroke into reused buffers every frame. No allocation once the output
// buffers have grown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"

namespace platform {

// One texture's run of a mesh: vertices [firstVertex, +vertexCount), indices relative to firstVertex.
struct MeshPart {
  TextureId texture = 0;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct Mesh {
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshPart> parts;

  // Starts a new part for `texture` unless the last part already uses it; returns the base vertex of the part.
  uint32_t BeginPart(TextureId texture);
  // Appends a vertex to the current part; returns its index relative to the part.
  uint32_t AddVertex(Vec2 position, Color color, Vec2 uv = {});
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  void Clear();
  bool Empty() const { return indices.empty(); }
};

// Segments for a circle of `radius` pixels: about one every 4 px, 12 to 96.
int CircleSegments(float radius);
void AddCircle(Mesh& mesh, Vec2 center, float radius, Color color);
// A ring between two radii (an outline centred on a circle's edge).
void AddRing(Mesh& mesh, Vec2 center, float innerRadius, float outerRadius, Color color);
// A simple polygon (either winding, concave allowed). False when it has fewer than 3 distinct points; a
// self-intersecting outline is filled as a fan from its first point.
bool AddPolygon(Mesh& mesh, const Vec2* points, std::size_t count, Color color);
// An axis-aligned rectangle from `min` with `size`; corners rounded by `radius` (clamped to half the short side).
void AddRect(Mesh& mesh, Vec2 min, Vec2 size, float radius, Color color);
// A white unit square (0..1, y down), made once: plain quads of the UI (images without a sprite, list rows).
const Mesh& UnitQuad();
// The closed outline of the same rectangle, stroked `width` wide centred on its edge.
void AddRectOutline(Mesh& mesh, Vec2 min, Vec2 size, float radius, float width, Color color);

// Strokes a polyline. `widths` and `colors` give one value per point. Repeated points are skipped; with fewer
// than two distinct points nothing is drawn. Joins are mitred, or bevelled where the turn is sharp. Appends to the
// output; the indices written are indices into `outVertices`.
void StrokePolyline(const Vec2* points, std::size_t count, bool closed, const float* widths, const Color* colors,
                    std::vector<DrawVertex>& outVertices, std::vector<uint32_t>& outIndices);
void AddPolyline(Mesh& mesh, const Vec2* points, std::size_t count, bool closed, float width, Color color);

}  // namespace platform
