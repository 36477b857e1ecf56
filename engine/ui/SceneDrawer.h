#pragma once
// Turns the scene into what is drawn:
// - the screen: cameras by depth (each clearing its viewport with its background colour
//   when it clears to a solid colour), for each its sprites, particles, lines and trails by
//   sorting layer, order and depth, then the canvases it shows; overlay canvases last;
// - render textures: a camera with a target texture draws its sprites into the texture's
//   CPU bitmap, each as the ellipse inside its rect (enough for brush marks), keeping the
//   old content unless it clears to a solid colour, and then raises onPostRender.
// Pictures come from the sprites' PNG files; a sprite without one is drawn as a generated
// shape (see SpriteRenderer.h and Image.h).
#include "engine/Math.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Camera;

class SceneDrawer {
public:
    // What the screen of the given size shows now.
    static void BuildScreen(DrawList& out, Vector2 screenPixels);
    // Draws one render-texture camera into its texture and raises its onPostRender.
    static void RenderToTexture(Camera* camera);
};

}  // namespace engine
