/*
 * Fills CPU bitmaps from picture files, encoded bytes or raw pixels, writes them back out as PNG,
 * and ties sprites to the textures they show. Pixels may be deferred: a texture then holds only a
 * size and a fill function, and Realize runs that function before existing pixels are read or
 * replaced. Bitmaps are stored top row first while texture coordinates count from the bottom, so
 * the raw loader and the pixel accessors flip rows. Sprites over textures sit in one registry
 * keyed by address, which Create fills, the sprite's deleter empties, and size queries consult
 * before looking at files.
 */
#include "engine/ui/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include "engine/Log.h"
#include "engine/ui/SpriteArt.h"

namespace engine {

namespace {

// Copies a decoded surface into a bitmap (RGBA bytes, top row first).
bool SurfaceToBitmap(SDL_Surface* surface, Bitmap& out) {
    // SDL_PIXELFORMAT_RGBA32 means R, G, B, A in memory order on either endianness, matching the
    // bitmap. The conversion makes a new surface, so the caller still owns and frees the one it
    // passed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    out.Resize(rgba->w, rgba->h);
    uint8_t* dst = out.MutableData();
    SDL_LockSurface(rgba);
    // Goes row by row because pitch, the surface's bytes per row, may be larger than w * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * rgba->w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// An SDL stream that appends what is written to a byte vector.
struct VecStream {
    // Borrowed: closing the stream deletes this struct and leaves the vector with the caller.
    std::vector<uint8_t>* out;
    Sint64 pos = 0;
};
VecStream* Stream(SDL_RWops* ctx) { return static_cast<VecStream*>(ctx->hidden.unknown.data1); }
Sint64 VecSize(SDL_RWops* ctx) { return static_cast<Sint64>(Stream(ctx)->out->size()); }
Sint64 VecSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
    VecStream* v = Stream(ctx);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? v->pos : static_cast<Sint64>(v->out->size());
    // Clamps below zero but not past the end; a later write there grows the vector to reach it.
    v->pos = std::max<Sint64>(0, base + offset);
    return v->pos;
}
size_t VecRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t VecWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
    VecStream* v = Stream(ctx);
    size_t n = size * num;
    size_t pos = static_cast<size_t>(v->pos);
    // Grows only when the write passes the end, so a seek back can overwrite: with 8 bytes held
    // and pos 4, writing 6 resizes to 10 and replaces bytes 4 to 9.
    if (pos + n > v->out->size()) v->out->resize(pos + n);
    std::memcpy(v->out->data() + pos, ptr, n);
    v->pos += static_cast<Sint64>(n);
    return num;
}
int VecClose(SDL_RWops* ctx) {
    delete Stream(ctx);
    SDL_FreeRW(ctx);
    return 0;
}

struct SpriteRegistry {
    // The texture reference in an entry keeps the texture alive as long as its sprite.
    std::map<const Sprite*, TextureSprite> entries;
    int next = 1;
};

SpriteRegistry& SpriteStore() {
    // Never destroyed: sprites may outlive static destruction order.
    static SpriteRegistry* r = new SpriteRegistry();
    return *r;
}

}  // namespace

