#pragma once
// Draws a DrawList with an SDL renderer (a window's or a software one over a surface).
// Pictures, text runs and CPU bitmaps are turned into textures once and kept while they are
// in use; SVG pictures come from the sprite art cache at the size drawn (SpriteArt.h), those
// a frame shows for the first time made together before it is drawn. A
// picture that cannot be read is drawn as a labelled box and logged once.
//
// Given the software renderer's target surface (8-bit RGBA), upright pictures and text runs
// drawn 1:1 skip the renderer: they are blended straight into the surface, in parallel bands,
// with the renderer's own arithmetic (PixelBlend.h), so the frame is the same pixel for pixel.
// Everything else (shapes, rotated, scaled or flipped pictures) still goes through the
// renderer, in order.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/PixelBlend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    // `target`: the surface a software renderer draws on; threads: bands (0: one per core).
    Painter(SDL_Renderer* renderer, SDL_Surface* target, int threads = 0);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the target with the list's clear colour and draws every item in order.
    void Paint(const DrawList& list);
    void Draw(const DrawItem& item);

    // Size of a picture file in pixels (0, 0 when it cannot be read).
    std::pair<int, int> PictureSize(const std::string& path);

private:
    struct BitmapEntry {
        std::weak_ptr<const Bitmap> owner;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int w = 0, h = 0;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // kept for direct blending; the texture made on demand
        int w = 0, h = 0;
        uint64_t lastUse = 0;
    };
    struct PictureEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // RGBA, kept for direct blending
        int w = 0, h = 0;
    };
    // Pixels that a direct copy reads.
    struct Source {
        const uint8_t* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
        bool bgra = false;
    };
    // Where an upright picture lands: the renderer's copy, worked out once for both paths.
    struct Placement {
        int sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle
        float dx = 0, dy = 0, dw = 0, dh = 0;  // target rectangle
        bool empty = false;                   // nothing to draw
        bool tinted = false;
        int flip = 0;
    };

    SDL_Texture* Picture(const std::string& path, bool gray, int* w, int* h);
    PictureEntry& PictureFile(const std::string& path, bool gray);
    struct TextKey {
        std::string text;
        int size = 0;
        bool bold = false, italic = false;
        std::string family;
        int outline = 0;
        auto operator<=>(const TextKey&) const = default;
    };

    SDL_Texture* Pixels(const std::shared_ptr<const Bitmap>& bitmap);
    // An SVG picture at the item's size, through the sprite art cache.
    SDL_Texture* Vector(const DrawItem& item);
    std::shared_ptr<Bitmap> GrayOf(const std::shared_ptr<const Bitmap>& bmp);
    TextEntry* TextTexture(const std::string& text, int pixelSize, bool bold, bool italic, const std::string& family,
                           int outline);

    void DrawTextured(const DrawItem& item, SDL_Texture* texture);
    static bool PlaceUpright(const DrawItem& item, int tw, int th, Placement& out);
    bool CopyUpright(const DrawItem& item, SDL_Texture* texture);
    SDL_Texture* TextEntryTexture(TextEntry& e);
    // Queues the item as a direct copy; false when the renderer has to draw it.
    bool QueueDirect(const DrawItem& item);
    bool QueueSource(const DrawItem& item, const Source& src, std::shared_ptr<const void> keep);
    void FlushDirect();
    void DrawRoundPanel(const DrawItem& item);
    void DrawDisc(const DrawItem& item);
    void DrawLabelBox(const DrawItem& item, const std::string& label);
    void DrawText(const DrawItem& item);
    void DrawPolyline(const DrawItem& item);
    void DrawFill(const DrawItem& item);
    void DrawOutline(const DrawItem& item, const std::vector<std::pair<float, float>>& uv,
                     DrawColor color);

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;  // set when copies go straight into it
    int threads_ = 0;
    std::unique_ptr<BandPool> pool_;
    std::vector<BlitOp> batch_;
    std::vector<std::shared_ptr<const void>> batchKeep_;
    std::map<std::string, PictureEntry> pictures_;
    std::set<std::string> missingLogged_;
    std::map<const Bitmap*, BitmapEntry> bitmaps_;
    std::map<TextKey, TextEntry> texts_;
    // Grey copies of vector pictures, by the bitmap they were made from.
    std::map<const Bitmap*, std::pair<std::weak_ptr<const Bitmap>, std::shared_ptr<Bitmap>>> grays_;
    uint64_t frame_ = 0;
};

}  // namespace engine
