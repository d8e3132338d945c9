// Skeleton: the live pose of one figure built from a SkeletonData: bones with local transforms (which animations
// and game code set) and derived world transforms in figure pixels, slots with their colour and current
// attachment, and the skin through which attachments are looked up. It draws nothing itself; the figure
// components (skeleton_figure.h) pose and draw it. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

class Bone {
 public:
  // Local transform relative to the parent bone (figure px, degrees); free to set, read by UpdateWorldTransform.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

  const BoneData& Data() const { return *_data; }
  const std::string& Name() const { return _data->name; }
  // The parent bone, or nullptr for a root.
  Bone* Parent() const { return _parent; }
  void SetToSetupPose();

  // Figure space (figure px, y up, origin at the figure's object), as of the last UpdateWorldTransform.
  float WorldX() const { return _world.tx; }
  float WorldY() const { return _world.ty; }
  // Degrees of the bone's x axis in figure space.
  float WorldRotation() const;
  const Affine2D& WorldMatrix() const { return _world; }
  // Figure space point of a point given in this bone's space.
  Vec2 LocalToFigure(Vec2 local) const { return _world.Apply(local).XY(); }

 private:
  friend class Skeleton;
  const BoneData* _data = nullptr;
  Bone* _parent = nullptr;
  Affine2D _world;
};

class Slot {
 public:
  Color color = Color::White();

  const SlotData& Data() const { return *_data; }
  const std::string& Name() const { return _data->name; }
  Bone& GetBone() const { return *_bone; }
  // The attachment's name, or empty when the slot shows nothing.
  std::string_view AttachmentName() const;
  // Index in Data().attachmentNames, -1 for none.
  int AttachmentIndex() const { return _attachment; }
  // Shows the attachment called `name` (looked up through the skin when drawn); empty hides the slot. An unknown
  // name is logged and changes nothing.
  bool SetAttachment(std::string_view name);
  void SetAttachmentIndex(int index) { _attachment = index; }
  void SetToSetupPose();

 private:
  friend class Skeleton;
  const SlotData* _data = nullptr;
  Bone* _bone = nullptr;
  int _attachment = -1;
};

class Skeleton {
 public:
  Skeleton() = default;
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  // Rebuilds every bone and slot of `data` in setup pose with the default skin; nullptr empties the skeleton.
  // Invalidates Bone and Slot pointers taken before.
  void Build(const SkeletonData* data);
  // nullptr before Build.
  const SkeletonData* Data() const { return _data; }

  // Shows skin `name` from now on (slots keep their attachment names, looked up in the new skin first, then in
  // the default skin). An unknown name is logged with the skins there are, the current skin stays, false.
  bool SetSkin(std::string_view name);
  // The skin shown ("default" when no named skin is set); empty before Build.
  std::string_view SkinName() const;
  const SkinData* Skin() const { return _skin; }

  void SetBonesToSetupPose();
  // Slot colours and attachments back to their setup values.
  void SetSlotsToSetupPose();
  void SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
  }

  // By name, or nullptr. Valid until the next Build.
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);
  std::vector<Bone>& Bones() { return _bones; }
  const std::vector<Bone>& Bones() const { return _bones; }
  // Back to front.
  const std::vector<Slot>& Slots() const { return _slots; }
  std::vector<Slot>& Slots() { return _slots; }

  // Derives every bone's world transform from the local ones, parents first.
  void UpdateWorldTransform();
  // What `slot` draws under the current skin (falling back to the default skin), or nullptr.
  const Attachment* AttachmentOf(const Slot& slot) const;

 private:
  const SkeletonData* _data = nullptr;
  const SkinData* _skin = nullptr;
  std::vector<Bone> _bones;
  std::vector<Slot> _slots;
};

}  // namespace platform
