/*
 * Holds the pose of one figure and derives world transforms from it. Build links bones and slots
 * to the shared SkeletonData, which it does not own; animations and callers then change local
 * values, and UpdateWorldTransform must run before the world values reflect them. Slots store an
 * attachment index, which AttachmentOf turns into a drawable through the current skin.
 */
#include "platform/skeleton/skeleton.h"

#include <cmath>

#include "platform/core/debug.h"

namespace platform {

// [SECTION] bones and slots

void Bone::SetToSetupPose() {
  x = _data->x;
  y = _data->y;
  rotation = _data->rotation;
  scaleX = _data->scaleX;
  scaleY = _data->scaleY;
}

float Bone::WorldRotation() const {
  // The angle of the world x axis, within -180 to 180: a root bone set to 270 degrees with
  // positive scaleX reports -90.
  return std::atan2(_world.b, _world.a) * mathf::kRad2Deg;
}

std::string_view Slot::AttachmentName() const {
  if (_attachment < 0) return {};
  return _data->attachmentNames[static_cast<std::size_t>(_attachment)];
}

bool Slot::SetAttachment(std::string_view name) {
  if (name.empty()) {
    _attachment = -1;
    return true;
  }
  const auto& names = _data->attachmentNames;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) {
      _attachment = static_cast<int>(i);
      return true;
    }
  std::string known;
  for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
  Debug::LogError("Slot.SetAttachment: slot \"" + _data->name + "\" has no attachment \"" + std::string(name) +
                  "\" in any skin (it has: " + (known.empty() ? "none" : known) + "); nothing changed");
  return false;
}

void Slot::SetToSetupPose() {
  color = _data->color;
  _attachment = _data->attachment;
}

// [SECTION] skeleton

void Skeleton::Build(const SkeletonData* data) {
  _data = data;
  _bones.clear();
  _slots.clear();
  _skin = data ? &data->DefaultSkin() : nullptr;
  if (!data) return;
  // Sized once before any address is taken: parents and slots point into this vector, and a bone's
  // parent may stand after it.
  _bones.resize(data->Bones().size());
  for (std::size_t i = 0; i < _bones.size(); ++i) {
    const BoneData& bd = data->Bones()[i];
    _bones[i]._data = &bd;
    _bones[i]._parent = bd.parent >= 0 ? &_bones[static_cast<std::size_t>(bd.parent)] : nullptr;
  }
  _slots.resize(data->Slots().size());
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    const SlotData& sd = data->Slots()[i];
    _slots[i]._data = &sd;
    _slots[i]._bone = &_bones[static_cast<std::size_t>(sd.bone)];
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

bool Skeleton::SetSkin(std::string_view name) {
  if (!_data) {
    Debug::LogError("Skeleton.SetSkin(\"" + std::string(name) +
                    "\"): the figure has no skeleton data yet; set skeletonDataAsset and call Initialize first");
    return false;
  }
  const SkinData* skin = _data->FindSkin(name);
  if (!skin) {
    Debug::LogError("Skeleton.SetSkin: no skin \"" + std::string(name) + "\" (skins: " + _data->SkinNames() +
                    "); still showing \"" + _skin->name + "\"");
    return false;
  }
  // Slot indexes need no change, since a slot's attachment names are numbered alike for every
  // skin.
  _skin = skin;
  return true;
}

std::string_view Skeleton::SkinName() const {
  return _skin ? std::string_view(_skin->name) : std::string_view();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : _bones) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& s : _slots) s.SetToSetupPose();
}

Bone* Skeleton::FindBone(std::string_view name) {
  for (Bone& b : _bones)
    if (b.Name() == name) return &b;
  return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
  for (Slot& s : _slots)
    if (s.Name() == name) return &s;
  return nullptr;
}

void Skeleton::UpdateWorldTransform() {
  if (!_data) return;
  // The order puts parents before children, so the parent's _world read below is already this
  // pass's value.
  for (int index : _data->UpdateOrder()) {
    Bone& b = _bones[static_cast<std::size_t>(index)];
    const float r = b.rotation * mathf::kDeg2Rad, c = std::cos(r), s = std::sin(r);
    Affine2D local;
    // Scale applies first, then rotation, then the offset. At 90 degrees with scaleX 2 the x axis
    // (a, b) becomes (0, 2).
    local.a = c * b.scaleX;
    local.b = s * b.scaleX;
    local.c = -s * b.scaleY;
    local.d = c * b.scaleY;
    local.tx = b.x;
    local.ty = b.y;
    b._world = b._parent ? b._parent->_world * local : local;
  }
}

const Attachment* Skeleton::AttachmentOf(const Slot& slot) const {
  if (!_data || slot._attachment < 0) return nullptr;
  // The index comes from the slot's address, so `slot` must be an element of this skeleton's
  // _slots; a copy would give a meaningless index.
  const int index = static_cast<int>(&slot - _slots.data());
  if (const Attachment* a = _skin->Find(index, slot._attachment)) return a;
  return _data->DefaultSkin().Find(index, slot._attachment);
}

}  // namespace platform
