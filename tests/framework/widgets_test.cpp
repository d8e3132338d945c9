// Screen-fit and UI-hit helpers: Widget's fit ratio on screens of several sizes, and CheckClickUIObj through the
// canvases that carry a UIObjectMask (and only those, for as long as they live).
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/render/display.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "framework/check_click_ui_obj.h"
#include "framework/ui_object_mask.h"
#include "framework/widget.h"
#include "framework_fixture.h"

using framework_testing::FrameworkTest;
using platform::Object;
using platform::Vec2;
using YX::CheckClickUIObj;
using YX::UIObjectMask;
using YX::Widget;

namespace {

class WidgetTest : public FrameworkTest {
 protected:
  void TearDown() override {
    platform::Display::SetCurrent(nullptr);
    FrameworkTest::TearDown();
  }
};

struct FitCase {
  int width, height;
  float ratio;
};

TEST_F(WidgetTest, ShrinksUniformlyToTheTighterSideAndNeverEnlarges) {
  const FitCase cases[] = {
      {1080, 1920, 1},             // larger both ways
      {720, 1334, 1},              // the design frame itself
      {540, 960, 960.f / 1334.f},  // height is the tighter: 0.7196..., not 0.75
      {360, 1334, 0.5f},           // narrow
      {1440, 667, 0.5f},           // wide and short: larger in one direction still shrinks
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    platform::Display display(c.width, c.height);
    platform::Display::SetCurrent(&display);
    Object* node = Object::Create("Fit");
    auto* widget = node->AddComponent<Widget>();
    EXPECT_EQ(node->LocalScale().x, 1);  // nothing before the first frame
    Frames();
    EXPECT_FLOAT_EQ(widget->Ratio, c.ratio);
    EXPECT_FLOAT_EQ(node->LocalScale().x, c.ratio);
    EXPECT_FLOAT_EQ(node->LocalScale().y, c.ratio);
    EXPECT_FLOAT_EQ(node->LocalScale().z, c.ratio);
    platform::Destroy(node);
    Frames();
  }
}

TEST_F(WidgetTest, ARatioIsTakenOnceInTheFirstActiveFrame) {
  platform::Display small(360, 667);
  platform::Display::SetCurrent(&small);
  Object* node = Object::Create("Fit");
  node->SetActive(false);
  auto* widget = node->AddComponent<Widget>();
  Frames(3);
  EXPECT_EQ(widget->Ratio, 1);  // inactive: not yet
  node->SetActive(true);
  Frames();
  EXPECT_FLOAT_EQ(widget->Ratio, 0.5f);
  platform::Display large(1080, 1920);
  platform::Display::SetCurrent(&large);
  Frames(2);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 0.5f);
}

class CheckClickTest : public FrameworkTest {
 protected:
  // A canvas with a hit tester and one 200 x 200 image at its centre (the screen centre).
  Object* MakeCanvas(const char* name, bool withMask) {
    Object* canvas = Object::Create(name);
    canvas->AddComponent<platform::ui::Canvas>();
    canvas->AddComponent<platform::ui::GraphicRaycaster>();
    Object* image = Object::Create("Image", canvas);
    image->AddComponent<platform::ui::RectTransform>()->size = {200, 200};
    image->AddComponent<platform::ui::Image>();
    if (withMask) canvas->AddComponent<UIObjectMask>();
    return canvas;
  }
  static void PointerAt(Vec2 designPoint) {
    platform::Input::QueueEvent({platform::PointerEventKind::Move, designPoint});
    Frames();
  }
  static constexpr Vec2 kCentre{360, 667};
  static constexpr Vec2 kCorner{20, 20};
};

TEST_F(CheckClickTest, TrueOnlyOverAnElementOfAMaskedCanvas) {
  MakeCanvas("Unmasked", false);
  Frames();
  PointerAt(kCentre);
  EXPECT_FALSE(CheckClickUIObj::CheckGuiRaycastObjects());  // a canvas without a mask does not count

  Object* masked = MakeCanvas("Masked", true);
  masked->AddComponent<UIObjectMask>();  // a second mask on the same canvas does not list it twice
  EXPECT_EQ(UIObjectMask::HitTesters.size(), 1u);
  Frames();
  EXPECT_TRUE(CheckClickUIObj::CheckGuiRaycastObjects());
  PointerAt(kCorner);
  EXPECT_FALSE(CheckClickUIObj::CheckGuiRaycastObjects());

  PointerAt(kCentre);
  platform::Destroy(masked);
  Frames();
  EXPECT_TRUE(UIObjectMask::HitTesters.empty());
  EXPECT_FALSE(CheckClickUIObj::CheckGuiRaycastObjects());
}

TEST_F(CheckClickTest, AMaskWithoutAHitTesterSaysWhatToAdd) {
  platform::LogCapture log;
  Object* plain = Object::Create("Plain");
  plain->AddComponent<UIObjectMask>();
  EXPECT_EQ(log.Warnings("no GraphicRaycaster"), 1);
  EXPECT_TRUE(UIObjectMask::HitTesters.empty());
  EXPECT_FALSE(CheckClickUIObj::CheckGuiRaycastObjects());
}

}  // namespace
