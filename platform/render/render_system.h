// The drawing system: one engine system in the draw phase that builds the frame's draw list (world renderers by
// sortingOrder then hierarchy order, then each canvas's UI in hierarchy order, then an open overlay) and hands it
// to the active renderer. Installed on first use (any camera, renderer or graphic waking, or SetRenderer) and
// again after a process reset. Main thread only.
#pragma once

#include "platform/render/draw_list.h"

namespace platform {

class Renderer;

class RenderSystem {
 public:
  static void EnsureInstalled();
  // The renderer frames are handed to (nullptr: lists are still built, for tests). Kept across process resets,
  // like the window it draws into; `renderer` must be detached (SetRenderer(nullptr)) before it goes.
  static void SetRenderer(Renderer* renderer);
  static Renderer* GetRenderer();
  // Builds the list for the current state of the loaded scenes into `list` (cleared first).
  static void BuildFrame(DrawList& list);
  // The list built by the last frame's draw phase.
  static const DrawList& LastFrame();
};

}  // namespace platform
