#pragma once
// Vector sprites: SVG files under the data folder drawn by librsvg over cairo into bitmaps at
// the pixel size they are shown at. A bitmap is made once per file and size, on first use,
// and kept while it is drawn; the cache holds at most budgetBytes of pixels and lets go of
// the bitmaps drawn longest ago (never one drawn in the last two frames). Sizes above 32
// pixels are rounded up to a small step, so that a sprite whose size is tweened reuses
// bitmaps instead of making one every frame.
//
// A file that does not parse is one error line naming it; it answers null from then on and
// the painter draws the labelled box in its place.
//
// Sliced and tiled images read their border from a side file next to the sprite:
// "panel.svg.json" holding {"border": [left, bottom, right, top]} in the sprite's own units
// (the SVG's width and height, or the PNG's pixels). A PNG that replaces an SVG keeps the
// SVG's side file.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Bitmap;
struct DrawList;
struct Sprite;
class Template;

struct RasterRequest {
    std::string file;
    int width = 0, height = 0;
};

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class SpriteArt {
public:
    // Whether a sprite file is a vector drawing (ends in ".svg").
    static bool IsVector(const std::string& file);
    // The drawing's own size in its units (width and height, else its viewBox); nullopt when
    // the file does not parse (logged once).
    static std::optional<Vector2> NativeSize(const std::string& file);
    // Draws the whole file stretched over width x height pixels into `out`; false (with the
    // reason) when it does not parse. Uncached: the cache below calls it.
    static bool Render(const std::string& file, int width, int height, Bitmap& out, std::string* error = nullptr);

    // The cached bitmap of the file at about that size (see above); null for a broken file
    // or a size of nothing.
    static std::shared_ptr<const Bitmap> Raster(const std::string& file, int width, int height);
    // Makes the bitmaps of all requests that are not cached yet, drawing them on up to
    // `threads` threads at once (0: one per core, at most 8); returns how many were made.
    // Broken files are reported once, as by Raster.
    static int RasterMany(const std::vector<RasterRequest>& requests, int threads = 0);
    // The size a request is rounded to.
    static int CacheSize(int pixels);
    // Drawn sizes above this are reported (once per file) as out of range. Rasters are never
    // larger than the screen, whatever the drawn size: larger drawings are stretched.
    static constexpr int MaxDrawnSize = 8192;
    // The longest side of the rasters held now, in pixels.
    static int LargestRasterSide();

    // The border of a sprite for slicing; empty when it declares none.
    static SpriteBorder Border(const Sprite* sprite);

    // Makes the bitmaps of every vector picture in a frame's draw list (the first frame of a
    // scene, built while it loads), in parallel; returns how many were made.
    static int Prerender(const DrawList& list);
    // Makes the bitmaps of every sprite a template names, each at its rect's size (its
    // drawing's own size where the rect has none) times pixelScale; returns how many.
    static int Prerender(const Template& tmpl, float pixelScale);

    // A new frame: bitmaps drawn in this one count as in use.
    static void NextFrame();
    static void SetBudgetBytes(size_t bytes);
    static size_t CachedBytes();
    static size_t CachedCount();
    // Forgets every bitmap and parsed file (and which files were reported broken).
    static void Clear();
};

}  // namespace engine