bool EncodeBitmapPng(const Bitmap& bitmap, std::vector<uint8_t>& out) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return false;
    // The surface borrows the bitmap's pixels, so the bitmap must outlive it, and SDL_FreeSurface
    // does not free them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.data()), bitmap.width(),
                                                        bitmap.height(), 32, bitmap.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        return false;
    }
    // The early returns above leave out untouched; from here its old content is gone, and a failed
    // save may leave partial bytes in it.
    out.clear();
    rw->size = VecSize;
    rw->seek = VecSeek;
    rw->read = VecRead;
    rw->write = VecWrite;
    rw->close = VecClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new VecStream{&out};
    // The 1 hands rw over to be closed, which runs VecClose and frees the stream state along with
    // rw.
    bool ok = IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    return ok;
}

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
    bitmap_->Resize(width, height);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    // A fill still pending would later paint over the decoded picture, and width() and height()
    // would keep answering the deferred size.
    Realize();
    if (bytes.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        Log::Error(std::string("Texture2D: bytes are no readable picture: ") + IMG_GetError());
        return false;
    }
    // Decoding goes into a separate bitmap first, so a failed conversion leaves the current size
    // and pixels as they were.
    auto fresh = std::make_shared<Bitmap>();
    bool ok = SurfaceToBitmap(surface, *fresh);
    SDL_FreeSurface(surface);
    if (!ok) return false;
    // The bitmap object stays the same so that sprites over it follow the new pixels.
    bitmap_->Resize(fresh->width(), fresh->height());
    std::memcpy(bitmap_->MutableData(), fresh->data(), static_cast<size_t>(fresh->width()) * fresh->height() * 4);
    format_ = TextureFormat::RGBA32;
    return true;
}

