// Headless backends: everything the window backends do except showing anything.
// Implements: a fixed 720 x 1334 window (scale 1, no bars) that closes on request; an input source fed by
// Inject; a renderer that keeps a view of the last frame's list (no copy) and draw statistics (per frame and running
// totals) and renders a screenshot with SDL's software renderer on request. Lacks: a visible window, vsync and real
// device input; frames are not rasterised unless a screenshot asks.
#pragma once

#include <memory>
#include <vector>

#include "platform/backend/renderer.h"
#include "platform/backend/sdl_raster.h"
#include "platform/backend/window.h"

namespace platform {

class HeadlessWindow : public Window {
 public:
  int Width() const override { return _display.WindowWidth(); }
  int Height() const override { return _display.WindowHeight(); }
  void SetTitle(const std::string& title) override { _title = title; }
  std::string Title() const override { return _title; }
  bool CloseRequested() const override { return _closed; }
  void RequestClose() override { _closed = true; }
  Display& GetDisplay() override { return _display; }

 private:
  Display _display{720, 1334};
  std::string _title = "Pocket Puzzles";
  bool _closed = false;
};

class HeadlessInputSource : public InputSource {
 public:
  // Queues `event` for the next Poll.
  void Inject(const PointerEvent& event) { _queued.push_back(event); }
  void Poll(std::vector<PointerEvent>& out) override;

 private:
  std::vector<PointerEvent> _queued;
};

struct DrawTotals {
  uint64_t frames = 0, commands = 0, triangles = 0, sprites = 0, lines = 0, texts = 0;
};

class HeadlessRenderer : public Renderer {
 public:
  HeadlessRenderer() = default;
  void RegisterTexture(TextureId id, const Image& image) override;
  void UnregisterTexture(TextureId id) override;
  void Draw(const DrawList& list) override;
  void Present() override { ++_presented; }
  bool Screenshot(const std::string& path, std::string& error) override;
  DrawStats LastStats() const override { return _last; }

  const DrawTotals& Totals() const { return _totals; }
  std::size_t TextureCount() const { return _textureCount; }
  uint64_t PresentCount() const { return _presented; }
  // The list last handed to Draw (which must outlive its use here, as the drawing system's list does); an empty
  // list before the first frame.
  const DrawList& LastFrame() const;
  // Rasterises the last frame (made on first use); what Screenshot writes.
  SoftwareFrame& Raster();

 private:
  const DrawList* _frame = nullptr;
  DrawStats _last;
  DrawTotals _totals;
  std::size_t _textureCount = 0;
  uint64_t _presented = 0;
  std::unique_ptr<SoftwareFrame> _raster;
};

}  // namespace platform
