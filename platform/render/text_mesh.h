// TextMesh: text drawn in the world. One rasterised pixel is characterSize / 100 world units, so fontSize 32 with
// characterSize 1 makes lines about 0.32 units (32 design pixels) high. `anchor` says which point of the text box
// sits at the object's position; `alignment` aligns the lines against each other.
// MeshRenderer is a marker some templates carry; it draws nothing itself.
#pragma once

#include <string>

#include "platform/render/world_renderer.h"

namespace platform {

// Nine anchor points, row by row from the top (the integer values content uses).
enum class TextAnchor : int {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class TextAlignment : int { Left, Center, Right };

class TextMesh : public WorldRenderer {
 public:
  std::string text;
  int fontSize = 32;
  float characterSize = 1;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("characterSize", characterSize);
    v("color", color);
    v("anchor", anchor);
    v("alignment", alignment);
    v("sortingOrder", sortingOrder);
  }

  void Draw(DrawContext& ctx) override;
};

class MeshRenderer : public Component {
 public:
  int sortingOrder = 0;

  template <class V>
  void Fields(V& v) {
    v("sortingOrder", sortingOrder);
  }
};

}  // namespace platform
