#pragma once
// Pictures in memory: Texture2D (decoded image files, downloaded pictures, pictures built
// pixel by pixel) and RenderTexture (the target of a camera). Both keep their pixels in a
// CPU bitmap; the window shows them as textures. Texture rows count from the bottom (row 0
// is the bottom row), as the game's pixel code expects; the bitmap inside is stored top down.
//
// A sprite over a texture is an ordinary Sprite (name "texture:" + a number) that the
// renderers look up here; it lives as long as someone holds it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/ui/Bitmap.h"

namespace engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4 };

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return pending_ ? pendingWidth_ : bitmap_ ? bitmap_->width() : 0; }
    int height() const { return pending_ ? pendingHeight_ : bitmap_ ? bitmap_->height() : 0; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // The pixels (shared with the painter, which uploads them when they change); deferred
    // pixels are made now.
    std::shared_ptr<Bitmap> bitmap() const {
        Realize();
        return bitmap_;
    }

protected:
    // Pixels made on their first use rather than now, for a picture that may never be drawn
    // (a run that draws nothing): the size holds at once, `fill` paints the bitmap, which
    // has that size and is cleared, when the pixels are first asked for.
    void Defer(int width, int height, std::function<void(Bitmap&)> fill);
    void Realize() const {
        if (pending_) RealizeNow();
    }

    std::string name_;
    std::shared_ptr<Bitmap> bitmap_ = std::make_shared<Bitmap>();

private:
    void RealizeNow() const;
    mutable std::function<void(Bitmap&)> pending_;
    int pendingWidth_ = 0, pendingHeight_ = 0;
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    TextureFormat format() const { return format_; }

    // Decodes PNG or JPEG bytes, replacing size and pixels; false (and unchanged) when the
    // bytes are no picture.
    bool LoadImage(const std::vector<uint8_t>& bytes);
    // Raw pixels in the texture's format, bottom row first; false when the size is wrong.
    bool LoadRawTextureData(const std::vector<uint8_t>& bytes);
    // A texture whose raw pixels (as LoadRawTextureData takes them) `raw` makes on their first
    // use: drawing, reading or encoding it. Raw pixels of the wrong size leave it transparent
    // (and log one error line then).
    static std::shared_ptr<Texture2D> Deferred(int width, int height, TextureFormat format,
                                               std::function<std::vector<uint8_t>()> raw);
    std::vector<uint8_t> EncodeToPNG() const;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Pixel changes are visible at once; kept for the callers that expect to call it.
    void Apply() {}

    // A texture from an image file (null and one error line when it can't be read).
    static std::shared_ptr<Texture2D> FromFile(const std::string& path);

private:
    TextureFormat format_ = TextureFormat::RGBA32;
};

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    // Clears to transparent.
    void Clear();
};

// A sprite showing (part of) a texture.
struct TextureSprite {
    std::shared_ptr<Texture> texture;
    Rect rect;       // in texture pixels, y from the bottom
    Vector2 pivot;   // fraction of the rect
};

class Sprites {
public:
    // The sprite covering `rect` of the texture with its pivot (fractions of the rect).
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                                const Vector2& pivot);
    // The texture behind a sprite made by Create; nullopt for file sprites.
    static std::optional<TextureSprite> Find(const Sprite* sprite);
    // Size in pixels: the rect of a texture sprite, the picture size of a file sprite, (0, 0)
    // for a sprite without pixels.
    static Vector2 PixelSize(const Sprite* sprite);
};

// PNG bytes of a bitmap; false when it is empty or cannot be encoded.
bool EncodeBitmapPng(const Bitmap& bitmap, std::vector<uint8_t>& out);

// Width and height of a PNG file from its header; nullopt when it is none.
std::optional<std::pair<int, int>> PngSize(const std::string& path);

}  // namespace engine