namespace {

// Expands raw pixels to the bitmap's four bytes each. The format's enum value doubles as its bytes
// per pixel, so a 2x2 RGB24 picture must be exactly 12 bytes; other sizes are refused before a
// pixel is written.
bool WriteRaw(Bitmap& bitmap, TextureFormat format, const std::vector<uint8_t>& bytes) {
    const int w = bitmap.width(), h = bitmap.height();
    const size_t bpp = static_cast<size_t>(format);
    if (bytes.size() != static_cast<size_t>(w) * h * bpp) {
        Log::Error("Texture2D: raw data of " + std::to_string(bytes.size()) + " bytes does not fit " +
                   std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    uint8_t* dst = bitmap.MutableData();
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = bytes.data() + static_cast<size_t>(row) * w * bpp;
        // Source row 0 is the bottom one: in a 2x2 picture it lands in bitmap row 1, at byte (2 -
        // 1 - 0) * 2 * 4 = 8.
        uint8_t* out = dst + static_cast<size_t>(h - 1 - row) * w * 4;
        if (format == TextureFormat::Alpha8) {
            for (int x = 0; x < w; ++x) {
                uint8_t* q = out + x * 4;
                // A single channel becomes the alpha of a white pixel.
                q[0] = q[1] = q[2] = 255;
                q[3] = src[x];
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = src + x * bpp;
            uint8_t* q = out + x * 4;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = bpp == 4 ? p[3] : 255;
        }
    }
    return true;
}

}  // namespace

void Texture::Defer(int width, int height, std::function<void(Bitmap&)> fill) {
    pendingWidth_ = std::max(0, width);
    pendingHeight_ = std::max(0, height);
    pending_ = std::move(fill);
}

void Texture::RealizeNow() const {
    // Pending is emptied before the fill runs, so a size or pixel query made meanwhile uses the
    // bitmap and cannot start the fill again. The explicit nullptr matters, as a moved-from
    // std::function need not be empty.
    std::function<void(Bitmap&)> fill = std::move(pending_);
    pending_ = nullptr;
    bitmap_->Resize(pendingWidth_, pendingHeight_);
    fill(*bitmap_);
}

bool Texture2D::LoadRawTextureData(const std::vector<uint8_t>& bytes) {
    Realize();
    return WriteRaw(*bitmap_, format_, bytes);
}

std::shared_ptr<Texture2D> Texture2D::Deferred(int width, int height, TextureFormat format,
                                               std::function<std::vector<uint8_t>()> raw) {
    auto texture = std::make_shared<Texture2D>();
    texture->format_ = format;
    // The lambda captures the format and the producer but not the texture, so it forms no
    // ownership cycle. A missing producer yields an empty vector, which goes through the same size
    // check.
    texture->Defer(width, height, [format, raw = std::move(raw)](Bitmap& bitmap) {
        WriteRaw(bitmap, format, raw ? raw() : std::vector<uint8_t>{});
    });
    return texture;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    Realize();
    std::vector<uint8_t> out;
    if (!bitmap_ || !EncodeBitmapPng(*bitmap_, out)) out.clear();
    return out;
}

Color Texture2D::GetPixel(int x, int y) const {
    Realize();
    // Row y from the bottom is bitmap row height - 1 - y: with height 4, y = 0 reads row 3.
    DrawColor c = bitmap_->At(x, height() - 1 - y);
    return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    Realize();
    // Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, which GetPixel returns
    // as about 0.502.
    auto byte = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    bitmap_->Set(x, height() - 1 - y, DrawColor{byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        Log::Error("Texture2D: cannot read " + path + ": " + IMG_GetError());
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    bool ok = SurfaceToBitmap(surface, *tex->bitmap_);
    SDL_FreeSurface(surface);
    if (!ok) return nullptr;
    tex->name_ = path;
    return tex;
}

RenderTexture::RenderTexture(int width, int height) { bitmap_->Resize(width, height); }

void RenderTexture::Clear() { bitmap_->Fill(DrawColor{0, 0, 0, 0}); }

std::shared_ptr<const Sprite> Sprites::Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot) {
    if (!texture) return nullptr;
    auto& reg = SpriteStore();
    Sprite* s = new Sprite();
    s->name = "texture:" + std::to_string(reg.next++);
    reg.entries[s] = TextureSprite{std::move(texture), rect, pivot};
    // The entry goes before the memory does, so a new sprite allocated at the same address can't
    // find the old texture.
    return std::shared_ptr<const Sprite>(s, [](const Sprite* p) {
        SpriteStore().entries.erase(p);
        delete p;
    });
}

std::optional<TextureSprite> Sprites::Find(const Sprite* sprite) {
    if (!sprite) return std::nullopt;
    auto& reg = SpriteStore();
    auto it = reg.entries.find(sprite);
    if (it == reg.entries.end()) return std::nullopt;
    return it->second;
}

namespace {

Vector2 WorkOutPixelSize(const Sprite* sprite) {
    // The registry comes first; only sprites without an entry are measured by their file.
    if (auto ts = Sprites::Find(sprite)) return {ts->rect.width, ts->rect.height};
    if (!sprite->file.empty()) {
        // Sprites of one file share its size: the file is read once.
        static std::map<std::string, Vector2> cache;
        auto it = cache.find(sprite->file);
        if (it != cache.end()) return it->second;
        Vector2 size;
        if (SpriteArt::IsVector(sprite->file)) {
            if (auto n = SpriteArt::NativeSize(sprite->file)) size = *n;
        } else if (auto wh = PngSize(sprite->file)) size = Vector2(static_cast<float>(wh->first), static_cast<float>(wh->second));
        // Failures are cached too, so a file that could not be measured keeps its default size and
        // is not tried again.
        cache[sprite->file] = size;
        return size;
    }
    return {};
}

}  // namespace

Vector2 Sprites::PixelSize(const Sprite* sprite) {
    if (!sprite) return {};
    // A sprite's file and a texture sprite's rect never change once it is made, so the
    // answer is kept with the sprite: images ask for it on every layout pass.
    if (!sprite->pixelSizeKnown) {
        Vector2 size = WorkOutPixelSize(sprite);
        sprite->pixelWidth = size.x;
        sprite->pixelHeight = size.y;
        sprite->pixelSizeKnown = true;
    }
    return {sprite->pixelWidth, sprite->pixelHeight};
}

// Reads just the first 24 bytes: the 8-byte signature, the chunk length, the tag IHDR at 12, the
// width at 16 and the height at 20. A file that is absent or shorter fails the read and gives
// nullopt.
std::optional<std::pair<int, int>> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), 24)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
    // PNG integers are big-endian: bytes 00 00 01 2C give 256 + 44 = 300.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return std::make_pair(be(16), be(20));
}

}  // namespace engine
