// UI test helpers: a headless runner and a canvas with a raycaster, and builders for elements placed in design
// pixels (screen centre = canvas origin, y up inside the canvas).
#pragma once

#include <memory>
#include <string>

#include "platform/backend/frame_runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render_fixture.h"

namespace testing_support {

class UiTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    runner = platform::FrameRunner::Headless();
    canvas = platform::Object::Create("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
    canvas->AddComponent<platform::ui::GraphicRaycaster>();
  }
  void TearDown() override {
    runner.reset();
    RenderTest::TearDown();
  }

  // An image of `size` centred at canvas point `at` (design px from the screen centre, y up).
  platform::ui::Image* AddImage(const std::string& name, platform::Vec2 at, platform::Vec2 size,
                                platform::Object* parent = nullptr) {
    platform::Object* o = platform::Object::Create(name, parent ? parent : canvas);
    o->SetLocalPosition({at.x, at.y, 0});
    o->AddComponent<platform::ui::RectTransform>()->size = size;
    return o->AddComponent<platform::ui::Image>();
  }

  // Canvas point -> screen point (design px, y down).
  static platform::Vec2 Screen(platform::Vec2 canvasPoint) { return {360 + canvasPoint.x, 667 - canvasPoint.y}; }

  std::unique_ptr<platform::FrameRunner> runner;
  platform::Object* canvas = nullptr;
};

}  // namespace testing_support
