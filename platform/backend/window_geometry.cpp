/*
 * Picks the rectangle the window opens with and converts a geometry to and from JSON text. The
 * optional that ReadWindowGeometry returns can go straight into FitWindow, which treats an absent
 * one as nothing remembered. No state is kept between calls.
 */
#include "platform/backend/window_geometry.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Shared area in pixels, 0 when the two are apart. Both spans are tested because two negative ones
// would multiply to a positive area.
long Overlap(const WindowRect& a, const WindowRect& b) {
  const long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

WindowRect Centred(int w, int h, const WindowRect& d) {
  return {d.x + (d.w - w) / 2, d.y + (d.h - h) / 2, w, h};
}

}  // namespace

WindowGeometry FitWindow(const std::optional<WindowGeometry>& saved, const std::vector<WindowRect>& displays,
                         int defaultWidth, int defaultHeight) {
  if (displays.empty()) return {{0, 0, defaultWidth, defaultHeight}, saved && saved->fullscreen};
  // The display that holds most of the remembered window.
  const WindowRect* home = nullptr;
  // Starting at 0 with a strict comparison, a display that shares no area is never chosen, and a
  // tie keeps the earlier one.
  long best = 0;
  if (saved && saved->rect.w > 0 && saved->rect.h > 0)
    for (const WindowRect& d : displays)
      if (long o = Overlap(saved->rect, d); o > best) best = o, home = &d;
  if (!home) {
    // Nothing usable remembered: the default shape, at most 90% of the first display.
    const WindowRect& d = displays.front();
    // The smallest factor wins, and 1.0 prevents enlarging: 800 x 1000 on a 1000 x 1000 display
    // takes min(1, 1.125, 0.9) and becomes 720 x 900.
    double scale = std::min({1.0, 0.9 * d.w / defaultWidth, 0.9 * d.h / defaultHeight});
    const int w = std::max(kMinWindowWidth, static_cast<int>(defaultWidth * scale));
    const int h = std::max(kMinWindowHeight, static_cast<int>(defaultHeight * scale));
    return {Centred(w, h, d), saved && saved->fullscreen};
  }
  WindowRect r = saved->rect;
  // The lower bound is capped by the display too, since clamp needs low <= high: a display 200
  // wide gives exactly 200.
  r.w = std::clamp(r.w, std::min(kMinWindowWidth, home->w), home->w);
  r.h = std::clamp(r.h, std::min(kMinWindowHeight, home->h), home->h);
  // Position follows size because its limit depends on it: 500 wide at x 1700 on a 1920 display at
  // 0 moves to 1420.
  r.x = std::clamp(r.x, home->x, home->x + home->w - r.w);
  r.y = std::clamp(r.y, home->y, home->y + home->h - r.h);
  return {r, saved->fullscreen};
}

std::string WriteWindowGeometry(const WindowGeometry& g) {
  return nlohmann::json{
      {"x", g.rect.x}, {"y", g.rect.y}, {"w", g.rect.w}, {"h", g.rect.h}, {"fullscreen", g.fullscreen}}
      .dump();
}

std::optional<WindowGeometry> ReadWindowGeometry(const std::string& text) {
  // With exceptions off, malformed text yields a discarded value, which fails the object test
  // below.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  WindowGeometry g;
  for (auto [key, into] : {std::pair{"x", &g.rect.x}, {"y", &g.rect.y}, {"w", &g.rect.w}, {"h", &g.rect.h}}) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const long long v = it->get<long long>();
    // The bound keeps the cast to int and sums such as a.x + a.w in Overlap far from overflow.
    if (v < -1000000 || v > 1000000) return std::nullopt;
    *into = static_cast<int>(v);
  }
  // Unlike the four numbers, a missing or non-boolean flag is tolerated and leaves false.
  if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean()) g.fullscreen = it->get<bool>();
  return g;
}

}  // namespace platform
