/*
 * Converts between world units and design pixels, and tracks the enabled cameras. OnEnable and
 * OnDisable maintain a shared list in enable order, from which main() takes the first active one.
 * The point and matrix conversions share PixelsPerUnit and Position and repeat the same formula,
 * so a change to one must be made in all.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"

namespace platform {
namespace {

constexpr float kDefaultSize = 6.67f;

std::vector<Ref<Camera>>& Live() {
  static std::vector<Ref<Camera>> live;
  return live;
}

// Registered during static initialisation, so a state reset empties the list.
const bool kReset = ProcessState::OnReset([] { Live().clear(); });

}  // namespace

PLATFORM_REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
  for (const Ref<Camera>& c : Live())
    if (Camera* cam = c.Get(); cam && cam->IsActiveAndEnabled()) return cam;
  // It has no object, so Position() returns the origin.
  static Camera fallback;
  return &fallback;
}

void Camera::OnEnable() {
  Live().push_back(this);
  RenderSystem::EnsureInstalled();
}

void Camera::OnDisable() {
  // Also drops references whose camera is already gone.
  std::erase_if(Live(), [this](const Ref<Camera>& c) { return c.Get() == this || c.Get() == nullptr; });
}

float Camera::PixelsPerUnit() const {
  float size = orthographicSize;
  // Written as a negation so that NaN falls back too.
  if (!(size > 0) || size > 1e6f) {
    static bool warned = false;
    if (!warned) Debug::LogWarning("Camera: orthographicSize must be above 0; using 6.67");
    warned = true;
    size = kDefaultSize;
  }
  // The default gives 1334 / 13.34 = 100.
  return kDesignHeight / (2 * size);
}

Vec3 Camera::Position() const {
  return GetObject() ? GetObject()->Position() : Vec3{};
}

Affine2D Camera::WorldToScreenMatrix() const {
  const float ppu = PixelsPerUnit();
  const Vec3 c = Position();
  Affine2D m;
  m.a = ppu;
  // Flips y, since the screen's y points down; ty therefore adds the camera's height.
  m.d = -ppu;
  m.tx = kDesignWidth / 2 - c.x * ppu;
  m.ty = kDesignHeight / 2 + c.y * ppu;
  m.z = -c.z;
  return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const float ppu = PixelsPerUnit();
  const Vec3 c = Position();
  return {kDesignWidth / 2 + (world.x - c.x) * ppu, kDesignHeight / 2 - (world.y - c.y) * ppu, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float ppu = PixelsPerUnit();
  const Vec3 c = Position();
  return {c.x + (screen.x - kDesignWidth / 2) / ppu, c.y - (screen.y - kDesignHeight / 2) / ppu, c.z + screen.z};
}

}  // namespace platform
