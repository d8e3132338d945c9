#include <cstdio>
#include <filesystem>

#include <SDL_image.h>
#include <gmock/gmock.h>

#include "platform/backend/frame_runner.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/pod_vector.h"
#include "platform/render/display.h"
#include "platform/render/line_renderer.h"
#include "platform/render/text_cache.h"
#include "platform/render/text_mesh.h"
#include "platform/render/textures.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "render_fixture.h"

using namespace platform;
using testing_support::RenderTest;

namespace {

constexpr float kEps = 1e-3f;

// [SECTION] draw buffers

TEST(PodVectorTest, GrowsKeepingItsElementsAppendsFromItselfAndClearsKeepingItsMemory) {
  PodVector<uint32_t> v;
  for (uint32_t i = 0; i < 1000; ++i) *v.Grow(1) = i;  // many reallocations
  ASSERT_EQ(v.size(), 1000u);
  for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(v[i], i);

  // Its own elements, appended while the block must grow (the source is the block being replaced) ...
  v.resize(v.capacity());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint32_t>(i);
  const std::size_t n = v.size();
  v.Append(v.data(), n);
  ASSERT_EQ(v.size(), 2 * n);
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(v[n + i], i);
  // ... and while it fits; push_back of an element of its own at the end of a full block.
  v.resize(3);
  v.Append(v.data() + 1, 2);
  EXPECT_THAT(std::vector<uint32_t>(v.begin(), v.end()), testing::ElementsAre(0, 1, 2, 1, 2));
  v.resize(v.capacity());
  v.push_back(v[0]);
  EXPECT_EQ(v.back(), 0u);

  PodVector<uint32_t> copy = v;
  PodVector<uint32_t> moved = std::move(v);
  EXPECT_TRUE(v.empty());
  ASSERT_EQ(copy.size(), moved.size());
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), moved.begin()));
  const std::size_t capacity = moved.capacity();
  const uint32_t* block = moved.data();
  moved.clear();
  moved.resize(capacity);
  EXPECT_EQ(moved.data(), block);  // no new block for a buffer refilled to its old size
}

// [SECTION] camera and letterbox maths

TEST(DisplayTest, LetterboxesTheDesignFrameIntoAnyWindow) {
  struct Case {
    int w, h;
    float scale, x, y;  // expected viewport
  };
  const Case cases[] = {
      {720, 1334, 1, 0, 0},
      {1920, 1080, 1080.f / 1334, (1920 - 720 * 1080.f / 1334) / 2, 0},  // 16:9 landscape: bars left and right
      {1080, 2400, 1.5f, 0, (2400 - 1334 * 1.5f) / 2},                   // tall phone: bars top and bottom
      {360, 667, 0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    Display d(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(d.Scale(), c.scale, kEps);
    EXPECT_NEAR(d.Viewport().x, c.x, kEps);
    EXPECT_NEAR(d.Viewport().y, c.y, kEps);
    // Design corners land on the viewport corners, and every point makes the round trip.
    const Vec2 br = d.DesignToWindow({720, 1334});
    EXPECT_NEAR(br.x, c.x + 720 * c.scale, 0.01f);
    EXPECT_NEAR(br.y, c.y + 1334 * c.scale, 0.01f);
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 1000}, Vec2{720, 1334}, Vec2{-10, 2000}}) {
      const Vec2 back = d.WindowToDesign(d.DesignToWindow(p));
      EXPECT_NEAR(back.x, p.x, 0.01f);
      EXPECT_NEAR(back.y, p.y, 0.01f);
    }
  }
  // A click in the left bar of a 16:9 window lies left of the design frame.
  EXPECT_LT(Display(1920, 1080).WindowToDesign({10, 540}).x, 0);
}

