// Where the window opens: the remembered geometry kept on a display that exists, and the first size fitted.
#include "platform/backend/window_geometry.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each case passes a remembered geometry and a list of displays to FitWindow and compares the
// whole result. A remembered window whose display is gone is treated like a first start: x 2000
// lies beyond a single 1024-wide display, so the answer is the same 372 x 691 as with nothing
// saved.
TEST(WindowGeometry, FitsTheRememberedWindowToTheDisplaysThatExist) {
  const std::vector<WindowRect> one{{0, 0, 1024, 768}};
  // The second display begins at x 1920, so a window at x 2000 and 450 wide fits within it and
  // must come back unmoved.
  const std::vector<WindowRect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    std::optional<WindowGeometry> saved;
    std::vector<WindowRect> displays;
    WindowGeometry want;
  } cases[] = {
      // 450 x 834 is taller than 90% of 768: scaled to 372 x 691 and centred.
      {"first start on a small screen", std::nullopt, one, {{326, 38, 372, 691}, false}},
      {"first start on a tall screen", std::nullopt, {{0, 0, 1024, 1400}}, {{287, 283, 450, 834}, false}},
      {"remembered and on screen", WindowGeometry{{100, 50, 500, 700}, false}, one, {{100, 50, 500, 700}, false}},
      {"on the second display", WindowGeometry{{2000, 100, 450, 834}, true}, two, {{2000, 100, 450, 834}, true}},
      {"its display is gone", WindowGeometry{{2000, 100, 450, 834}, false}, one, {{326, 38, 372, 691}, false}},
      {"hanging off the edge", WindowGeometry{{900, 600, 450, 500}, false}, one, {{574, 268, 450, 500}, false}},
      {"larger than the display", WindowGeometry{{-50, -50, 3000, 2000}, false}, one, {{0, 0, 1024, 768}, false}},
      {"too small to use", WindowGeometry{{10, 10, 20, 30}, false}, one, {{10, 10, 240, 320}, false}},
      {"no display at all", WindowGeometry{{10, 10, 500, 600}, true}, {}, {{0, 0, 450, 834}, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 450 x 834 is the size wanted when nothing usable is remembered. The case without a display
    // gets it unscaled at 0, 0, and still keeps the saved fullscreen flag.
    const WindowGeometry got = FitWindow(c.saved, c.displays, 450, 834);
    EXPECT_EQ(got.rect.x, c.want.rect.x);
    EXPECT_EQ(got.rect.y, c.want.rect.y);
    EXPECT_EQ(got.rect.w, c.want.rect.w);
    EXPECT_EQ(got.rect.h, c.want.rect.h);
    EXPECT_EQ(got.fullscreen, c.want.fullscreen);
  }
}

TEST(WindowGeometry, StoredFormRoundTripsAndRejectsDamage) {
  // The negative x stands for a display left of the origin, so the sign has to survive storage.
  const WindowGeometry g{{-1280, 40, 600, 900}, true};
  EXPECT_EQ(ReadWindowGeometry(WriteWindowGeometry(g)), g);
  // In turn: empty text, the wrong JSON type, a missing h, a number given as a string, and two
  // numbers too large for 32 bits. One bad field rejects the whole geometry.
  for (const char* bad : {"", "[]", "{\"x\":1,\"y\":2,\"w\":3}", "{\"x\":1,\"y\":2,\"w\":3,\"h\":\"4\"}",
                          "{\"x\":1e12,\"y\":2,\"w\":3,\"h\":4}", "{\"x\":1,\"y\":2,\"w\":3,\"h\":99999999999}"})
    EXPECT_FALSE(ReadWindowGeometry(bad)) << bad;
}

}  // namespace
}  // namespace platform
