#pragma once
// What one frame draws, in screen pixels (origin top left, y down), back to front. The scene
// walker fills it from cameras, sprites and canvases; the painter turns it into pixels. Kept
// free of engine objects so that it can be inspected in tests and drawn by any backend.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Bitmap;

struct DrawColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const DrawColor&) const = default;
};

struct DrawPoint {
    float x = 0, y = 0;
};

struct DrawBox {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

enum class DrawKind {
    Fill,        // plain rectangle in the colour
    RoundPanel,  // rounded panel: the stand-in of a UI image without a picture
    Disc,        // filled ellipse inside the box: a coloured piece without a picture
    LabelBox,    // outlined box with its label: any other sprite without a picture
    Picture,     // an image file (PNG, or SVG drawn at rasterW x rasterH), tinted by the colour
    Pixels,      // a CPU bitmap (render textures), tinted by the colour
    Text,        // one run of text at the box's top left
    Polyline,    // a line strip of the given width
};

// Fill of an image, as the image widgets define it.
enum class DrawFill { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct DrawItem {
    DrawKind kind = DrawKind::Fill;
    DrawBox box;              // destination before rotation
    float angle = 0;          // degrees, counter-clockwise on screen, about `pivot`
    DrawPoint pivot;          // rotation centre in screen pixels
    DrawColor color;
    std::string path;         // Picture: file; LabelBox/RoundPanel: the name shown or hashed
    std::shared_ptr<const Bitmap> pixels;  // Pixels
    bool flipX = false, flipY = false;
    DrawBox uv{0, 0, 1, 1};   // part of the picture shown (top-left origin, fractions)
    // Picture of an SVG: the pixel size the whole drawing is made at (0: the box's size, for
    // a picture shown whole; sliced and tiled parts name the whole drawing's size).
    int rasterW = 0, rasterH = 0;
    // Vertical colour blend: when set, `color` is the top's and `colorBottom` the bottom's.
    bool gradient = false;
    DrawColor colorBottom;
    bool gray = false;        // drawn in shades of grey
    DrawFill fill = DrawFill::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Text
    std::string text;
    float fontPixels = 0;
    bool bold = false;
    bool italic = false;
    std::string font;         // family (Fonts.h)
    float outlinePixels = 0;  // > 0: the run's outline ring of that width, in `color`
    // Polyline
    std::vector<DrawPoint> points;
    float lineWidth = 1;
    // Clipping to a screen rectangle (masks, scroll viewports).
    bool clipped = false;
    DrawBox clip;
};

struct DrawList {
    DrawColor clear{0, 0, 0, 255};
    std::vector<DrawItem> items;
    void Clear() { items.clear(); }
};

}  // namespace engine