TEST_F(RenderTest, CameraMapsWorldUnitsToHundredDesignPixelsYDown) {
  Camera* fallback = Camera::main();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->GetObject(), nullptr);  // no camera in the scene: the default one at the origin
  EXPECT_EQ(fallback->WorldToScreenPoint({0, 0, 0}), (Vec3{360, 667, 0}));

  Object* camObj = Object::Create("Main Camera");
  camObj->SetPosition({2, 3, -10});
  Camera* cam = camObj->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  const Vec3 s = cam->WorldToScreenPoint({3, 4, 0});
  EXPECT_NEAR(s.x, 460, kEps);
  EXPECT_NEAR(s.y, 567, kEps);  // one unit up is 100 px towards the top
  EXPECT_NEAR(s.z, 10, kEps);
  for (Vec3 w : {Vec3{0, 0, 0}, Vec3{-3.5f, 6.67f, 0}, Vec3{7, -1, 0}}) {
    const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
    EXPECT_NEAR(back.x, w.x, kEps);
    EXPECT_NEAR(back.y, w.y, kEps);
    EXPECT_NEAR(back.z, w.z, kEps);
  }
  // The top-left corner of the frame is half the view up and left of the camera.
  const Vec3 tl = cam->ScreenToWorldPoint({0, 0, 10});
  EXPECT_NEAR(tl.x, 2 - 3.6f, kEps);
  EXPECT_NEAR(tl.y, 3 + 6.67f, kEps);
  EXPECT_NEAR(tl.z, 0, kEps);

  // A second camera does not take over; disabling the first hands over to it.
  Camera* second = Object::Create("Second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
}

// [SECTION] draw order and visibility

// The colour of the first vertex of each sprite, in drawing order.
std::vector<float> DrawnReds(const DrawList& list, int verticesPerSprite) {
  std::vector<float> reds;
  for (std::size_t i = 0; i < list.Vertices().size(); i += static_cast<std::size_t>(verticesPerSprite))
    reds.push_back(list.Vertices()[i].color.r);
  return reds;
}

TEST_F(RenderTest, WorldDrawsBySortingOrderThenHierarchyAndUiOnTopInHierarchyOrder) {
  // Red channel tags each sprite: 0.1, 0.2, ... in creation order.
  Object* a = Object::Create("A");
  Object* b = Object::Create("B");
  Object* bChild = Object::Create("BChild", b);
  Object* c = Object::Create("C");
  AddSprite(a, SquareSprite(10, {0.1f, 0, 0, 1}), 5);
  AddSprite(b, SquareSprite(10, {0.2f, 0, 0, 1}), -1);
  AddSprite(bChild, SquareSprite(10, {0.3f, 0, 0, 1}), 5);
  AddSprite(c, SquareSprite(10, {0.4f, 0, 0, 1}), 0);
  Object* canvas = Object::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  Object* back = Object::Create("Back", canvas);
  Object* front = Object::Create("Front", canvas);
  front->AddComponent<ui::Image>()->color = {0.6f, 0, 0, 1};
  back->AddComponent<ui::Image>()->color = {0.5f, 0, 0, 1};
  Frames();
  const int rectVertices = static_cast<int>(SquareSprite(10, Color::White())->GetMesh().vertices.size());
  // A plain image is one rectangle mesh too.
  EXPECT_THAT(DrawnReds(Drawn(), rectVertices), testing::ElementsAre(0.2f, 0.4f, 0.1f, 0.3f, 0.5f, 0.6f));
  EXPECT_EQ(Drawn().Stats().sprites, 6u);

  // Moving the back image last puts it on top.
  back->SetAsLastSibling();
  Frames();
  EXPECT_THAT(DrawnReds(Drawn(), rectVertices), testing::ElementsAre(0.2f, 0.4f, 0.1f, 0.3f, 0.6f, 0.5f));
}

