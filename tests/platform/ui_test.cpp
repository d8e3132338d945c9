/*
 * Drives a canvas of UI components through a headless frame runner and checks what rays hit, what
 * pointer input does and which vertices are drawn. Tests place elements in canvas pixels around
 * the screen centre, send taps, drags or single pointer events to points converted by Screen, and
 * step frames so that input and drawing take effect. Results are read back from listeners,
 * component values and the draw list. The closing test compares captures of whole frames, so that
 * meshes and matrices kept between frames must give the same output as newly built objects.
 */
#include <array>
#include <functional>

#include <gmock/gmock.h>

#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::UiTest;

namespace {

// Keeps the order of the hits, so an ElementsAre on the result checks the stacking order as well
// as the set of objects.
std::vector<std::string> Names(const std::vector<ui::Graphic*>& hits) {
  std::vector<std::string> out;
  for (auto* g : hits) out.push_back(g->GetObject()->Name());
  return out;
}

// [SECTION] raycasting

TEST_F(UiTest, RaycastFindsTargetsTopmostFirstAndHonoursGroupsAndTargetFlags) {
  // Back spans -150 to 150 on both axes and Front spans 0 to 100 in x, so x = 50 lies on both, x =
  // -100 on Back alone and x = 200 on neither.
  AddImage("Back", {0, 0}, {300, 300});
  ui::Image* front = AddImage("Front", {50, 0}, {100, 100});
  // Added last and as large as Back, so it would head the hit lists below if its flag were
  // ignored.
  AddImage("Label", {0, 0}, {300, 300})->raycastTarget = false;
  auto* raycaster = canvas->GetComponent<ui::GraphicRaycaster>();
  runner->StepFrames(1);

  EXPECT_THAT(Names(raycaster->RaycastAll(Screen({50, 0}))), ElementsAre("Front", "Back"));
  EXPECT_THAT(Names(raycaster->RaycastAll(Screen({-100, 0}))), ElementsAre("Back"));
  EXPECT_TRUE(raycaster->RaycastAll(Screen({200, 0})).empty());

  // A group that lets touches through hides its subtree from rays; a disabled group does nothing.
  auto* group = front->GetObject()->AddComponent<ui::CanvasGroup>();
  // No frame is stepped between these switches and the queries, so the raycaster has to read the
  // group's current state at each call.
  group->blocksRaycasts = false;
  EXPECT_THAT(Names(raycaster->RaycastAll(Screen({50, 0}))), ElementsAre("Back"));
  group->SetEnabled(false);
  EXPECT_THAT(Names(raycaster->RaycastAll(Screen({50, 0}))), ElementsAre("Front", "Back"));

  // Inactive elements and disabled graphics are not hit; rotated and scaled ones are hit where they are drawn.
  front->GetObject()->SetActive(false);
  EXPECT_THAT(Names(raycaster->RaycastAll(Screen({50, 0}))), ElementsAre("Back"));
  ui::Image* turned = AddImage("Turned", {0, 400}, {200, 20});
  // The turned image covers x -10 to 10 and y 300 to 500. The point (0, 480) is outside the
  // unturned rectangle, whose y ends at 410, and (80, 400) is inside it, so a hit test that
  // ignored rotation would fail both checks.
  turned->GetObject()->SetLocalRotation(90);  // now 20 wide, 200 high
  EXPECT_THAT(Names(raycaster->RaycastAll(Screen({0, 480}))), ElementsAre("Turned"));
  EXPECT_TRUE(raycaster->RaycastAll(Screen({80, 400})).empty());
}

// [SECTION] button

TEST_F(UiTest, ButtonClicksOnlyOnPressAndReleaseOverItWhileInteractable) {
  ui::Image* img = AddImage("Play", {0, 0}, {200, 100});
  auto* button = img->GetObject()->AddComponent<ui::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The group sits on the canvas, an ancestor of the button, so its interactable flag has to reach
  // the button through the hierarchy.
  auto* group = canvas->AddComponent<ui::CanvasGroup>();
  runner->StepFrames(1);

  // The button spans -100 to 100 by -50 to 50: the first point is just inside a corner, the second
  // 20 px past the right edge.
  const Vec2 on = Screen({90, 40}), off = Screen({120, 0});
  struct Case {
    const char* what;
    Vec2 press, release;
    bool interactable, groupInteractable;
    int clicks;
  };
  const Case cases[] = {
      {"press and release on it", on, on, true, true, 1}, {"released elsewhere", on, off, true, true, 0},
      {"pressed elsewhere", off, on, true, true, 0},      {"not interactable", on, on, false, true, 0},
      {"group not interactable", on, on, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The button and the group are shared by all cases, so the count and both flags are set anew
    // each time.
    clicks = 0;
    button->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    runner->Inject({PointerEventKind::Down, c.press});
    runner->StepFrames(1);
    // The case released elsewhere comes in here too: the button shows its pressed look until the
    // pointer is let go, whatever the release then decides.
    if (c.press == on && c.interactable && c.groupInteractable) {
      EXPECT_TRUE(button->IsPressed());
      EXPECT_EQ(img->Tint(), button->pressedColor);  // feedback while held
    }
    // The move goes in before the release and in the same frame, so the pointer has travelled to
    // the release point by the time it is lifted.
    runner->Inject({PointerEventKind::Move, c.release});
    runner->Inject({PointerEventKind::Up, c.release});
    runner->StepFrames(1);
    EXPECT_EQ(clicks, c.clicks);
    // Holds for each case: a release away from the button must end the press even though it counts
    // no click.
    EXPECT_FALSE(button->IsPressed());
  }
  button->interactable = false;
  runner->StepFrames(1);
  EXPECT_EQ(img->Tint(), button->disabledColor);

  // A listener owned by a destroyed component is skipped, the others still run.
  button->interactable = true;
  // The last case left the group not interactable, so both flags have to be restored or the tap
  // below would click nothing.
  group->interactable = true;
  Object* owner = Object::Create("Owner");
  // Any component can own a listener; this one is used just for its lifetime.
  auto* ownerComp = owner->AddComponent<ui::CanvasGroup>();
  int owned = 0;
  button->onClick.AddListener(ownerComp, [&] { ++owned; });
  Destroy(owner);
  clicks = 0;
  runner->Tap(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(owned, 0);
  // The listener of the destroyed owner is not merely skipped, it no longer counts; the one added
  // at the top remains.
  EXPECT_EQ(button->onClick.ListenerCount(), 1);
}

TEST_F(UiTest, ButtonDestroyedDuringItsPressGetsNoFurtherCalls) {
  ui::Image* img = AddImage("Gone", {0, 0}, {200, 100});
  auto* button = img->GetObject()->AddComponent<ui::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  runner->StepFrames(1);
  runner->Inject({PointerEventKind::Down, Screen({0, 0})});
  runner->StepFrames(1);
  // The button is held down at this point. The frame stepped next lets the destroy land before the
  // release arrives, so the release finds its pressed target gone.
  Destroy(img->GetObject());
  runner->StepFrames(1);
  runner->Inject({PointerEventKind::Up, Screen({0, 0})});
  runner->StepFrames(1);
  EXPECT_EQ(clicks, 0);
}

// [SECTION] slider

TEST_F(UiTest, SliderDragSetsTheValueAndMovesFillAndHandle) {
  // The track runs from x = -200 to 200, so a pointer at x stands for the value (x + 200) / 400 in
  // the range 0 to 1.
  ui::Image* track = AddImage("Slider", {0, 0}, {400, 40});
  Object* s = track->GetObject();
  auto* slider = s->AddComponent<ui::Slider>();
  // The fill starts with no width; the slider sizes and places it from its value.
  ui::Image* fill = AddImage("Fill", {0, 0}, {0, 40}, s);
  ui::Image* handle = AddImage("Handle", {0, 0}, {30, 50}, s);
  // With a centred pivot the fill's position is the middle of its span, which the position check
  // below relies on.
  fill->GetObject()->GetComponent<ui::RectTransform>()->pivot = {0.5f, 0.5f};
  slider->fillRect = fill->GetObject()->GetComponent<ui::RectTransform>();
  slider->handleRect = handle->GetObject()->GetComponent<ui::RectTransform>();
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  runner->StepFrames(1);

  // The path ends 300 px beyond the track to show the clamping. The press at the left end gives 0,
  // the value the slider already has, so it reports no change and the first entry comes from a
  // move.
  runner->Drag({Screen({-200, 0}), Screen({0, 0}), Screen({500, 0})}, 0.1f);
  EXPECT_FLOAT_EQ(slider->Value(), 1);  // clamped at the right end
  ASSERT_FALSE(changes.empty());
  EXPECT_FLOAT_EQ(changes.back(), 1);
  EXPECT_NEAR(changes.front(), 0.25f, 0.1f);  // the first move along the path: about a quarter of the length

  // A tap on the track jumps straight to that point: (-100 + 200) / 400 = 0.25. The fill is then
  // 0.25 * 400 = 100 px wide with its middle at -150, and the handle sits at -100.
  runner->Tap(Screen({-100, 0}));
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  runner->StepFrames(1);
  EXPECT_NEAR(fill->GetObject()->GetComponent<ui::RectTransform>()->size.x, 100, 1e-3f);
  EXPECT_NEAR(fill->GetObject()->LocalPosition().x, -150, 1e-3f);  // spans -200 .. -100
  EXPECT_NEAR(handle->GetObject()->LocalPosition().x, -100, 1e-3f);

  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  };
  // In turn: above the maximum, below the minimum, rounding to a whole number, and a NaN, which
  // must not end up in the value.
  const Case cases[] = {{0, 1, false, 2, 1}, {0, 1, false, -1, 0}, {0, 10, true, 3.6f, 4}, {0, 1, false, NAN, 0}};
  for (const Case& c : cases) {
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    // Gives each case the same starting value under its new bounds, without adding to the recorded
    // changes.
    slider->SetValueWithoutNotify(0);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.expect) << c.set;
  }
  slider->interactable = false;
  slider->minValue = 0;
  slider->maxValue = 1;
  slider->wholeNumbers = false;
  // Being not interactable blocks pointer input but not code: this call still sets 0.5, while the
  // tap at x = 190, which would give 0.975, changes nothing.
  slider->SetValue(0.5f);
  runner->Tap(Screen({190, 0}));
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

// [SECTION] dropdown

TEST_F(UiTest, DropdownOpensOverEverythingChoosesAnOptionAndClosesOnATapOutside) {
  ui::Image* box = AddImage("Language", {0, 0}, {200, 50});
  auto* dropdown = box->GetObject()->AddComponent<ui::Dropdown>();
  Object* label = Object::Create("Label", box->GetObject());
  auto* caption = label->AddComponent<ui::Text>();
  dropdown->captionText = caption;
  dropdown->AddOptions({"English", "Deutsch", "Français"});
  dropdown->SetValueWithoutNotify(0);
  // A button lying under where the list opens.
  ui::Image* under = AddImage("Under", {0, -100}, {200, 100});
  // Counts taps that fall through the open list to the button beneath it.
  int underClicks = 0;
  under->GetObject()->AddComponent<ui::Button>()->onClick.AddListener([&] { ++underClicks; });
  std::vector<int> chosen;
  dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
  runner->StepFrames(1);
  EXPECT_EQ(caption->text, "English");

  runner->Tap(Screen({0, 0}));
  EXPECT_TRUE(dropdown->IsExpanded());
  const uint32_t textsOpen = runner->LastStats().texts;
  EXPECT_GE(textsOpen, 3u);  // the three rows are drawn

  // The box ends at y = -25 and rows are 50 high, so row 0 covers -25 to -75 and row 1 covers -75
  // to -125, with its middle at -100. That is also the centre of the button, which was added after
  // the box and would get the tap if the list did not open above it.
  runner->Tap(Screen({0, -25 - 50 - 25}));  // the middle of row 1, over the button
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 1);
  EXPECT_THAT(chosen, ElementsAre(1));
  EXPECT_EQ(caption->text, "Deutsch");
  EXPECT_EQ(underClicks, 0);

  runner->Tap(Screen({0, 0}));
  ASSERT_TRUE(dropdown->IsExpanded());
  runner->Tap(Screen({300, 500}));  // outside: closes, chooses nothing
  EXPECT_FALSE(dropdown->IsExpanded());
  // Still the single entry from the earlier choice, so closing without choosing sends no
  // notification.
  EXPECT_THAT(chosen, ElementsAre(1));

  // A list whose owner goes away closes with it.
  runner->Tap(Screen({0, 0}));
  ASSERT_TRUE(dropdown->IsExpanded());
  // The check follows with no frame in between, so the list has to close within the deactivation
  // itself.
  box->GetObject()->SetActive(false);
  EXPECT_FALSE(dropdown->IsExpanded());
}

// [SECTION] drawing of UI graphics

TEST_F(UiTest, CanvasGroupAlphaMultipliesIntoVertexColoursAndOutlinesDrawBehind) {
  Object* page = Object::Create("Page", canvas);
  // The two nested groups multiply: 0.5 * 0.5 = 0.25, and with the image's own 0.8 the drawn alpha
  // is 0.2.
  page->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  Object* inner = Object::Create("Inner", page);
  inner->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  ui::Image* img = AddImage("Coin", {0, 0}, {100, 100}, inner);
  img->color = {1, 1, 0, 0.8f};
  auto* outline = img->GetObject()->AddComponent<ui::Outline>();
  outline->effectColor = {0, 0, 0, 1};
  outline->effectDistance = {2, -2};
  runner->StepFrames(1);
  const DrawList& list = Drawn();
  ASSERT_FALSE(list.Vertices().empty());
  // Four outline copies come first, then the image; every colour carries 0.25 of the groups.
  const std::size_t per = list.Vertices().size() / 5;
  // The division above drops any remainder, so this equality holds only if the vertices split
  // evenly into five copies.
  EXPECT_EQ(list.Vertices().size(), per * 5);
  // The outline colour has alpha 1, yet 0.2 is expected: the copies take on the alpha of the
  // graphic they surround as well as that of the groups.
  EXPECT_NEAR(list.Vertices().front().color.a, 0.8f * 0.25f, 1e-5f);
  // Red tells the layers apart: the outline is black and the image yellow, so 0 at the front and 1
  // at the back prove that the outline is drawn first.
  EXPECT_EQ(list.Vertices().front().color.r, 0);
  const DrawVertex& last = list.Vertices().back();
  EXPECT_NEAR(last.color.a, 0.8f * 0.25f, 1e-5f);
  EXPECT_EQ(last.color.r, 1);
  // The four outline copies add vertices but do not count as sprites of their own.
  EXPECT_EQ(list.Stats().sprites, 1u);

  page->GetComponent<ui::CanvasGroup>()->alpha = 0;
  runner->StepFrames(1);
  // Passes both when the invisible image is left out of the list and when it is drawn with zero
  // alpha.
  for (const DrawVertex& v : Drawn().Vertices()) EXPECT_EQ(v.color.a, 0);
}

TEST_F(UiTest, ImageSizesFitsAndFillsFromItsSprite) {
  Sprite* wide = Assets::Load<Sprite>("Sprites/Square");  // 200 x 100
  ASSERT_NE(wide, nullptr);
  ui::Image* img = AddImage("Pic", {0, 0}, {10, 10});
  img->sprite = wide;
  img->SetNativeSize();
  EXPECT_EQ(img->GetObject()->GetComponent<ui::RectTransform>()->size, (Vec2{200, 100}));

  // Steps a frame and returns the left, right, top and bottom edges of what it drew. These are
  // screen pixels with y down, so the top is the smallest y. If nothing was drawn the huge
  // starting values come back and the comparison fails.
  auto bounds = [&] {
    runner->StepFrames(1);
    float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const DrawVertex& v : Drawn().Vertices()) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
      top = std::min(top, v.position.y);
      bottom = std::max(bottom, v.position.y);
    }
    return std::vector<float>{lo, hi, top, bottom};
  };
  // The screen centre is (360, 667), so 200 x 100 around it gives 260 to 460 and 617 to 717.
  EXPECT_THAT(bounds(), ElementsAre(260, 460, 617, 717));
  img->GetObject()->GetComponent<ui::RectTransform>()->size = {100, 100};
  img->preserveAspect = true;
  EXPECT_THAT(bounds(), ElementsAre(310, 410, 642, 692));  // 100 x 50, centred
  img->preserveAspect = false;
  img->type = ui::ImageType::Filled;
  img->fillAmount = 0.25f;
  // The fill grows from the left edge: a quarter of 100 px is 310 to 335, at full height.
  EXPECT_THAT(bounds(), ElementsAre(310, 335, 617, 717));
}

