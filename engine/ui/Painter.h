#pragma once
// Draws a DrawList with an SDL renderer (a window's or a software one over a surface).
// Pictures, text runs and CPU bitmaps are turned into textures once and kept while they are
// in use; SVG pictures come from the sprite art cache at the size drawn (SpriteArt.h), those
// a frame shows for the first time made together before it is drawn. A
// picture that cannot be read is drawn as a labelled box and logged once.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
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
        int w = 0, h = 0;
        uint64_t lastUse = 0;
    };

    SDL_Texture* Picture(const std::string& path, bool gray, int* w, int* h);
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
    TextEntry* TextTexture(const std::string& text, int pixelSize, bool bold, bool italic, const std::string& family,
                           int outline);

    void DrawTextured(const DrawItem& item, SDL_Texture* texture);
    bool CopyUpright(const DrawItem& item, SDL_Texture* texture);
    void DrawRoundPanel(const DrawItem& item);
    void DrawDisc(const DrawItem& item);
    void DrawLabelBox(const DrawItem& item, const std::string& label);
    void DrawText(const DrawItem& item);
    void DrawPolyline(const DrawItem& item);
    void DrawFill(const DrawItem& item);
    void DrawOutline(const DrawItem& item, const std::vector<std::pair<float, float>>& uv,
                     DrawColor color);

    SDL_Renderer* renderer_;
    std::map<std::string, std::tuple<SDL_Texture*, int, int>> pictures_;
    std::set<std::string> missingLogged_;
    std::map<const Bitmap*, BitmapEntry> bitmaps_;
    std::map<TextKey, TextEntry> texts_;
    // Grey copies of vector pictures, by the bitmap they were made from.
    std::map<const Bitmap*, std::pair<std::weak_ptr<const Bitmap>, std::shared_ptr<Bitmap>>> grays_;
    uint64_t frame_ = 0;
};

}  // namespace engine