TEST_F(RenderTest, OnlyEnabledRenderersOnActiveObjectsDraw) {
  Sprite* s = SquareSprite(10, Color::White());
  Object* parent = Object::Create("Parent");
  Object* child = Object::Create("Child", parent);
  AddSprite(child, s);
  Object* off = Object::Create("Off");
  SpriteRenderer* disabled = AddSprite(off, s);
  AddSprite(Object::Create("Plain"), s);
  auto* line = Object::Create("Line")->AddComponent<LineRenderer>();
  line->positions = {{0, 0, 0}, {1, 0, 0}};
  line->SetEnabled(false);
  Object::Create("NoSprite")->AddComponent<SpriteRenderer>();

  struct Case {
    const char* what;
    std::function<void()> change;
    uint32_t sprites, lines;
  };
  const Case cases[] = {
      {"all on but one", [&] {}, 3, 0},
      {"component disabled", [&] { disabled->SetEnabled(false); }, 2, 0},
      {"parent inactive", [&] { parent->SetActive(false); }, 1, 0},
      {"line enabled", [&] { line->SetEnabled(true); }, 1, 1},
      {"parent back", [&] { parent->SetActive(true); }, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Frames();
    EXPECT_EQ(Drawn().Stats().sprites, c.sprites);
    EXPECT_EQ(Drawn().Stats().lines, c.lines);
  }
  // A sprite renderer without a sprite counts as nothing and adds no triangles.
  parent->SetActive(false);
  off->SetActive(false);
  line->SetEnabled(false);
  FindObjectByPath("Plain")->SetActive(false);
  Frames();
  EXPECT_EQ(Drawn().Stats().triangles, 0u);
}

// [SECTION] sprites

TEST_F(RenderTest, SpriteAssetErrorsNameTheFileAndTheJsonPath) {
  LogCapture log;
  EXPECT_EQ(Assets::Load<Sprite>("Sprites/BadRadius"), nullptr);
  EXPECT_EQ(log.Errors("Sprites/BadRadius.sprite.json"), 1);
  EXPECT_EQ(log.Errors("/shapes/1/radius"), 1);

  struct Case {
    const char* json;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"shapes": []})", "/size: missing"},
      {R"({"size": [0, 10], "shapes": []})", "/size: expected a width and height above 0"},
      {R"({"size": [10, 10]})", "/shapes: missing"},
      {R"({"size": [10, 10], "shapes": [{"type": "star"}]})", "/shapes/0/type: unknown shape \"star\""},
      {R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]]}]})",
       "/shapes/0/points: a polygon needs at least 3 points"},
      {R"({"size": [10, 10], "shapes": [{"type": "line", "points": [[0, 0], [1, 1]], "width": -1}]})",
       "/shapes/0/width"},
      {R"({"size": [10, 10], "shapes": [{"type": "circle", "radius": 3, "colour": [1, 0, 0]}]})",
       "/shapes/0: unknown field \"colour\""},
      {R"({"size": [10, 10], "shapes": [{"type": "circle", "radius": 3, "fill": "red"}]})", "/shapes/0/fill"},
      {R"({"size": [10, 10], "shapes": [], "pixelsPerUnit": 0})", "/pixelsPerUnit"},
      // Absurd sizes would make tessellation (and memory) explode: refused at load.
      {R"({"size": [1e9, 10], "shapes": []})", "/size: expected a width and height above 0 and at most 8192"},
      {R"({"size": [10, 10], "shapes": [{"type": "circle", "radius": 1e30}]})", "/shapes/0/radius"},
      {R"({"size": [10, 10], "shapes": [{"type": "rect", "size": [5, 1e9]}]})", "/shapes/0/size"},
      {R"({"size": [10, 10], "shapes": [{"type": "line", "points": [[0, 0], [1, 1]], "width": 1e20}]})",
       "/shapes/0/width"},
      {R"([1, 2])", "expected an object"},
      {R"({"size": [10, 10], "shapes": [)", "is not valid JSON"},
      // A number too large for a double is a JSON fault too (nlohmann reports it as out_of_range, not parse_error).
      {R"({"size": [1e999, 10], "shapes": []})", "is not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Sprite::FromJsonText(c.json, error), nullptr) << c.json;
    EXPECT_THAT(error, testing::HasSubstr(c.fragment)) << c.json;
  }
}

