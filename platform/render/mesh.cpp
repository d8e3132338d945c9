/*
 * Turns shapes into triangles with plain geometry. The shape functions work out an outline, then
 * go through BeginPart, AddVertex and AddTriangle, which keep indices relative to the current
 * part. Circles and rectangles become fans around a centre vertex, polygons are cut ear by ear,
 * and outlines are stroked into separate buffers before being copied into the mesh. Shapes of one
 * texture added in a row share a part, so a shape's first index is often not 0.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Points no further apart than this count as one; it is squared where used, to compare without a
// square root.
constexpr float kSamePoint = 1e-4f;

// A quarter turn that keeps the length, so a unit direction gives a unit normal: (1, 0) becomes
// (0, 1).
Vec2 Perp(Vec2 d) {
  return {-d.y, d.x};
}
// Positive when b turns clockwise from a on a y-down screen: (1, 0) with (0, 1) gives 1.
float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Points of a rounded rectangle's outline, clockwise in y-down space, starting at the top-left corner's arc.
void RoundedRectOutline(Vec2 min, Vec2 size, float radius, std::vector<Vec2>& out) {
  out.clear();
  // Half the short side is the limit at which neighbouring arcs meet without crossing.
  radius = std::clamp(radius, 0.f, std::min(size.x, size.y) / 2);
  const Vec2 max = min + size;
  if (radius <= 0.01f) {
    out = {min, {max.x, min.y}, max, {min.x, max.y}};
    return;
  }
  // Radius 10 gives 16 segments for a full circle, so 4 steps and 5 points a corner.
  const int steps = std::max(2, CircleSegments(radius) / 4);
  // Top right, bottom right, bottom left, top left: centre k must match the quarter that sweep k
  // draws.
  const Vec2 centers[4] = {{max.x - radius, min.y + radius},
                           {max.x - radius, max.y - radius},
                           {min.x + radius, max.y - radius},
                           {min.x + radius, min.y + radius}};
  // Corner k sweeps from angle -90 + 90k degrees (y down, so clockwise on screen).
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= steps; ++i) {
      // Both ends of the quarter are included, since the straight edges are just the step from one
      // corner's last point to the next corner's first.
      const float a = (-90.f + 90.f * k + 90.f * static_cast<float>(i) / steps) * mathf::kDeg2Rad;
      out.push_back(centers[k] + Vec2{std::cos(a), std::sin(a)} * radius);
    }
}

}  // namespace

uint32_t Mesh::BeginPart(TextureId texture) {
  if (parts.empty() || parts.back().texture != texture)
    parts.push_back({texture, static_cast<uint32_t>(vertices.size()), 0, static_cast<uint32_t>(indices.size()), 0});
  // When the part is continued this is its old start, not the next free vertex; AddPolyline makes
  // up the difference.
  return parts.back().firstVertex;
}

uint32_t Mesh::AddVertex(Vec2 position, Color color, Vec2 uv) {
  if (parts.empty()) BeginPart(0);
  vertices.push_back({position, color, uv});
  return parts.back().vertexCount++;
}

// Needs a part to be open already, and takes indices as AddVertex returned them for that part.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
  parts.back().indexCount += 3;
}

void Mesh::Clear() {
  vertices.clear();
  indices.clear();
  parts.clear();
}

int CircleSegments(float radius) {
  // Radius 20 gives ceil(31.4) = 32; radius 1 is raised to 12 and radius 100 is cut to 96.
  return std::clamp(static_cast<int>(std::ceil(2 * mathf::kPi * std::fabs(radius) / 4)), 12, 96);
}

void AddCircle(Mesh& mesh, Vec2 center, float radius, Color color) {
  // Written as a negation so that NaN is rejected too.
  if (!(radius > 0)) return;
  mesh.BeginPart(0);
  const int n = CircleSegments(radius);
  const uint32_t c = mesh.AddVertex(center, color);
  for (int i = 0; i < n; ++i) {
    const float a = 2 * mathf::kPi * static_cast<float>(i) / n;
    mesh.AddVertex(center + Vec2{std::cos(a), std::sin(a)} * radius, color);
  }
  // Rim vertices follow the centre directly; the modulo joins the last one back to c + 1.
  for (int i = 0; i < n; ++i) mesh.AddTriangle(c, c + 1 + i, c + 1 + (i + 1) % n);
}

void AddRing(Mesh& mesh, Vec2 center, float innerRadius, float outerRadius, Color color) {
  innerRadius = std::max(0.f, innerRadius);
  if (!(outerRadius > innerRadius)) return;
  mesh.BeginPart(0);
  // The larger circle sets the count, and both circles use the same angles so their vertices pair
  // up.
  const int n = CircleSegments(outerRadius);
  uint32_t first = 0;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * mathf::kPi * static_cast<float>(i) / n;
    const Vec2 dir{std::cos(a), std::sin(a)};
    const uint32_t v = mesh.AddVertex(center + dir * innerRadius, color);
    mesh.AddVertex(center + dir * outerRadius, color);
    if (i == 0) first = v;
  }
  for (int i = 0; i < n; ++i) {
    // Inner vertices sit at even offsets from first and outer ones at odd, so a + 1 is the outer
    // partner of a.
    const uint32_t a = first + 2 * i, b = first + 2 * ((i + 1) % n);
    mesh.AddTriangle(a, a + 1, b + 1);
    mesh.AddTriangle(a, b + 1, b);
  }
}

bool AddPolygon(Mesh& mesh, const Vec2* points, std::size_t count, Color color) {
  std::vector<Vec2> pts;
  pts.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    if (pts.empty() || (points[i] - pts.back()).SqrLength() > kSamePoint * kSamePoint) pts.push_back(points[i]);
  while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= kSamePoint * kSamePoint) pts.pop_back();
  // Returns before the mesh is touched, so a rejected outline leaves no part or vertices behind.
  if (pts.size() < 3) return false;
  mesh.BeginPart(0);
  const uint32_t base = mesh.AddVertex(pts[0], color);
  for (std::size_t i = 1; i < pts.size(); ++i) mesh.AddVertex(pts[i], color);

  float area = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) area += Cross(pts[i], pts[(i + 1) % pts.size()]);
  // The sum is twice the signed area; its sign lets the tests below treat both windings alike.
  const float sign = area >= 0 ? 1.f : -1.f;
  std::vector<uint32_t> ring(pts.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<uint32_t>(i);

  // Strict on all three edges, so a point lying on an edge does not block an ear.
  auto inside = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return sign * Cross(b - a, p - a) > 0 && sign * Cross(c - b, p - b) > 0 && sign * Cross(a - c, p - c) > 0;
  };
  // Ends the search when no ear can be found, as may happen with a self-crossing outline; 4 points
  // allow 24 tries.
  std::size_t guard = ring.size() * ring.size() + 8;
  std::size_t i = 0;
  while (ring.size() > 3 && guard-- > 0) {
    const std::size_t n = ring.size();
    // The index runs on unwrapped and is reduced by the current ring size; adding n first keeps
    // the unsigned subtraction from going below zero.
    const uint32_t ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
    const Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
    // An ear must be a convex corner with no other ring point inside. In the L shape (0,0) (2,0)
    // (2,1) (1,1) (1,2) (0,2), the corner (1,1) gives -1 and is passed over.
    bool ear = sign * Cross(b - a, c - b) > 0;
    for (std::size_t k = 0; ear && k < n; ++k) {
      const uint32_t ik = ring[k];
      if (ik != ia && ik != ib && ik != ic && inside(pts[ik], a, b, c)) ear = false;
    }
    if (ear) {
      mesh.AddTriangle(base + ia, base + ib, base + ic);
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
    } else {
      ++i;
    }
  }
  if (ring.size() == 3) {
    mesh.AddTriangle(base + ring[0], base + ring[1], base + ring[2]);
  } else {
    // Tries ran out: only the corners still in the ring are fanned, so 5 left give 3 triangles.
    for (std::size_t k = 1; k + 1 < ring.size(); ++k)
      mesh.AddTriangle(base + ring[0], base + ring[k], base + ring[k + 1]);
  }
  return true;
}

void AddRect(Mesh& mesh, Vec2 min, Vec2 size, float radius, Color color) {
  if (!(size.x > 0) || !(size.y > 0)) return;
  std::vector<Vec2> outline;
  RoundedRectOutline(min, size, radius, outline);
  mesh.BeginPart(0);
  // Convex: a fan from the centre.
  const uint32_t c = mesh.AddVertex(min + size / 2, color);
  for (Vec2 p : outline) mesh.AddVertex(p, color);
  const uint32_t n = static_cast<uint32_t>(outline.size());
  for (uint32_t i = 0; i < n; ++i) mesh.AddTriangle(c, c + 1 + i, c + 1 + (i + 1) % n);
}

void AddRectOutline(Mesh& mesh, Vec2 min, Vec2 size, float radius, float width, Color color) {
  if (!(size.x > 0) || !(size.y > 0) || !(width > 0)) return;
  std::vector<Vec2> outline;
  RoundedRectOutline(min, size, radius, outline);
  // Neighbouring arcs that meet at the largest radius repeat a point, which the stroker skips.
  AddPolyline(mesh, outline.data(), outline.size(), true, width, color);
}

// Visits each distinct point once, writing its vertex pair or pairs and then the quad back to the
// previous point. The first vertex of a pair is on the Perp side, and quads join like sides.
void StrokePolyline(const Vec2* points, std::size_t count, bool closed, const float* widths, const Color* colors,
                    std::vector<DrawVertex>& outV, std::vector<uint32_t>& outI) {
  // Distinct points only: a zero-length segment has no direction. Reused across calls (main thread only).
  static std::vector<uint32_t> ids;
  ids.clear();
  for (std::size_t i = 0; i < count; ++i)
    if (ids.empty() || (points[i] - points[ids.back()]).SqrLength() > kSamePoint * kSamePoint)
      ids.push_back(static_cast<uint32_t>(i));
  // A closed outline that repeats its first point at the end would otherwise get a closing segment
  // of no length.
  if (closed && ids.size() > 1 && (points[ids.back()] - points[ids.front()]).SqrLength() <= kSamePoint * kSamePoint)
    ids.pop_back();
  const std::size_t n = ids.size();
  if (n < 2) return;
  // Closing two points would only draw the same segment again.
  if (n < 3) closed = false;

  // For each point, the vertex pair that ends the incoming segment and the pair that starts the outgoing one
  // (one shared pair at a mitre; two pairs and a centre vertex filling the gap at a bevel).
  uint32_t prevOut = 0, firstIn = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const uint32_t id = ids[k];
    const Vec2 p = points[id];
    const float hw = std::max(0.f, widths[id]) / 2;
    const Color col = colors[id];
    const bool hasPrev = k > 0 || closed;
    const bool hasNext = k + 1 < n || closed;
    const Vec2 dIn = hasPrev ? (p - points[ids[(k + n - 1) % n]]).Normalized() : Vec2{};
    const Vec2 dOut = hasNext ? (points[ids[(k + 1) % n]] - p).Normalized() : Vec2{};
    auto pair = [&](Vec2 normal, float len) {
      const uint32_t v = static_cast<uint32_t>(outV.size());
      outV.push_back({p + normal * len, col, {}});
      outV.push_back({p - normal * len, col, {}});
      return v;
    };
    uint32_t inPair = 0, outPair = 0;
    if (!hasPrev || !hasNext) {
      // An open end is cut square to its only segment.
      inPair = outPair = pair(Perp(hasPrev ? dIn : dOut), hw);
    } else {
      const Vec2 n0 = Perp(dIn), n1 = Perp(dOut);
      const Vec2 m = n0 + n1;
      const float mLen = m.Length();
      // The cosine of half the turn: a right angle gives 0.707, so the mitre reaches 1.41 half
      // widths. A full reversal leaves m near zero, and d = 0 selects the bevel.
      const float d = mLen > 1e-4f ? Vec2::Dot(m / mLen, n0) : 0;
      if (d > 0.5f) {  // turns up to 120 degrees: the mitre is at most twice the half width
        inPair = outPair = pair(m / mLen, hw / d);
      } else {
        inPair = pair(n0, hw);
        outPair = pair(n1, hw);
        const uint32_t c = static_cast<uint32_t>(outV.size());
        outV.push_back({p, col, {}});
        // Both sides get a triangle, so the direction of the turn need not be known.
        outI.insert(outI.end(), {c, inPair, outPair, c, inPair + 1, outPair + 1});
      }
    }
    if (k > 0) outI.insert(outI.end(), {prevOut, prevOut + 1, inPair + 1, prevOut, inPair + 1, inPair});
    // Kept for the closing segment, which ends at the first point's incoming pair.
    if (k == 0) firstIn = inPair;
    prevOut = outPair;
  }
  if (closed) outI.insert(outI.end(), {prevOut, prevOut + 1, firstIn + 1, prevOut, firstIn + 1, firstIn});
}

void AddPolyline(Mesh& mesh, const Vec2* points, std::size_t count, bool closed, float width, Color color) {
  if (count < 2 || !(width > 0)) return;
  std::vector<float> widths(count, width);
  std::vector<Color> colors(count, color);
  std::vector<DrawVertex> v;
  std::vector<uint32_t> idx;
  StrokePolyline(points, count, closed, widths.data(), colors.data(), v, idx);
  // Checked before BeginPart, so an empty stroke starts no part.
  if (idx.empty()) return;
  const uint32_t base = mesh.BeginPart(0);
  // Stroke indices start at 0 but the part may already hold vertices: with base 10 and 14 vertices
  // in the mesh, they shift by 4.
  const uint32_t offset = static_cast<uint32_t>(mesh.vertices.size()) - base;
  for (const DrawVertex& dv : v) mesh.AddVertex(dv.position, dv.color);
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
    mesh.AddTriangle(offset + idx[i], offset + idx[i + 1], offset + idx[i + 2]);
}

const Mesh& UnitQuad() {
  static const Mesh quad = [] {
    Mesh m;
    // Radius 0 gives the centre and four corners: 5 vertices and 4 triangles.
    AddRect(m, {0, 0}, {1, 1}, 0, Color::White());
    return m;
  }();
  return quad;
}

}  // namespace platform
