/*
 * Moves meshes and quads into design space, applies tint and the context's alpha, and appends them
 * to the draw list. AddMesh takes a direct path for plain meshes, a per-vertex path for colour
 * replacement, and a scratch-buffer path for clipping. AddMeshCached stores the output of AddMesh
 * and appends it again while its inputs stay the same. The scratch buffers and the scratch list
 * are shared by all contexts, so these calls must not overlap across threads.
 */
#include "platform/render/draw_context.h"

namespace platform {
namespace {

// Kept between calls to reuse its capacity; the contents matter only while one mesh part is being
// clipped.
std::vector<DrawVertex>& ScratchVertices() {
  static std::vector<DrawVertex> v;
  return v;
}
std::vector<uint32_t>& ScratchIndices() {
  static std::vector<uint32_t> i;
  return i;
}

Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Colour and uv are blended with the position, so a cut edge keeps the gradient and texture
// placement of the whole triangle.
DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, Color::Lerp(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

}  // namespace

// A negative clipMaxX turns clipping off. The limit is in the mesh's own space and is applied
// before toDesign, so it turns and scales with the mesh.
void DrawContext::AddMesh(const Mesh& mesh, const Affine2D& toDesign, Color tint, const Color* replaceRgb,
                          float clipMaxX) {
  tint.a *= _alpha;
  auto& verts = ScratchVertices();
  auto& idx = ScratchIndices();
  auto finish = [&](DrawVertex v) {
    const Vec3 p = toDesign.Apply(Vec3{v.position.x, v.position.y, 0});
    v.position = {p.x, p.y};
    // Replacement drops the vertex and tint colours but keeps both alphas: a vertex alpha of 0.5,
    // a tint alpha of 0.5 and a replacement alpha of 1 give 0.25.
    v.color = replaceRgb ? Color{replaceRgb->r, replaceRgb->g, replaceRgb->b, replaceRgb->a * v.color.a * tint.a}
                         : Mul(v.color, tint);
    return v;
  };
  if (!replaceRgb && clipMaxX < 0) {
    // The common case (sprites, images): one tight loop per part writing into the list's own buffer.
    for (const MeshPart& part : mesh.parts) {
      // Indices count from the part's first vertex, not from the start of the mesh.
      const DrawVertex* src = mesh.vertices.data() + part.firstVertex;
      DrawVertex* out = _list.AddTrianglesInPlace(part.texture, part.vertexCount, mesh.indices.data() + part.firstIndex,
                                                  part.indexCount);
      // No buffer was provided for this part, so there is nothing to fill.
      if (!out) continue;
      for (uint32_t i = 0; i < part.vertexCount; ++i) {
        const DrawVertex& v = src[i];
        out[i].position = {toDesign.a * v.position.x + toDesign.c * v.position.y + toDesign.tx,
                           toDesign.b * v.position.x + toDesign.d * v.position.y + toDesign.ty};
        out[i].color = Mul(v.color, tint);
        out[i].uv = v.uv;
      }
    }
    return;
  }
  for (const MeshPart& part : mesh.parts) {
    const DrawVertex* src = mesh.vertices.data() + part.firstVertex;
    const uint32_t* srcIdx = mesh.indices.data() + part.firstIndex;
    if (clipMaxX < 0) {
      // Straight into the list: no scratch copy.
      _list.AddTrianglesWith(part.texture, part.vertexCount, srcIdx, part.indexCount,
                             [&](uint32_t i) { return finish(src[i]); });
      continue;
    }
    // Each part has its own texture and is submitted separately, so its vertices and indices start
    // afresh.
    verts.clear();
    idx.clear();
    // Clip each triangle against x <= clipMaxX; the kept part is a convex polygon of up to 4 corners.
    for (uint32_t t = 0; t + 2 < part.indexCount; t += 3) {
      const DrawVertex tri[3] = {src[srcIdx[t]], src[srcIdx[t + 1]], src[srcIdx[t + 2]]};
      DrawVertex poly[4];
      int n = 0;
      // Walks the edges, keeping inside corners and adding a point wherever an edge crosses the
      // limit. One corner outside leaves four points, two outside leave three.
      for (int e = 0; e < 3; ++e) {
        const DrawVertex& a = tri[e];
        const DrawVertex& b = tri[(e + 1) % 3];
        const bool aIn = a.position.x <= clipMaxX, bIn = b.position.x <= clipMaxX;
        if (aIn) poly[n++] = a;
        // The ends lie on different sides, so their x values differ and the division is never by
        // zero. With a limit of 5, an edge from x 2 to x 8 is cut at 3/6 = 0.5.
        if (aIn != bIn && n < 4) poly[n++] = Lerp(a, b, (clipMaxX - a.position.x) / (b.position.x - a.position.x));
      }
      if (n < 3) continue;
      const uint32_t base = static_cast<uint32_t>(verts.size());
      for (int k = 0; k < n; ++k) verts.push_back(finish(poly[k]));
      // Splits the convex polygon into a fan round its first corner: four points give 0,1,2 and
      // 0,2,3.
      for (int k = 1; k + 1 < n; ++k) idx.insert(idx.end(), {base, base + k, base + k + 1});
    }
    _list.AddTriangles(part.texture, verts.data(), static_cast<uint32_t>(verts.size()), idx.data(),
                       static_cast<uint32_t>(idx.size()));
  }
}

void DrawContext::AddMeshCached(MeshCache& cache, const Mesh& mesh, const Affine2D& toDesign, Color tint,
                                float clipMaxX) {
  // The context's alpha is folded in before the comparison, so a fade also rebuilds the cache.
  const Color finalTint{tint.r, tint.g, tint.b, tint.a * _alpha};
  const Affine2D& m = toDesign;
  const Affine2D& k = cache.toDesign;
  // The mesh is recognised by address and array sizes, not by contents; an edit in place that
  // keeps the sizes needs cache.valid set to false.
  const bool same = cache.valid && cache.source == &mesh && cache.sourceVertices == mesh.vertices.size() &&
                    cache.sourceIndices == mesh.indices.size() && cache.tint == finalTint &&
                    cache.clipMaxX == clipMaxX && k.a == m.a && k.b == m.b && k.c == m.c && k.d == m.d &&
                    k.tx == m.tx && k.ty == m.ty;
  if (!same) {
    // Made through AddMesh itself into a list of its own, so cached and uncached triangles cannot differ.
    static DrawList scratch;
    scratch.Clear();
    DrawContext inner(scratch, _worldToDesign);
    inner.AddMesh(mesh, toDesign, finalTint, nullptr, clipMaxX);
    Mesh& out = cache.drawn;
    out.Clear();
    // The whole vertex run is copied once, so the command indices stay right without rebasing.
    out.vertices.assign(scratch.Vertices().begin(), scratch.Vertices().end());
    for (const DrawCommand& cmd : scratch.Commands()) {
      MeshPart part;
      part.texture = cmd.texture;
      part.firstIndex = static_cast<uint32_t>(out.indices.size());
      part.indexCount = cmd.indexCount;
      out.indices.insert(out.indices.end(), scratch.Indices().begin() + cmd.firstIndex,
                         scratch.Indices().begin() + cmd.firstIndex + cmd.indexCount);
      out.parts.push_back(part);
    }
    cache.source = &mesh;
    cache.sourceVertices = mesh.vertices.size();
    cache.sourceIndices = mesh.indices.size();
    cache.toDesign = toDesign;
    cache.tint = finalTint;
    cache.clipMaxX = clipMaxX;
    cache.valid = true;
  }
  // One run of vertices shared by the parts: indices are absolute in it.
  const Mesh& d = cache.drawn;
  if (d.parts.empty()) return;
  // Must be read before the append, while it still equals the position of the first new vertex.
  // With 40 vertices already in the list, cached index 3 refers to vertex 43.
  const uint32_t base = static_cast<uint32_t>(_list.Vertices().size());
  _list.AppendVertices(d.vertices.data(), static_cast<uint32_t>(d.vertices.size()));
  for (const MeshPart& part : d.parts)
    _list.AppendIndices(part.texture, base, d.indices.data() + part.firstIndex, part.indexCount);
}

void DrawContext::AddQuad(TextureId texture, const Vec2 corners[4], const Affine2D& toDesign, Color color) {
  // The colour is a by-value copy, so the caller's alpha is unchanged.
  color.a *= _alpha;
  Vec2 out[4];
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = toDesign.Apply(Vec3{corners[i].x, corners[i].y, 0});
    out[i] = {p.x, p.y};
  }
  _list.AddQuad(texture, out, color);
}

}  // namespace platform
