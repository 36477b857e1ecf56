#pragma once
// Ties the UI layer into the frame loop. The first UI object or input call installs the
// hooks once (they survive Engine::Reset):
//   step 2 (input phase): Input::ApplyFrame.
//   step 8 (render phase): the canvas update (root canvas placement, layout groups and
//     fitters), the render-texture cameras with their post-render events, then the screen
//     presenter of the window front end when one is attached, then the post-render events
//     of the screen cameras.
//   reset: input and UI caches are forgotten.
#include <functional>

#include "engine/Math.h"

namespace engine {

namespace detail {
void EnsureUiRuntime();
// The screen's size in pixels, from the device facts.
Vector2 ScreenPixels();
// Root canvas placement and layout of every canvas (Canvas::ForceUpdateCanvases).
void CanvasUpdate();
// The same for the render phase of a frame, where no activation is half done: the layout
// pass visits only groups and fitters that are enabled and active (see RunLayout).
void FrameCanvasUpdate();
}

class UiRuntime {
public:
    // The window front end draws the screen through this (null: nothing is drawn).
    static void SetPresenter(std::function<void()> presenter);
    // Runs what the render phase runs (tests and the front end's screenshot use it).
    static void RenderPhase();
};

}  // namespace engine
