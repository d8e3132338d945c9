// Shared by the drawing, UI and input tests: an engine fixture with the test content root, and small builders
// for sprites and objects.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/assets.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "engine_fixture.h"

namespace testing_support {

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Assets::SetRoot(PUZZLE_TEST_DATA "/render");
  }

  // A solid square sprite of `px` pixels in `color`, pivot at the centre; owned by the fixture.
  platform::Sprite* SquareSprite(float px, platform::Color color) {
    const std::string json = "{\"size\": [" + std::to_string(px) + ", " + std::to_string(px) +
                             "], \"shapes\": [{\"type\": \"rect\", \"position\": [0, 0], \"size\": [" +
                             std::to_string(px) + ", " + std::to_string(px) + "], \"fill\": [" +
                             std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b) +
                             ", " + std::to_string(color.a) + "]}]}";
    return VectorSprite(json);
  }
  // A vector sprite from its file's text; owned by the fixture.
  platform::Sprite* VectorSprite(const std::string& json) {
    std::string error;
    _sprites.push_back(platform::Sprite::FromJsonText(json, error));
    EXPECT_TRUE(_sprites.back()) << error;
    return _sprites.back().get();
  }

  platform::SpriteRenderer* AddSprite(platform::Object* o, platform::Sprite* s, int order = 0) {
    auto* r = o->AddComponent<platform::SpriteRenderer>();
    r->sprite = s;
    r->sortingOrder = order;
    return r;
  }

  static const platform::DrawList& Drawn() { return platform::RenderSystem::LastFrame(); }

 private:
  std::vector<std::unique_ptr<platform::Sprite>> _sprites;
};

}  // namespace testing_support
