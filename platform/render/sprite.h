// Sprites: pictures for renderers and UI images. Two kinds load as Sprite assets: vector sprites
// (*.sprite.json, a list of shapes tessellated once at load) and pictures (*.png, one textured quad). Both have a
// size in sprite pixels, a pivot and pixelsPerUnit (100: a 100 px sprite is one world unit wide).
//
// Vector sprite file, coordinates in sprite pixels from the top-left of the declared size, y down:
//   {"size": [w, h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "shapes": [
//     {"type": "circle", "center": [x, y], "radius": r, "fill": [r, g, b, a], "outline": [...], "outlineWidth": 4},
//     {"type": "polygon", "points": [[x, y], ...], "fill": [...]},
//     {"type": "polyline" | "line", "points": [...], "width": 3, "color": [...], "closed": false},
//     {"type": "rect", "position": [x, y] (top-left), "size": [w, h], "cornerRadius": 8, "fill": [...],
//      "outline": [...], "outlineWidth": 2},
//     {"type": "text", "text": "7", "position": [x, y] (centre), "fontSize": 40, "color": [...], "bold": false}]}
// The pivot is a fraction of the size from the top-left (0.5, 0.5: the centre). Fill colours default to white.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/image.h"
#include "platform/core/object.h"
#include "platform/render/mesh.h"

namespace platform {

class Sprite : public Asset {
 public:
  Sprite() = default;
  ~Sprite() override;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Parses a vector sprite; nullptr with `error` naming the JSON path of each fault.
  static std::unique_ptr<Sprite> FromJsonText(std::string_view text, std::string& error);
  // The same from a value already parsed (a sprite drawn inline in another file), whose members may also include
  // `alsoAllowed` (the other file's own).
  static std::unique_ptr<Sprite> FromJson(const Json& j, std::string& error,
                                          std::initializer_list<std::string_view> alsoAllowed = {});
  // A picture sprite of `image`, pivot at its centre. nullptr with `error` when the image is empty.
  static std::unique_ptr<Sprite> FromImage(Image image, std::string& error);

  // Sprite pixels (the declared size of a vector sprite, the picture's size).
  Vec2 Size() const { return _size; }
  Vec2 Pivot() const { return _pivot; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  // Triangles in sprite pixels (top-left origin, y down).
  const Mesh& GetMesh() const { return _mesh; }
  // Unique over the process's sprites (a sprite made later at a freed one's address has another).
  uint64_t Serial() const { return _serial; }
  // Sprite pixels -> the renderer's local space in world units (y up, pivot at 0), mirrored as asked.
  Affine2D SpriteToLocal(bool flipX = false, bool flipY = false) const {
    const float fx = flipX ? -1.f : 1.f, fy = flipY ? -1.f : 1.f;
    const float inv = _unitsPerPixel;
    Affine2D m;
    m.a = fx * inv;
    m.d = -fy * inv;
    m.tx = -_pivot.x * _size.x * fx * inv;
    m.ty = _pivot.y * _size.y * fy * inv;
    return m;
  }

 private:
  void SetLayout(Vec2 size, Vec2 pivot, float pixelsPerUnit) {
    _size = size;
    _pivot = pivot;
    _pixelsPerUnit = pixelsPerUnit;
    _unitsPerPixel = 1.f / pixelsPerUnit;
  }

  Vec2 _size;
  Vec2 _pivot{0.5f, 0.5f};
  float _pixelsPerUnit = 100;
  float _unitsPerPixel = 1.f / 100;  // divided once: every draw needs it
  Mesh _mesh;
  std::vector<TextureId> _textures;  // owned: released with the sprite
  uint64_t _serial = NextSerial();

  static uint64_t NextSerial() {
    static std::atomic<uint64_t> next{0};
    return ++next;
  }
};

}  // namespace platform
