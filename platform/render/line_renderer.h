// LineRenderer: a polyline with joined segments through `positions` (world space, or the object's local space
// when useWorldSpace is false). Width and colour run from the start values to the end values along its length.
// Widths are world units (0.1 = 10 design pixels).
#pragma once

#include <vector>

#include "platform/render/world_renderer.h"

namespace platform {

class LineRenderer : public WorldRenderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  Color startColor = Color::White();
  Color endColor = Color::White();
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  bool loop = false;

  template <class V>
  void Fields(V& v) {
    v("positions", positions);
    v("useWorldSpace", useWorldSpace);
    v("startColor", startColor);
    v("endColor", endColor);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("loop", loop);
    v("sortingOrder", sortingOrder);
  }

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Resizes the list (new points at the origin); negative counts are taken as 0.
  void SetPositionCount(int count);
  // Ignored (with a log line) when `index` is out of range.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }

  void Draw(DrawContext& ctx) override;
};

}  // namespace platform
