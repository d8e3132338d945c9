// The world pass's drawers: sprites, lines and world text.
#include <algorithm>

#include "platform/core/debug.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_cache.h"
#include "platform/render/text_mesh.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(SpriteRenderer);
PLATFORM_REGISTER_COMPONENT(LineRenderer);
PLATFORM_REGISTER_COMPONENT(TextMesh);
PLATFORM_REGISTER_COMPONENT(MeshRenderer);

// Enabling any world renderer brings the render system up this way; a subclass that overrides
// OnEnable has to call it as well.
void WorldRenderer::OnEnable() {
  RenderSystem::EnsureInstalled();
}

// [SECTION] SpriteRenderer

void SpriteRenderer::Draw(DrawContext& ctx) {
  const Sprite* s = sprite.Get();
  if (!s) return;
  // Applied right to left: sprite to object, object to world, world to design.
  const Affine2D m = ctx.WorldToDesign() * GetObject()->WorldMatrix() * s->SpriteToLocal(flipX, flipY);
  Color tint = color;
  tint.a *= ctx.Alpha();
  Kept& k = _kept;
  // The key leaves out m.tx and m.ty, so a sprite that only moves keeps its vertices. The
  // comparison is exact: any turn, scale or tint change takes DrawChanged. The mesh is known by
  // its serial alone, so it must not change under the same one.
  if (k.sprite != s->Serial() || k.a != m.a || k.b != m.b || k.c != m.c || k.d != m.d || !(k.tint == tint)) {
    DrawChanged(ctx, *s, m, tint);
    return;
  }
  const Mesh& mesh = s->GetMesh();
  // Built on the second draw with the same key, not the first, so a sprite that turns or fades
  // every frame never pays for a copy it would not reuse.
  if (!k.built) Keep(mesh, m, tint);
  const DrawVertex* kept = mesh.vertices.size() > kInlineVertices ? k.vertices.data() : k.few;
  DrawList& list = ctx.List();
  for (const MeshPart& part : mesh.parts) {
    const DrawVertex* src = kept + part.firstVertex;
    const uint32_t* indices = mesh.indices.data() + part.firstIndex;
    DrawVertex* out = k.indicesInRange
                          ? list.AddCheckedTrianglesInPlace(part.texture, part.vertexCount, indices, part.indexCount)
                          : list.AddTrianglesInPlace(part.texture, part.vertexCount, indices, part.indexCount);
    if (!out) continue;
    for (uint32_t i = 0; i < part.vertexCount; ++i) {
      out[i] = src[i];
      // Kept positions lack the translation: (3, 4) with tx 100 and ty 50 lands at (103, 54).
      out[i].position = {src[i].position.x + m.tx, src[i].position.y + m.ty};
    }
  }
  ++ctx.Counters().sprites;
}

// Out of line, as are Keep's loops: the frame of a sprite that only moves then needs fewer registers saved.
void SpriteRenderer::DrawChanged(DrawContext& ctx, const Sprite& s, const Affine2D& m, Color tint) {
  Kept& k = _kept;
  k.sprite = s.Serial();
  k.a = m.a, k.b = m.b, k.c = m.c, k.d = m.d;
  k.tint = tint;
  k.built = false;
  // Gets color rather than tint, which already has ctx.Alpha() multiplied in.
  ctx.AddMesh(s.GetMesh(), m, color);
  ++ctx.Counters().sprites;
}

void SpriteRenderer::Keep(const Mesh& mesh, const Affine2D& m, Color tint) {
  // As DrawContext::AddMesh maps a vertex, less the translation.
  Kept& k = _kept;
  const std::size_t n = mesh.vertices.size();
  DrawVertex* kept = k.few;
  // Draw picks the buffer by this same test, so the two must agree.
  if (n > kInlineVertices) {
    k.vertices.resize(n);
    kept = k.vertices.data();
  }
  for (std::size_t i = 0; i < n; ++i) {
    const DrawVertex& v = mesh.vertices[i];
    kept[i] = {{m.a * v.position.x + m.c * v.position.y, m.b * v.position.x + m.d * v.position.y},
               {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a},
               v.uv};
  }
  // Indices count from the part's first vertex. One index at or past its part's vertexCount clears
  // the flag for the whole mesh, and Draw then uses AddTrianglesInPlace for every part.
  k.indicesInRange = true;
  for (const MeshPart& part : mesh.parts)
    for (uint32_t i = 0; i < part.indexCount; ++i)
      k.indicesInRange = k.indicesInRange && mesh.indices[part.firstIndex + i] < part.vertexCount;
  k.built = true;
}