TEST_F(UiTest, TextBestFitShrinksUntilTheTextFitsItsRectangle) {
  Object* o = Object::Create("Title", canvas);
  o->AddComponent<ui::RectTransform>()->size = {200, 40};
  auto* text = o->AddComponent<ui::Text>();
  text->text = "A rather long title";
  text->fontSize = 60;
  // With best fit off the requested size is used even though the text is too large for the box.
  // The size is worked out on request, with no frame needed.
  EXPECT_EQ(text->ShownFontSize(), 60);
  text->bestFit = true;
  const int fitted = text->ShownFontSize();
  EXPECT_LT(fitted, 60);
  EXPECT_GE(fitted, text->minSize);
  const Vec2 size = text->PreferredSize();
  // The half pixel leaves room for rounding in the text measurement.
  EXPECT_LE(size.x, 200.5f);
  EXPECT_LE(size.y, 40.5f);
  runner->StepFrames(1);
  EXPECT_EQ(Drawn().Stats().texts, 1u);
  // In a box tall enough for a word cut over two lines, a long word still shrinks until it fits whole.
  o->GetComponent<ui::RectTransform>()->size = {120, 200};
  text->text = "Einstellungen";
  text->fontSize = 40;
  const TextLayoutInfo layout = text->ShownLayout();
  // Checked apart from the line count, since a layout that cuts the word to fit the width would
  // also fit this box at a larger font size.
  EXPECT_FALSE(layout.brokeInsideWord);
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_LE(layout.size.x, 120.5f);
}

}  // namespace

