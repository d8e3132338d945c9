/*
 * Sets the page's text and turns its marker a little each frame, tolerating a template that links
 * neither.
 */
#include "framework/load_panel.h"

#include "platform/core/debug.h"
#include "platform/core/time.h"

namespace YX {

PLATFORM_REGISTER_COMPONENT(LoadPanel);

void LoadPanel::SetLoadText(const std::string& text) {
  platform::ui::Text* label = LoadText.Get();
  if (!label) {
    platform::Debug::LogWarning("LoadPanel on " + GetObject()->Path() +
                                ": LoadText is not set; link the page's text element in its template");
    return;
  }
  label->text = text;
}

void LoadPanel::Update() {
  // Scaled by frame time, so speed does not depend on frame rate: 0.02 s adds 2 degrees.
  _loadingZ += kDegreesPerSecond * platform::Time::deltaTime;
  if (platform::Object* marker = Loading.Get()) marker->SetLocalRotation(_loadingZ);
}

}  // namespace YX
