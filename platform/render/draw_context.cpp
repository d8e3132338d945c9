#include "platform/render/draw_context.h"

namespace platform {
namespace {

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

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, Color::Lerp(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

}  // namespace

void DrawContext::AddMesh(const Mesh& mesh, const Affine2D& toDesign, Color tint, const Color* replaceRgb,
                          float clipMaxX) {
  tint.a *= _alpha;
  auto& verts = ScratchVertices();
  auto& idx = ScratchIndices();
  auto finish = [&](DrawVertex v) {
    const Vec3 p = toDesign.Apply(Vec3{v.position.x, v.position.y, 0});
    v.position = {p.x, p.y};
    v.color = replaceRgb ? Color{replaceRgb->r, replaceRgb->g, replaceRgb->b, replaceRgb->a * v.color.a * tint.a}
                         : Mul(v.color, tint);
    return v;
  };
  for (const MeshPart& part : mesh.parts) {
    verts.clear();
    idx.clear();
    const DrawVertex* src = mesh.vertices.data() + part.firstVertex;
    const uint32_t* srcIdx = mesh.indices.data() + part.firstIndex;
    if (clipMaxX < 0) {
      for (uint32_t i = 0; i < part.vertexCount; ++i) verts.push_back(finish(src[i]));
      idx.assign(srcIdx, srcIdx + part.indexCount);
    } else {
      // Clip each triangle against x <= clipMaxX; the kept part is a convex polygon of up to 4 corners.
      for (uint32_t t = 0; t + 2 < part.indexCount; t += 3) {
        const DrawVertex tri[3] = {src[srcIdx[t]], src[srcIdx[t + 1]], src[srcIdx[t + 2]]};
        DrawVertex poly[4];
        int n = 0;
        for (int e = 0; e < 3; ++e) {
          const DrawVertex& a = tri[e];
          const DrawVertex& b = tri[(e + 1) % 3];
          const bool aIn = a.position.x <= clipMaxX, bIn = b.position.x <= clipMaxX;
          if (aIn) poly[n++] = a;
          if (aIn != bIn && n < 4) poly[n++] = Lerp(a, b, (clipMaxX - a.position.x) / (b.position.x - a.position.x));
        }
        if (n < 3) continue;
        const uint32_t base = static_cast<uint32_t>(verts.size());
        for (int k = 0; k < n; ++k) verts.push_back(finish(poly[k]));
        for (int k = 1; k + 1 < n; ++k) idx.insert(idx.end(), {base, base + k, base + k + 1});
      }
    }
    _list.AddTriangles(part.texture, verts.data(), static_cast<uint32_t>(verts.size()), idx.data(),
                       static_cast<uint32_t>(idx.size()));
  }
}

void DrawContext::AddQuad(TextureId texture, const Vec2 corners[4], const Affine2D& toDesign, Color color) {
  color.a *= _alpha;
  Vec2 out[4];
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = toDesign.Apply(Vec3{corners[i].x, corners[i].y, 0});
    out[i] = {p.x, p.y};
  }
  _list.AddQuad(texture, out, color);
}

}  // namespace platform
