#pragma once
// The pieces a sliced or tiled image is drawn in. Sizes are in screen pixels; a piece's
// `dest` is relative to the image's top-left corner (y down), its `uv` the part of the
// sprite it shows (fractions, top-left origin).
//
// Sliced: the border's corners keep their size, the edges stretch along their length, the
//   centre both ways (left out without fillCenter). When the image is smaller than its two
//   borders together, both shrink in proportion, as the corners would otherwise overlap.
// Tiled: without a border the sprite repeats at its own size from the bottom-left corner,
//   the last column and row cut (not squeezed); with one, the corners stay, the edges and
//   the centre repeat their part of the sprite. Tiles smaller than one pixel grow, so that
//   no image is made of more than kMaxTiles pieces.
#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/SpriteArt.h"

namespace engine {

struct ImagePiece {
    DrawBox dest;
    DrawBox uv;
};

class ImageMesh {
public:
    static constexpr int kMaxTiles = 4096;
    // `spritePx`: the whole sprite's size at the drawn scale; `border` likewise in pixels.
    static std::vector<ImagePiece> Sliced(float width, float height, float spriteW, float spriteH,
                                          const SpriteBorder& border, bool fillCenter);
    static std::vector<ImagePiece> Tiled(float width, float height, float spriteW, float spriteH,
                                         const SpriteBorder& border, bool fillCenter);
};

}  // namespace engine