TEST_F(RenderTest, VectorSpriteTessellatesOnceAndMapsItsPivotToTheObject) {
  Sprite* square = Assets::Load<Sprite>("Sprites/Square");  // 200 x 100, pivot at the bottom-left... of y-down space
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->Size(), (Vec2{200, 100}));
  EXPECT_FALSE(square->GetMesh().Empty());
  EXPECT_EQ(Assets::Load<Sprite>("Sprites/Square"), square);  // cached

  Object::Create("Cam")->AddComponent<Camera>();
  Object* o = Object::Create("Sq");
  o->SetPosition({1, 0, 0});
  AddSprite(o, square)->flipX = true;
  Frames();
  // Pivot (0, 1) is the sprite's left edge, bottom (y-down space); mirrored, the sprite extends left of x = 1.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const DrawVertex& v : Drawn().Vertices()) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  EXPECT_NEAR(minX, 460 - 200, 0.01f);
  EXPECT_NEAR(maxX, 460, 0.01f);
  EXPECT_NEAR(minY, 667 - 100, 0.01f);
  EXPECT_NEAR(maxY, 667, 0.01f);
}

TEST_F(RenderTest, HeadlessScreenshotShowsARedCircleAtTheCentreOverTheBackground) {
  auto runner = FrameRunner::Headless();
  Object* camObj = Object::Create("Main Camera");
  camObj->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  AddSprite(Object::Create("Ball"), Assets::Load<Sprite>("Sprites/RedCircle"));
  runner->StepFrames(1);

  const std::string path = (std::filesystem::temp_directory_path() / "render_test_circle.png").string();
  std::string error;
  ASSERT_TRUE(runner->Screenshot(path, error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 720);
  EXPECT_EQ(png->h, 1334);
  auto pixel = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(png->pixels) + y * png->pitch + x * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> red{255, 0, 0}, blue{0, 0, 255};
  EXPECT_EQ(pixel(360, 667), red);
  EXPECT_EQ(pixel(360 + 45, 667), red);  // radius 50 px: half a unit
  EXPECT_EQ(pixel(360, 667 - 45), red);
  EXPECT_EQ(pixel(360 + 56, 667), blue);
  EXPECT_EQ(pixel(5, 5), blue);
  EXPECT_EQ(pixel(715, 1330), blue);
  SDL_FreeSurface(png);
  std::remove(path.c_str());

  auto& headless = static_cast<HeadlessRenderer&>(runner->GetRenderer());
  EXPECT_EQ(headless.LastStats().sprites, 1u);
  EXPECT_GT(headless.LastStats().triangles, 10u);
  EXPECT_EQ(headless.Totals().frames, 1u);

  std::string badError;
  EXPECT_FALSE(runner->Screenshot("/nonexistent-dir/x.png", badError));
  EXPECT_THAT(badError, testing::HasSubstr("/nonexistent-dir/x.png"));
}

// [SECTION] lines and text

TEST_F(RenderTest, LineRendererStrokesAJoinedPolylineWithWidthAndColourAlongItsLength) {
  auto* line = Object::Create("Line")->AddComponent<LineRenderer>();
  line->positions = {{-1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}};  // a repeated point, then a 45 degree turn
  line->startWidth = 0.2f;
  line->endWidth = 0.2f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  Frames();
  const auto& v = Drawn().Vertices();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(Drawn().Stats().lines, 1u);
  // The first pair straddles (260, 667) by 10 px (0.2 units wide); the last pair ends at (460, 567) in blue.
  EXPECT_NEAR(v[0].position.x, 260, kEps);
  EXPECT_NEAR(std::fabs(v[0].position.y - 667), 10, kEps);
  EXPECT_NEAR(std::fabs(v[1].position.y - 667), 10, kEps);
  EXPECT_EQ(v[0].color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(v.back().color.b, 1, kEps);
  // A mitred join: one shared pair at the corner, so 3 pairs and 2 quads.
  EXPECT_EQ(v.size(), 6u);
  EXPECT_EQ(Drawn().Stats().triangles, 4u);

  // A hairpin turn bevels instead of shooting a long mitre out.
  line->positions = {{-1, 0, 0}, {1, 0, 0}, {-1, 0.01f, 0}};
  Frames();
  for (const DrawVertex& dv : Drawn().Vertices()) EXPECT_LT(dv.position.x, 460 + 11);

  LogCapture log;
  line->SetPosition(7, {});
  EXPECT_EQ(log.Errors("SetPosition: index 7"), 1);
}

TEST_F(RenderTest, TextTexturesAreSharedAndDroppedWhenUnused) {
  auto* a = Object::Create("A")->AddComponent<TextMesh>();
  auto* b = Object::Create("B")->AddComponent<TextMesh>();
  a->text = b->text = "Level 12";
  Frames();
  EXPECT_EQ(TextCache::Count(), 1u);
  EXPECT_EQ(Drawn().Stats().texts, 2u);
  ASSERT_EQ(Drawn().Commands().size(), 1u);  // one texture, both quads merged into one command
  const TextureId tex = Drawn().Commands()[0].texture;
  EXPECT_NE(Textures::Get(tex), nullptr);

  b->text = "Level 13";
  a->GetObject()->SetActive(false);
  Frames(TextCache::kKeepFrames + 70);
  EXPECT_EQ(TextCache::Count(), 1u);  // "Level 12" went, "Level 13" stays
  EXPECT_EQ(Textures::Get(tex), nullptr);
}

TEST_F(RenderTest, AChangeOfLanguageRedrawsSharedChineseAndJapaneseText) {
  auto* a = Object::Create("A")->AddComponent<TextMesh>();
  a->text = "直骨";
  TextRasterizer::SetLanguage(TextLanguage::Japanese);
  Frames();
  ASSERT_EQ(Drawn().Commands().size(), 1u);
  const TextureId japanese = Drawn().Commands()[0].texture;
  TextRasterizer::SetLanguage(TextLanguage::SimplifiedChinese);
  Frames();
  TextRasterizer::SetLanguage(TextLanguage::Other);
  ASSERT_EQ(Drawn().Commands().size(), 1u);
  EXPECT_NE(Drawn().Commands()[0].texture, japanese);
  EXPECT_NE(Textures::Get(Drawn().Commands()[0].texture)->rgba, Textures::Get(japanese)->rgba);
}

}  // namespace

namespace {

// The window backend on SDL's dummy video driver: frames run, draw and save like the headless ones.
TEST_F(RenderTest, WindowRunnerDrawsFramesAndClosesOnRequest) {
  std::string error;
  WindowOptions options;
  options.width = 360;
  options.height = 667;
  auto runner = FrameRunner::OpenWindow(options, error);
  if (!runner) GTEST_SKIP() << "no SDL video driver here: " << error;
  AddSprite(Object::Create("Ball"), Assets::Load<Sprite>("Sprites/RedCircle"));
  EXPECT_TRUE(runner->RunFrame());
  EXPECT_EQ(runner->LastStats().sprites, 1u);
  EXPECT_EQ(Screen::width(), 360);
  EXPECT_NEAR(runner->GetDisplay().Scale(), 0.5f, 1e-4f);
  const std::string path = (std::filesystem::temp_directory_path() / "render_test_window.png").string();
  EXPECT_TRUE(runner->Screenshot(path, error)) << error;
  std::remove(path.c_str());
  runner->GetWindow().RequestClose();
  EXPECT_FALSE(runner->RunFrame());
}

}  // namespace