// [SECTION] LineRenderer

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the line; shrinking drops points from the end.
  positions.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= PositionCount()) {
    Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside 0.." +
                    std::to_string(PositionCount() - 1) + " on '" + GetObject()->Name() +
                    "'; call SetPositionCount first");
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition, a bad index gives a default Vec3 and logs nothing.
  if (index < 0 || index >= PositionCount()) return {};
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::Draw(DrawContext& ctx) {
  const std::size_t n = positions.size();
  if (n < 2) return;
  // Shared by all line renderers so that their capacity is reused; each call clears them first,
  // and two calls must not overlap.
  static std::vector<Vec2> points;
  static std::vector<float> widths;
  static std::vector<Color> colors;
  static std::vector<DrawVertex> verts;
  static std::vector<uint32_t> idx;
  points.clear();
  widths.clear();
  colors.clear();
  verts.clear();
  idx.clear();
  const Affine2D toDesign = useWorldSpace ? ctx.WorldToDesign() : ctx.WorldToDesign() * GetObject()->WorldMatrix();
  // Width in design pixels: the camera's scale (its matrix is uniform).
  const float ppu = std::fabs(ctx.WorldToDesign().a);
  float total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 p = toDesign.Apply(positions[i]);
    if (i > 0) total += Vec2::Distance(points.back(), {p.x, p.y});
    points.push_back({p.x, p.y});
  }
  float run = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) run += Vec2::Distance(points[i - 1], points[i]);
    // Share of the length so far: segments of 30 and 70 give t = 0, 0.3, 1. When all points
    // coincide the length is 0 and the index is used instead; n is at least 2, so n - 1 is not 0.
    // The closing segment of a loop is not counted.
    const float t = total > 0 ? run / total : static_cast<float>(i) / static_cast<float>(n - 1);
    widths.push_back(mathf::Lerp(startWidth, endWidth, t) * ppu);
    Color c = Color::Lerp(startColor, endColor, t);
    c.a *= ctx.Alpha();
    colors.push_back(c);
  }
  StrokePolyline(points.data(), n, loop, widths.data(), colors.data(), verts, idx);
  ctx.List().AddTriangles(0, verts.data(), static_cast<uint32_t>(verts.size()), idx.data(),
                          static_cast<uint32_t>(idx.size()));
  ++ctx.Counters().lines;
}

// [SECTION] TextMesh

void TextMesh::Draw(DrawContext& ctx) {
  TextStyle style;
  style.fontSize = static_cast<float>(fontSize);
  style.align = alignment == TextAlignment::Left    ? TextAlign::Left
                : alignment == TextAlignment::Right ? TextAlign::Right
                                                    : TextAlign::Center;
  const TextTexture* t = TextCache::Get(text, style);
  if (!t) return;
  const float unit = characterSize / 100.f;
  const float w = t->width * unit, h = t->height * unit;
  const int a = static_cast<int>(anchor);
  // Columns run left, centre, right and rows top, middle, bottom: anchor 5 gives col 2 and row 1,
  // so left = -w and top = h/2, which puts the middle of the text's right edge at the object's
  // origin. Values outside 0..8 are clamped.
  const int col = std::clamp(a, 0, 8) % 3, row = std::clamp(a, 0, 8) / 3;
  const float left = -w * static_cast<float>(col) / 2;  // 0, -w/2, -w
  const float top = h * static_cast<float>(row) / 2;    // 0, h/2, h (y up)
  const Vec2 corners[4] = {{left, top}, {left + w, top}, {left + w, top - h}, {left, top - h}};
  ctx.AddQuad(t->texture, corners, ctx.WorldToDesign() * GetObject()->WorldMatrix(), color);
  ++ctx.Counters().texts;
}

}  // namespace platform