// [SECTION] kept meshes and matrices

// What a frame drew, vertex by vertex and command by command, for comparing two frames exactly.
struct DrawnFrame {
  // Position, colour and texture coordinates, in the order in which Capture fills them.
  std::vector<std::array<float, 8>> vertices;
  std::vector<uint32_t> indices;
  // Texture, first index and index count, so a change in batching or draw order shows even where
  // the vertices agree.
  std::vector<std::array<uint32_t, 3>> commands;
  // Compares floats exactly, with no tolerance: a kept result must match a rebuilt one to the last
  // bit.
  bool operator==(const DrawnFrame&) const = default;
};

// Copies the values out of the list, so a capture can still be compared after later frames have
// drawn.
DrawnFrame Capture(const DrawList& list) {
  DrawnFrame f;
  for (const DrawVertex& v : list.Vertices())
    f.vertices.push_back({v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y});
  f.indices.assign(list.Indices().begin(), list.Indices().end());
  for (const DrawCommand& c : list.Commands()) f.commands.push_back({c.texture, c.firstIndex, c.indexCount});
  return f;
}

// Each change is made after a frame has drawn (so every kept mesh and matrix is warm), and the next frame must
// draw exactly what a fresh copy of the changed tree draws: the stale-cache faults show as a difference.
TEST_F(UiTest, KeptMeshesAndWorldMatricesFollowEveryChange) {
  Sprite* square = SquareSprite(40, {0, 1, 0, 1});
  Sprite* other = SquareSprite(40, {1, 0, 1, 1});
  // Many vertices, where the square has four: a sprite renderer keeps the two kinds apart.
  Sprite* disc = VectorSprite(
      R"({"size": [30, 30], "shapes": [{"type": "circle", "center": [15, 15], "radius": 15,
          "fill": [1, 1, 0, 1], "outline": [0, 0, 1, 1], "outlineWidth": 3}]})");
  // Guards the setup: with a four-vertex disc the case of a mesh larger than a quad would go
  // untested.
  ASSERT_GT(disc->GetMesh().vertices.size(), 4u);
  struct Built {
    Object* panel;
    ui::Image* image;
    ui::Text* text;
    Object* worldRoot;
    Object* worldChild;
    SpriteRenderer* worldSprite;
  };
  auto build = [&] {
    Built b;
    b.panel = Object::Create("Panel", canvas);
    b.panel->SetLocalPosition({20, -30, 0});
    b.panel->AddComponent<ui::CanvasGroup>();  // alpha 1: draws as if absent until a change sets it
    // With a parent given, the point is relative to that parent: the panel is at (20, -30), so the
    // picture's centre lands at (-80, 20) on the canvas.
    b.image = AddImage("Picture", {-100, 50}, {120, 80}, b.panel);
    b.image->sprite = square;
    Object* label = Object::Create("Label", b.panel);
    label->AddComponent<ui::RectTransform>()->size = {300, 60};
    b.text = label->AddComponent<ui::Text>();
    b.text->text = "Level 7";
    b.text->fontSize = 30;
    b.worldRoot = Object::Create("WorldRoot");
    b.worldRoot->SetPosition({1, 2, 0});
    b.worldChild = Object::Create("WorldChild", b.worldRoot);
    b.worldChild->SetLocalPosition({0.5f, 0, 0});
    b.worldSprite = AddSprite(b.worldChild, square);
    AddSprite(Object::Create("WorldOther", b.worldRoot), other);  // drawn after the child until orders change
    // Turned, scaled and tinted: a kept vertex is then no copy of the sprite's own.
    Object* discHolder = Object::Create("WorldDisc", b.worldRoot);
    discHolder->SetLocalPosition({-0.5f, 0.25f, 0});
    discHolder->SetLocalRotation(30);
    discHolder->SetLocalScale({1.5f, 0.75f, 1});
    AddSprite(discHolder, disc)->color = {0.5f, 1, 0.25f, 0.8f};
    return b;
  };
  struct Change {
    const char* what;
    std::function<void(Built&)> apply;
  };
  const std::vector<Change> changes = {
      {"text", [](Built& b) { b.text->text = "Level 8"; }},
      {"font size", [](Built& b) { b.text->fontSize = 40; }},
      {"text colour",
       [](Built& b) {
         b.text->color = {1, 0, 0, 1};
       }},
      {"text rectangle",
       [](Built& b) {
         b.text->GetObject()->GetComponent<ui::RectTransform>()->size = {80, 60};
       }},
      {"image colour",
       [](Built& b) {
         b.image->color = {0.5f, 0.5f, 1, 0.5f};
       }},
      {"image size",
       [](Built& b) {
         b.image->GetObject()->GetComponent<ui::RectTransform>()->size = {60, 200};
       }},
      {"image sprite", [other](Built& b) { b.image->sprite = other; }},
      {"image fill",
       [](Built& b) {
         b.image->type = ui::ImageType::Filled;
         b.image->fillAmount = 0.4f;
       }},
      {"group alpha", [](Built& b) { b.panel->AddComponent<ui::CanvasGroup>()->alpha = 0.3f; }},
      {"group alpha changed", [](Built& b) { b.panel->GetComponent<ui::CanvasGroup>()->alpha = 0.6f; }},
      // Which components draw, and in what order, with no other change.
      {"image disabled", [](Built& b) { b.image->SetEnabled(false); }},
      {"label deactivated", [](Built& b) { b.text->GetObject()->SetActive(false); }},
      {"label moved first", [](Built& b) { b.text->GetObject()->SetAsFirstSibling(); }},
      {"world sorting order", [](Built& b) { b.worldSprite->sortingOrder = 3; }},
      {"world child stretched on y",
       [](Built& b) {
         b.worldChild->SetLocalScale({1, 2, 1});
       }},
      {"parent moved",
       [](Built& b) {
         b.panel->SetLocalPosition({-50, 90, 0});
       }},
      {"parent turned", [](Built& b) { b.panel->SetLocalRotation(30); }},
      {"parent scaled",
       [](Built& b) {
         b.panel->SetLocalScale({2, 0.5f, 1});
       }},
      {"world parent moved",
       [](Built& b) {
         b.worldRoot->SetPosition({-2, -1, 0});
       }},
      {"world parent turned", [](Built& b) { b.worldRoot->SetRotation(90); }},
      {"world parent scaled",
       [](Built& b) {
         b.worldRoot->SetLocalScale({3, 3, 1});
       }},
      // A text that names no language is drawn in the one in effect, which picks among the CJK fonts.
      {"language in effect", [](Built&) { TextRasterizer::SetLanguage(TextLanguage::Japanese); }},
      {"world child reparented",
       [](Built& b) {
         Object* holder = Object::Create("Holder");
         holder->SetPosition({2, -3, 0});
         b.worldChild->SetParent(holder, false);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Built b = build();
    // The second frame can draw from what the first one kept, so the change below meets filled
    // caches.
    runner->StepFrames(2);
    const DrawnFrame before = Capture(Drawn());
    change.apply(b);
    runner->StepFrames(1);
    const DrawnFrame kept = Capture(Drawn());
    // Without this, a change that alters nothing visible would pass the comparison below even if a
    // cache ignored it.
    EXPECT_NE(kept, before) << "the change should show";

    // The reference: fresh copies of both trees (nothing kept yet) in place of the originals.
    Object* worldTop = b.worldChild->Root();
    // The copy gets the same parent as the original, so it inherits the same placement.
    Object* panelCopy = Instantiate(b.panel, canvas);
    // After the reparenting change the child's root is the new holder, so the holder is what gets
    // copied and switched off. WorldRoot then stays active with its other sprites and appears in
    // both captures.
    Object* worldCopy = Instantiate(worldTop);
    // The originals are switched off before the frame is stepped, otherwise they would be drawn
    // along with their copies.
    b.panel->SetActive(false);
    worldTop->SetActive(false);
    runner->StepFrames(1);
    EXPECT_EQ(kept, Capture(Drawn()));

    for (Object* o : {b.panel, worldTop, panelCopy, worldCopy}) Destroy(o);
    // Needed after the reparenting change, where WorldRoot is no longer the child's root and the
    // loop above misses it.
    if (worldTop != b.worldRoot) Destroy(b.worldRoot);
    // The language is global and does not go away with the trees, so it is put back for the next
    // round.
    TextRasterizer::SetLanguage(TextLanguage::Other);
    // Lets the destroys land, so the next round starts without leftovers from this one.
    runner->StepFrames(1);
  }
}
