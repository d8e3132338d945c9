// SkeletonData: a figure as loaded from *.skeleton.json, read-only once loaded. Bones form a tree, slots give the
// draw order, skins supply each slot's attachments (vector parts in the sprite shape format, inline or naming a
// sprite asset), animations key bones and slots over a fixed duration. Everything is validated at load: what
// loads never fails later. Figure coordinates are pixels, y up, 100 px per world unit. Main thread only.
//
// File:
//   {"bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 0, "y": 120, "rotation": 0,
//               "scaleX": 1, "scaleY": 1}],
//    "slots": [{"name": "head", "bone": "head", "attachment": "head", "color": [1, 1, 1, 1]}],   // back to front
//    "skins": {"default": {"head": {"head": ATTACHMENT, "blink": ATTACHMENT}}, "01": {...}},
//    "animations": {"idle": {"duration": 1.2,
//        "bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": 8, "curve": "stepped"}],
//                           "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y": 1}]}},
//        "slots": {"head": {"attachment": [{"time": 1, "name": "blink"}, {"time": 1.1, "name": "head"}],
//                           "color": [{"time": 0, "color": [1, 1, 1, 1]}]}}}}}
//   ATTACHMENT: placement on the bone {"x", "y", "rotation", "scaleX", "scaleY"} (figure px and degrees; the
//   sprite's pivot sits there) plus either {"sprite": "Sprites/Hat"} or an inline vector sprite ({"size",
//   "pivot", "pixelsPerUnit", "shapes"} as in platform/render/sprite.h). A named skin's attachment replaces the
//   default skin's of the same slot and name; the default skin fills whatever a skin lacks.
//   Keys: "time" in seconds within [0, duration], strictly increasing; "curve" is how the value goes on to the
//   next key: "linear" (the default) or "stepped". Rotations add degrees to the setup rotation, translations add
//   to the setup position, scales multiply the setup scale, colours replace the slot colour; an attachment key's
//   "name" null hides the slot. Before a timeline's first key its first value holds; after its last, the last.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace platform {

struct BoneData {
  std::string name;
  int parent = -1;  // index in SkeletonData::Bones(), -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int bone = 0;
  int attachment = -1;  // setup attachment: index in attachmentNames, -1 for none
  Color color = Color::White();
  std::vector<std::string> attachmentNames;  // every attachment name any skin gives this slot
};

// One drawable part: a sprite placed on its bone.
struct Attachment {
  std::string name;
  Affine2D toBone;                 // sprite pixels -> bone space (figure px)
  const Sprite* sprite = nullptr;  // never null once loaded
  std::shared_ptr<Sprite> owned;   // set for inline parts; parts drawn alike in one figure share one
};

struct SkinData {
  std::string name;
  // [slot][attachment index] -> the part, or nullptr when this skin lacks it.
  std::vector<std::vector<const Attachment*>> parts;
  std::vector<std::unique_ptr<Attachment>> owned;
  const Attachment* Find(int slot, int attachment) const;
};

enum class Curve : uint8_t { Linear, Stepped };

struct FloatKey {
  float time = 0;
  float value = 0;
  Curve curve = Curve::Linear;
};
struct Vec2Key {
  float time = 0;
  Vec2 value;
  Curve curve = Curve::Linear;
};
struct ColorKey {
  float time = 0;
  Color value;
  Curve curve = Curve::Linear;
};
struct AttachmentKey {
  float time = 0;
  int attachment = -1;  // index in the slot's attachmentNames, -1 hides the slot
};

struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<Vec2Key> translate;
  std::vector<Vec2Key> scale;
};
struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

struct AnimationData {
  std::string name;
  float duration = 0;  // seconds, above 0
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

class SkeletonData : public Asset {
 public:
  static constexpr float kMinDuration = 0.001f;
  static constexpr std::string_view kDefaultSkin = "default";

  // Parses a figure; nullptr with `error` listing the JSON path of each fault ("/animations/walk/duration: ...").
  // Named sprites load through Assets.
  static std::unique_ptr<SkeletonData> FromJsonText(std::string_view text, std::string& error);

  const std::vector<BoneData>& Bones() const { return _bones; }
  const std::vector<SlotData>& Slots() const { return _slots; }
  // Bone indices with every parent before its children.
  const std::vector<int>& UpdateOrder() const { return _updateOrder; }
  // Index by name, or -1.
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  // The skin called `name` ("default" included), or nullptr.
  const SkinData* FindSkin(std::string_view name) const;
  // Always present; empty when the file has no default skin.
  const SkinData& DefaultSkin() const { return *_skins.front(); }
  const AnimationData* FindAnimation(std::string_view name) const;
  // Names for messages: "01, 02" / "idle, walk".
  std::string SkinNames() const;
  std::string AnimationNames() const;
  const std::vector<AnimationData>& Animations() const { return _animations; }

 private:
  friend struct SkeletonReader;
  std::vector<BoneData> _bones;
  std::vector<SlotData> _slots;
  std::vector<int> _updateOrder;
  std::vector<std::unique_ptr<SkinData>> _skins;  // the default skin first
  std::vector<AnimationData> _animations;
};

}  // namespace platform
