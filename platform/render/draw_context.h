// What a drawing component gets while the frame's draw list is built: the list, the world -> design-pixel
// matrix of the main camera, the opacity inherited from canvas groups, and helpers that append meshes and
// textured quads through a matrix. Components of other layers (figures) draw through the same helpers.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"

namespace platform {

// The finished triangles of one AddMesh call (design pixels, final colours) and what they were made from, so a
// drawer whose mesh, matrix, colour and clip are unchanged appends the same triangles without redoing them.
struct MeshCache {
  const Mesh* source = nullptr;
  std::size_t sourceVertices = 0, sourceIndices = 0;
  Affine2D toDesign;
  Color tint;
  float clipMaxX = 0;
  bool valid = false;
  Mesh drawn;
};

class DrawContext {
 public:
  DrawContext(DrawList& list, const Affine2D& worldToDesign) : _list(list), _worldToDesign(worldToDesign) {}

  DrawList& List() { return _list; }
  DrawStats& Counters() { return _list.Counters(); }
  const Affine2D& WorldToDesign() const { return _worldToDesign; }
  // Opacity multiplied into every colour appended (canvas groups); 1 in the world pass.
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }

  // Appends `mesh` with positions mapped by `toDesign` and colours multiplied by `tint` (and Alpha()). With
  // `replaceRgb`, vertex colours take its colour and multiply alphas (outline copies). With clipMaxX >= 0
  // only the part of the mesh left of x = clipMaxX (in mesh space) is drawn (horizontal fills).
  void AddMesh(const Mesh& mesh, const Affine2D& toDesign, Color tint, const Color* replaceRgb = nullptr,
               float clipMaxX = -1);
  // AddMesh without an outline colour, through `cache`: rebuilt only when the mesh, matrix, tint (with Alpha())
  // or clip differ from what the cache was made from.
  void AddMeshCached(MeshCache& cache, const Mesh& mesh, const Affine2D& toDesign, Color tint, float clipMaxX = -1);
  // A textured quad: corners in order top-left, top-right, bottom-right, bottom-left (mesh space) through
  // `toDesign`.
  void AddQuad(TextureId texture, const Vec2 corners[4], const Affine2D& toDesign, Color color);

 private:
  DrawList& _list;
  Affine2D _worldToDesign;
  float _alpha = 1;
};

}  // namespace platform
