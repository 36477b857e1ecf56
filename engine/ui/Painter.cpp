/*
 * Draws a DrawList through an SDL renderer and, where the target surface allows it, copies
 * pictures and text straight into that surface. Paint takes the items in order: QueueDirect
 * accepts an item or refuses it, and a refusal makes Paint flush the batch before Draw gives the
 * item to the renderer, which preserves the stacking. PlaceUpright serves both routes, so they
 * round alike. Shapes and fills are polygons in a unit square with v down, which RenderFan turns
 * into triangles. Pictures, bitmaps and text runs are cached between frames; Paint drops stale
 * bitmaps and text at its end.
 */
#include "engine/ui/Painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Log.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/SpriteArt.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
using UV = std::pair<float, float>;

SDL_Color ToSdl(DrawColor c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Multiplies the colour channels, capped at 255 and rounded down; alpha stays as it is.
DrawColor Scale(DrawColor c, float k) {
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.0f, 255.0f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

SDL_FPoint ToScreen(const DrawItem& item, float u, float v) {
    float x = item.box.x + u * item.box.w;
    float y = item.box.y + v * item.box.h;
    // As y grows downwards, these signs turn a positive angle counter-clockwise on screen: at 90
    // degrees a point 10 to the right of the pivot ends up 10 above it.
    if (item.angle != 0) {
        float rad = item.angle * kPi / 180.0f;
        float c = std::cos(rad), s = std::sin(rad);
        float dx = x - item.pivot.x, dy = y - item.pivot.y;
        x = item.pivot.x + dx * c + dy * s;
        y = item.pivot.y - dx * s + dy * c;
    }
    return SDL_FPoint{x, y};
}

// Where a ray from `c` in direction `angleDeg` (y up) leaves the unit square; returned with v down.
UV RayToBorder(UV c, float angleDeg) {
    float rad = angleDeg * kPi / 180.0f;
    float dx = std::cos(rad), dy = std::sin(rad);
    // t becomes the distance to the nearer border line. A direction component close to 0 is
    // skipped, since dividing by it would give a useless distance. From (0.5, 0.5) at 45 degrees
    // both lines are about 0.707 away, which gives the corner (1, 1), returned as (1, 0).
    float t = 1e9f;
    if (std::fabs(dx) > 1e-6f) {
        float tx = dx > 0 ? (1 - c.first) / dx : -c.first / dx;
        if (tx >= 0) t = std::min(t, tx);
    }
    if (std::fabs(dy) > 1e-6f) {
        float ty = dy > 0 ? (1 - c.second) / dy : -c.second / dy;
        if (ty >= 0) t = std::min(t, ty);
    }
    if (t > 1e8f) t = 0;
    float x = std::clamp(c.first + dx * t, 0.0f, 1.0f);
    float y = std::clamp(c.second + dy * t, 0.0f, 1.0f);
    return {x, 1 - y};
}

// A filled sector of the unit square: centre first, then the border from `start` over `sweep`.
std::vector<UV> Sector(UV centreUp, float start, float sweep) {
    std::vector<UV> poly;
    poly.push_back({centreUp.first, 1 - centreUp.second});
    std::vector<float> angles;
    // About one border point per 4 degrees, and at least two steps: a sweep of 90 gives 23 steps
    // and 24 angles.
    int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 4.0f)));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * i / steps);
    // The square's corners, so that a sector never cuts one off.
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (UV corner : {UV{0, 0}, UV{1, 0}, UV{1, 1}, UV{0, 1}}) {
        float a = std::atan2(corner.second - centreUp.second, corner.first - centreUp.first) * 180.0f / kPi;
        // atan2 answers within -180 to 180, but a sweep may run beyond that, so the corner is
        // tried at whole turns as well. In a sweep from -90 to 270 the bottom-left corner, at -135
        // from the middle, is found as 225.
        for (float k = -720; k <= 720; k += 360)
            if (a + k > lo && a + k < hi) angles.push_back(a + k);
    }
    // The corners were appended out of turn. Sorting in the direction of the sweep makes the
    // border run round once without folding back.
    if (sweep >= 0) std::sort(angles.begin(), angles.end());
    else std::sort(angles.begin(), angles.end(), std::greater<float>());
    for (float a : angles) poly.push_back(RayToBorder(centreUp, a));
    return poly;
}

// The part of the unit square (v down) that an image's fill shows.
std::vector<UV> FillRegion(const DrawItem& item) {
    float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
    bool cw = item.fillClockwise;
    int o = item.fillOrigin;
    switch (item.fill) {
        case DrawFill::None:
            // The rectangular regions list top-left, top-right, bottom-right, bottom-left.
            // FilledBox reads entries 0 and 2 as opposite corners, so the order must be the same
            // in these three cases.
            return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        case DrawFill::Horizontal: {
            // Origin 1 fills from the right: an amount of 0.25 shows the part from 0.75 to 1.
            float a = o == 1 ? 1 - f : 0, b = o == 1 ? 1 : f;
            return {{a, 0}, {b, 0}, {b, 1}, {a, 1}};
        }
        case DrawFill::Vertical: {
            // Origin 0 is the bottom edge.
            float top = o == 1 ? 0 : 1 - f, bottom = o == 1 ? f : 1;
            return {{0, top}, {1, top}, {1, bottom}, {0, bottom}};
        }
        case DrawFill::Radial90: {
            // Corners with y up: bottom-left, top-left, top-right, bottom-right. The angle in mids
            // points along the diagonal into the square, so 45 degrees to either side lies an
            // edge. Clockwise from origin 0 with amount 0.5 starts at 90, straight up, and sweeps
            // -45 to the diagonal.
            static const UV centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float mids[4] = {45, -45, -135, 135};
            int i = std::clamp(o, 0, 3);
            float start = cw ? mids[i] + 45 : mids[i] - 45;
            return Sector(centres[i], start, (cw ? -90.0f : 90.0f) * f);
        }
        case DrawFill::Radial180: {
            // Middles of the bottom, left, top and right edges, from which the half turn starts
            // along the edge. Clockwise from origin 0 it starts at 180, to the left, and passes
            // over the top to reach 0 when full.
            static const UV centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90, 0, -90, 180};
            int i = std::clamp(o, 0, 3);
            float start = cw ? inward[i] + 90 : inward[i] - 90;
            return Sector(centres[i], start, (cw ? -180.0f : 180.0f) * f);
        }
        case DrawFill::Radial360: {
            // Starting directions down, right, up and left from the middle. A full amount brings
            // the last border point back to the first, which closes the shape.
            static const float dirs[4] = {-90, 0, 90, 180};
            int i = std::clamp(o, 0, 3);
            return Sector({0.5f, 0.5f}, dirs[i], (cw ? -360.0f : 360.0f) * f);
        }
    }
    return {};
}

bool IsQuadFill(DrawFill f) { return f == DrawFill::None || f == DrawFill::Horizontal || f == DrawFill::Vertical; }

// Rounded rectangle in the unit square, centre first; the corner radius in pixels.
std::vector<UV> RoundedShape(float w, float h, float radiusPx) {
    std::vector<UV> poly{{0.5f, 0.5f}};
    // The lone centre point makes RenderFan and DrawOutline return at once, as both want at least
    // 3 points.
    if (w <= 0 || h <= 0) return poly;
    // The radius becomes a share of each side so that it looks round in pixels: 10 on a 100 x 50
    // box gives rx 0.1 and ry 0.2. The cap of 0.5 stops opposite corners from overlapping.
    float rx = std::min(0.5f, radiusPx / w), ry = std::min(0.5f, radiusPx / h);
    // Corners top-right, top-left, bottom-left, bottom-right; v grows downwards.
    const UV ctr[4] = {{1 - rx, ry}, {rx, ry}, {rx, 1 - ry}, {1 - rx, 1 - ry}};
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= 6; ++s) {
            float a = (90.0f * c + 90.0f * s / 6) * kPi / 180.0f;
            poly.push_back({ctr[c].first + rx * std::cos(a), ctr[c].second - ry * std::sin(a)});
        }
    }
    // Repeats the first border point; without it the fan and the outline would lack the piece
    // between the last corner and the first.
    poly.push_back(poly[1]);
    return poly;
}

std::vector<UV> Ellipse() {
    std::vector<UV> poly{{0.5f, 0.5f}};
    // Point 48 falls on point 0 again, which closes the ellipse.
    for (int i = 0; i <= 48; ++i) {
        float a = 2 * kPi * i / 48;
        poly.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return poly;
}

uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    // FNV-1a over the bytes, so a name gives the same value on each run. The unsigned char keeps
    // bytes above 127 from being sign-extended.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

// An unsuitable target is no error: target_ is then not set here and Paint uses the renderer for
// the whole list. The surface is borrowed, not freed by the destructor, and has to outlive the
// painting. One that needs locking is turned down because FlushDirect writes its pixels without a
// lock.
Painter::Painter(SDL_Renderer* renderer, SDL_Surface* target, int threads) : renderer_(renderer), threads_(threads) {
    // Direct copies write the bytes r, g, b, a, which the renderer's textures of bitmaps
    // (ABGR8888) hold on a little-endian machine; the renderer must draw 1:1 on the surface.
    if (!renderer || !target || !target->format || target->format->format != SDL_PIXELFORMAT_RGBA32 ||
        SDL_PIXELFORMAT_RGBA32 != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(target) || !target->pixels)
        return;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &viewport);
    if (sx == 1 && sy == 1 && viewport.x == 0 && viewport.y == 0) target_ = target;
}

// Runs while the renderer still exists, because SDL destroys a renderer's textures along with it.
Painter::~Painter() {
    for (auto& [path, entry] : pictures_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        if (entry.surface) SDL_FreeSurface(entry.surface);
    }
    for (auto& [key, entry] : bitmaps_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : texts_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        if (entry.surface) SDL_FreeSurface(entry.surface);
    }
}

void Painter::Paint(const DrawList& list) {
    ++frame_;
    // The vector pictures this frame shows for the first time are made together, in parallel,
    // rather than one by one as they are met.
    SpriteArt::Prerender(list);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, list.clear.r, list.clear.g, list.clear.b, list.clear.a);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (target_) {
        // The clear is the first copy; the renderer's own work is flushed before each batch.
        BlitOp clear;
        clear.rule = BlendRule::Fill;
        clear.w = target_->w;
        clear.h = target_->h;
        clear.color = list.clear;
        batch_.push_back(clear);
        for (const DrawItem& item : list.items) {
            // Consecutive accepted items gather in one batch. A refused one needs the batch on the
            // surface first, or the copies queued before it would later cover it.
            if (QueueDirect(item)) continue;
            FlushDirect();
            Draw(item);
        }
        FlushDirect();
        SDL_RenderSetClipRect(renderer_, nullptr);
        // The last items may still sit in the renderer's queue; this puts them on the surface
        // before Paint returns.
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderClear(renderer_);
        for (const DrawItem& item : list.items) Draw(item);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }

    SpriteArt::NextFrame();
    // Forget bitmaps that no longer exist and text that has not been drawn for a while.
    for (auto it = grays_.begin(); it != grays_.end();) {
        if (it->second.first.expired()) it = grays_.erase(it);
        else ++it;
    }
    for (auto it = bitmaps_.begin(); it != bitmaps_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = bitmaps_.erase(it);
        } else {
            ++it;
        }
    }
    // Up to 600 runs are kept whatever their age. Above that, a run goes once more than 120 frames
    // have passed since its last use, so text on screen now is not made again.
    if (texts_.size() > 600) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (frame_ - it->second.lastUse > 120) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                if (it->second.surface) SDL_FreeSurface(it->second.surface);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Painter::Draw(const DrawItem& original) {
    if (original.color.a == 0) return;
    DrawItem grayCopy;
    const DrawItem* use = &original;
    if (original.gray) {
        grayCopy = original;
        DrawColor c = original.color;
        // The weights add up to 256, so white stays 255, while pure red becomes 255 * 77 / 256 =
        // 76. This greys the tint; the picture's own pixels are greyed in PictureFile or GrayOf.
        auto l = static_cast<uint8_t>((c.r * 77 + c.g * 150 + c.b * 29) / 256);
        grayCopy.color = DrawColor{l, l, l, c.a};
        use = &grayCopy;
    }
    const DrawItem& item = *use;
    if (item.clipped) {
        // QueueSource rounds the clip in the same way. Change both together, or an item is cut
        // differently depending on the route it takes.
        SDL_Rect r{static_cast<int>(std::floor(item.clip.x)), static_cast<int>(std::floor(item.clip.y)),
                   static_cast<int>(std::ceil(item.clip.w)), static_cast<int>(std::ceil(item.clip.h))};
        if (r.w <= 0 || r.h <= 0) return;
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    switch (item.kind) {
        case DrawKind::Fill: DrawFill(item); break;
        case DrawKind::RoundPanel: DrawRoundPanel(item); break;
        case DrawKind::Disc: DrawDisc(item); break;
        case DrawKind::LabelBox: DrawLabelBox(item, item.path); break;
        case DrawKind::Picture: {
            if (SpriteArt::IsVector(item.path)) {
                SDL_Texture* t = Vector(item);
                if (t) DrawTextured(item, t);
                else DrawLabelBox(item, item.path);
                break;
            }
            int w = 0, h = 0;
            SDL_Texture* t = Picture(item.path, item.gray, &w, &h);
            // A picture without a texture is shown as a box with its name, so that the gap is
            // visible on screen; Pixels without one draws nothing.
            if (t) DrawTextured(item, t);
            else DrawLabelBox(item, item.path);
            break;
        }
        case DrawKind::Pixels: {
            SDL_Texture* t = Pixels(item.pixels);
            if (t) DrawTextured(item, t);
            break;
        }
        case DrawKind::Text: DrawText(item); break;
        case DrawKind::Polyline: DrawPolyline(item); break;
    }
}

// Loads the picture into the cache if it is not there yet. A file that cannot be read gives 0 x 0.
std::pair<int, int> Painter::PictureSize(const std::string& path) {
    int w = 0, h = 0;
    Picture(path, false, &w, &h);
    return {w, h};
}

SDL_Texture* Painter::Picture(const std::string& path, bool gray, int* w, int* h) {
    PictureEntry& e = PictureFile(path, gray);
    *w = e.w;
    *h = e.h;
    return e.texture;
}

Painter::PictureEntry& Painter::PictureFile(const std::string& path, bool gray) {
    // The grey version is an entry of its own, with its own texture, so both versions of one file
    // can be in use in a frame.
    std::string key = gray ? path + "\n(grey)" : path;
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        SDL_Texture* texture = nullptr;
        SDL_Surface* kept = nullptr;
        int tw = 0, th = 0;
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // This format has the bytes in the order r, g, b, a on either byte order, which the
            // greying below and the direct copies count on.
            SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            if (surface) {
                tw = surface->w;
                th = surface->h;
                if (gray) {
                    SDL_LockSurface(surface);
                    for (int y = 0; y < th; ++y) {
                        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
                        for (int x = 0; x < tw; ++x) {
                            uint8_t* p = row + x * 4;
                            auto l = static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) / 256);
                            p[0] = p[1] = p[2] = l;
                        }
                    }
                    SDL_UnlockSurface(surface);
                }
                texture = SDL_CreateTextureFromSurface(renderer_, surface);
                if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                // The texture must hold the surface's own bytes for a direct copy to match it.
                Uint32 format = 0;
                if (texture && target_ && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 &&
                    format == SDL_PIXELFORMAT_RGBA32)
                    kept = surface;
                else
                    SDL_FreeSurface(surface);
            }
        }
        // The message comes once per path, although the coloured and the grey version fail
        // separately. Paths enter the set only when they have no texture.
        if (!texture && missingLogged_.insert(path).second)
            Log::Error("Painter: cannot read picture " + path + ": " + IMG_GetError());
        // Failures are stored too, so an unreadable file is not opened again in the next frame.
        it = pictures_.emplace(key, PictureEntry{texture, kept, tw, th}).first;
    }
    return it->second;
}

SDL_Texture* Painter::Vector(const DrawItem& item) {
    // Made at the size shown unless the item names a raster size; fabs covers mirrored boxes.
    // QueueDirect works out the size in the same way, so an item it refuses asks for the same
    // raster here.
    int w = item.rasterW > 0 ? item.rasterW : static_cast<int>(std::lround(std::fabs(item.box.w)));
    int h = item.rasterH > 0 ? item.rasterH : static_cast<int>(std::lround(std::fabs(item.box.h)));
    std::shared_ptr<const Bitmap> bmp = SpriteArt::Raster(item.path, std::max(1, w), std::max(1, h));
    if (!bmp) return nullptr;
    if (item.gray) return Pixels(GrayOf(bmp));
    return Pixels(bmp);
}

std::shared_ptr<Bitmap> Painter::GrayOf(const std::shared_ptr<const Bitmap>& bmp) {
    auto& entry = grays_[bmp.get()];
    // The key is a bare address that a later bitmap may get again, so the weak reference has to
    // match as well. The source's version is not compared: its pixels are taken as unchanged while
    // it lives.
    if (entry.first.lock() != bmp || !entry.second || entry.second->version() == 0) {
        auto g = std::make_shared<Bitmap>(bmp->width(), bmp->height());
        const uint8_t* src = bmp->data();
        uint8_t* dst = g->MutableData();
        for (size_t i = 0; i < static_cast<size_t>(bmp->width()) * bmp->height() * 4; i += 4) {
            auto l = static_cast<uint8_t>((src[i] * 77 + src[i + 1] * 150 + src[i + 2] * 29) / 256);
            dst[i] = dst[i + 1] = dst[i + 2] = l;
            dst[i + 3] = src[i + 3];
        }
        entry = {bmp, g};
    }
    return entry.second;
}

SDL_Texture* Painter::Pixels(const std::shared_ptr<const Bitmap>& bitmap) {
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return nullptr;
    BitmapEntry& e = bitmaps_[bitmap.get()];
    // Starts afresh when the address now belongs to another bitmap or the size has changed, since
    // the old texture would have the wrong owner or dimensions.
    if (e.owner.lock() != bitmap || e.w != bitmap->width() || e.h != bitmap->height()) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = BitmapEntry{};
        e.owner = bitmap;
        e.w = bitmap->width();
        e.h = bitmap->height();
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, e.w, e.h);
        if (!e.texture) return nullptr;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        // A version that differs from the bitmap's makes the check below upload the pixels into
        // the new texture.
        e.version = bitmap->version() + 1;
    }
    if (e.version != bitmap->version()) {
        SDL_UpdateTexture(e.texture, nullptr, bitmap->data(), e.w * 4);
        e.version = bitmap->version();
    }
    return e.texture;
}

Painter::TextEntry* Painter::TextTexture(const std::string& text, int pixelSize, bool bold, bool italic,
                                         const std::string& family, int outline) {
    auto key = TextKey{text, pixelSize, bold, italic, family, outline};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextEntry e;
        if (TTF_Font* font = Fonts::Face(pixelSize, bold, family)) {
            // The faces are shared: style and outline are set for this one run only.
            int oldStyle = TTF_GetFontStyle(font);
            if (italic) TTF_SetFontStyle(font, oldStyle | TTF_STYLE_ITALIC);
            if (outline > 0) TTF_SetFontOutline(font, outline);
            // Rendered in white so that one cached run serves whatever colour it is later tinted
            // with; this is why TextKey holds no colour.
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (outline > 0) TTF_SetFontOutline(font, 0);
            if (italic) TTF_SetFontStyle(font, oldStyle);
            if (s) {
                e.w = s->w;
                e.h = s->h;
                // Direct copies read the run's BGRA bytes; its texture is made when needed.
                if (target_ && s->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(s)) {
                    // The entry keeps the surface, which Paint's trimming or the destructor frees
                    // later.
                    e.surface = s;
                } else {
                    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
                    SDL_FreeSurface(s);
                    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                }
            }
        }
        // A run that could not be rendered is stored without surface and texture, so it is not
        // tried again while the entry lasts.
        it = texts_.emplace(key, e).first;
    }
    it->second.lastUse = frame_;
    return &it->second;
}

SDL_Texture* Painter::TextEntryTexture(TextEntry& e) {
    if (!e.texture && e.surface) {
        // Made when the renderer first has to draw the run. The surface stays, so direct copies of
        // the same run remain possible.
        e.texture = SDL_CreateTextureFromSurface(renderer_, e.surface);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    return e.texture;
}

namespace {

void RenderFan(SDL_Renderer* r, SDL_Texture* t, const DrawItem& item, const std::vector<UV>& poly,
               DrawColor color, float u0, float v0, float u1, float v1) {
    // The triangles share the first point, so it must see the whole border: a centre, or a corner
    // of a convex shape. The poly's coordinates place it in the box and also pick the texture
    // position within u0, v0 to u1, v1.
    if (poly.size() < 3) return;
    std::vector<SDL_Vertex> verts;
    verts.reserve(poly.size());
    SDL_Color c = ToSdl(color);
    for (const UV& p : poly) {
        SDL_Vertex v;
        v.position = ToScreen(item, p.first, p.second);
        v.color = c;
        if (item.gradient) {
            // `color` is the item's top colour here; blend towards the bottom's down the box.
            float down = std::clamp(p.second, 0.0f, 1.0f);
            // Halfway down, a channel going from 0 to 200 becomes 100. Colours are set at the
            // points, and the renderer blends between them.
            auto mix = [down](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * down)); };
            DrawColor b = item.colorBottom;
            v.color = SDL_Color{mix(color.r, b.r), mix(color.g, b.g), mix(color.b, b.b), mix(color.a, b.a)};
        }
        // A flip mirrors the texture position and not the shape, so a partial fill stays on its
        // side of the box.
        float tu = item.flipX ? 1 - p.first : p.first;
        float tv = item.flipY ? 1 - p.second : p.second;
        v.tex_coord = SDL_FPoint{u0 + tu * (u1 - u0), v0 + tv * (v1 - v0)};
        verts.push_back(v);
    }
    std::vector<int> idx;
    idx.reserve((poly.size() - 2) * 3);
    // Four points give the triangles 0 1 2 and 0 2 3. The last point is not joined to the first
    // border point, so round shapes have to repeat it.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(r, t, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

// The sub-box of a stand-in shape that a horizontal or vertical fill shows.
DrawItem FilledBox(const DrawItem& item) {
    DrawItem copy = item;
    auto region = FillRegion(item);
    // Meant for fills where IsQuadFill holds, as entries 0 and 2 are the top-left and bottom-right
    // corners there. A box 200 wide filled to 0.25 from the left becomes 50 wide, and the shape is
    // then fitted to that smaller box rather than cut off by it.
    float u0 = region[0].first, v0 = region[0].second, u1 = region[2].first, v1 = region[2].second;
    copy.box = DrawBox{item.box.x + u0 * item.box.w, item.box.y + v0 * item.box.h, (u1 - u0) * item.box.w,
                       (v1 - v0) * item.box.h};
    copy.fill = DrawFill::None;
    return copy;
}

}  // namespace

// An upright picture without fill or blend is a plain copy: far cheaper than triangles in the
// software renderer, and exact at 1:1 (vector pictures are made at the size shown).
bool Painter::PlaceUpright(const DrawItem& item, int tw, int th, Placement& out) {
    // False means that a plain copy cannot show the item and triangles are needed. True with
    // out.empty means that there is nothing to draw, so callers must not fall back to triangles.
    if (item.angle != 0 || item.gradient || item.fill != DrawFill::None || item.box.w <= 0 || item.box.h <= 0)
        return false;
    out = Placement{};
    SDL_Rect src{static_cast<int>(std::lround(item.uv.x * tw)), static_cast<int>(std::lround(item.uv.y * th)),
                 static_cast<int>(std::lround(item.uv.w * tw)), static_cast<int>(std::lround(item.uv.h * th))};
    if (src.w <= 0 || src.h <= 0) {
        out.empty = true;
        return true;
    }
    // Whole pixels, edge by edge, so that the pieces of a sliced image meet without a seam.
    float x0 = std::round(item.box.x), y0 = std::round(item.box.y);
    // The width comes from the rounded edges, not from rounding itself: a piece from 10.4 to 30.7
    // covers 10 to 31, and a neighbour starting at 30.7 starts at 31.
    SDL_FRect dst{x0, y0, std::round(item.box.x + item.box.w) - x0, std::round(item.box.y + item.box.h) - y0};
    // A whole picture within a pixel of its source size is drawn unscaled: a scaled, blended
    // copy takes the software renderer's slow path, and the picture stays crisp.
    bool piece = item.rasterW > 0;
    // A source of 101 in a box of 100.4 is drawn 101 wide. Pieces with a raster size are exempt,
    // since growing by a pixel would make them overlap or miss their neighbours.
    if (!piece && std::fabs(dst.w - src.w) <= 1.01f && std::fabs(dst.h - src.h) <= 1.01f) {
        dst.w = static_cast<float>(src.w);
        dst.h = static_cast<float>(src.h);
    }
    if (dst.w <= 0 || dst.h <= 0) {
        out.empty = true;
        return true;
    }
    out.sx = src.x;
    out.sy = src.y;
    out.sw = src.w;
    out.sh = src.h;
    out.dx = dst.x;
    out.dy = dst.y;
    out.dw = dst.w;
    out.dh = dst.h;
    out.tinted = !(item.color == DrawColor{255, 255, 255, 255});
    out.flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    return true;
}

// Returns true when the item is dealt with, even if nothing was visible, and false when the caller
// has to draw triangles.
bool Painter::CopyUpright(const DrawItem& item, SDL_Texture* texture) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    Placement p;
    if (!PlaceUpright(item, tw, th, p)) return false;
    if (p.empty) return true;
    SDL_Rect src{p.sx, p.sy, p.sw, p.sh};
    SDL_FRect dst{p.dx, p.dy, p.dw, p.dh};
    // Changing a texture's tint makes the renderer flush what it queued: only when tinted.
    bool tinted = p.tinted;
    if (tinted) {
        SDL_SetTextureColorMod(texture, item.color.r, item.color.g, item.color.b);
        SDL_SetTextureAlphaMod(texture, item.color.a);
    }
    int flip = p.flip;
    if (flip) SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopyF(renderer_, texture, &src, &dst);
    // The texture is cached and shared between items, and untinted copies set no tint, so it must
    // be left neutral.
    if (tinted) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    return true;
}

void Painter::DrawTextured(const DrawItem& item, SDL_Texture* texture) {
    if (CopyUpright(item, texture)) return;
    RenderFan(renderer_, texture, item, FillRegion(item), item.color, item.uv.x, item.uv.y, item.uv.x + item.uv.w,
              item.uv.y + item.uv.h);
}

void Painter::DrawOutline(const DrawItem& item, const std::vector<UV>& uv, DrawColor color) {
    if (uv.size() < 3) return;
    std::vector<SDL_FPoint> pts;
    // Starts at 1 because entry 0 is the centre of the fan. The line closes only if the shape
    // repeats its first border point.
    for (size_t i = 1; i < uv.size(); ++i) pts.push_back(ToScreen(item, uv[i].first, uv[i].second));
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLinesF(renderer_, pts.data(), static_cast<int>(pts.size()));
}

void Painter::DrawFill(const DrawItem& item) {
    RenderFan(renderer_, nullptr, item, FillRegion(item), item.color, 0, 0, 1, 1);
}

void Painter::DrawRoundPanel(const DrawItem& item) {
    // A sector cannot be expressed as a smaller box, so radial fills are drawn as plain sectors
    // without rounding or rim.
    if (!IsQuadFill(item.fill)) {
        RenderFan(renderer_, nullptr, item, FillRegion(item), item.color, 0, 0, 1, 1);
        return;
    }
    DrawItem box = FilledBox(item);
    if (box.box.w <= 0 || box.box.h <= 0) return;
    // A quarter of the shorter side, at most 14 pixels: 100 x 40 gives 10, and 300 x 100 gives 14
    // instead of 25.
    float radius = std::min(14.0f, std::min(std::fabs(box.box.w), std::fabs(box.box.h)) * 0.25f);
    auto shape = RoundedShape(box.box.w, box.box.h, radius);
    RenderFan(renderer_, nullptr, box, shape, item.color, 0, 0, 1, 1);
    DrawColor rim = Scale(item.color, 0.7f);
    DrawOutline(box, shape, rim);
}

void Painter::DrawDisc(const DrawItem& item) {
    if (!IsQuadFill(item.fill)) {
        RenderFan(renderer_, nullptr, item, FillRegion(item), item.color, 0, 0, 1, 1);
        return;
    }
    DrawItem box = FilledBox(item);
    auto shape = Ellipse();
    RenderFan(renderer_, nullptr, box, shape, item.color, 0, 0, 1, 1);
    // A lighter spot so that pieces read as round.
    DrawItem spot = box;
    // Placed up and left of the middle. The copied angle and pivot make the spot turn with the
    // disc.
    spot.box = DrawBox{box.box.x + box.box.w * 0.25f, box.box.y + box.box.h * 0.18f, box.box.w * 0.3f,
                       box.box.h * 0.25f};
    DrawColor light{static_cast<uint8_t>((item.color.r + 255) / 2), static_cast<uint8_t>((item.color.g + 255) / 2),
                    static_cast<uint8_t>((item.color.b + 255) / 2), static_cast<uint8_t>(item.color.a * 0.8f)};
    RenderFan(renderer_, nullptr, spot, shape, light, 0, 0, 1, 1);
    DrawOutline(box, shape, Scale(item.color, 0.6f));
}

void Painter::DrawLabelBox(const DrawItem& item, const std::string& label) {
    DrawItem box = IsQuadFill(item.fill) ? FilledBox(item) : item;
    uint32_t h = HashName(label);
    // Three bytes of the hash give channels between 150 and 245, so a name keeps its own light
    // colour and the dark label stands out. The item's tint is multiplied in below.
    DrawColor base{static_cast<uint8_t>(150 + (h & 0x5F)), static_cast<uint8_t>(150 + ((h >> 8) & 0x5F)),
                   static_cast<uint8_t>(150 + ((h >> 16) & 0x5F)), 255};
    DrawColor c{static_cast<uint8_t>(base.r * item.color.r / 255), static_cast<uint8_t>(base.g * item.color.g / 255),
                static_cast<uint8_t>(base.b * item.color.b / 255), item.color.a};
    if (!IsQuadFill(item.fill)) {
        RenderFan(renderer_, nullptr, item, FillRegion(item), c, 0, 0, 1, 1);
        return;
    }
    std::vector<UV> quad{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    RenderFan(renderer_, nullptr, box, quad, c, 0, 0, 1, 1);
    // The leading centre point is there for DrawOutline, which skips entry 0.
    std::vector<UV> rim{{0.5f, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    DrawOutline(box, rim, Scale(c, 0.55f));
    // The label: the last part of the name, fitted to the box.
    std::string shown = label;
    size_t slash = shown.find_last_of('/');
    if (slash != std::string::npos) shown = shown.substr(slash + 1);
    size_t dot = shown.find_last_of('.');
    // "ui/star.png" is shown as "star"; a name whose only dot comes first is kept whole.
    if (dot != std::string::npos && dot > 0) shown = shown.substr(0, dot);
    if (shown.empty() || std::fabs(box.box.w) < 8 || std::fabs(box.box.h) < 8) return;
    float size = std::min(std::fabs(box.box.h) * 0.3f, 22.0f);
    float width = Fonts::Measure(shown, size);
    // Shrinks the text to 90% of the box width: 200 wide in a box of 100 is scaled by 0.45. The
    // width is then measured again, because the centring needs the one for the final size.
    if (width > std::fabs(box.box.w) * 0.9f && width > 0) size *= std::fabs(box.box.w) * 0.9f / width;
    if (size < 5) return;
    width = Fonts::Measure(shown, size);
    float lh = Fonts::LineHeight(size);
    DrawItem text = box;
    text.kind = DrawKind::Text;
    text.text = shown;
    text.fontPixels = size;
    text.color = DrawColor{40, 40, 50, item.color.a};
    text.box = DrawBox{box.box.x + (box.box.w - width) / 2, box.box.y + (box.box.h - lh) / 2, width, lh};
    DrawText(text);
}

void Painter::DrawText(const DrawItem& item) {
    if (item.text.empty() || item.fontPixels <= 0) return;
    int size = std::clamp(static_cast<int>(std::lround(item.fontPixels)), 1, 512);
    int outline = item.outlinePixels > 0 ? std::clamp(static_cast<int>(std::lround(item.outlinePixels)), 1, 64) : 0;
    TextEntry* e = TextTexture(item.text, size, item.bold, item.italic, item.font, outline);
    if (!e || !TextEntryTexture(*e)) return;
    DrawItem copy = item;
    const float k = Fonts::DrawStretch(item.fontPixels);
    // The outlined run is larger by the ring on every side.
    copy.box.x -= outline * k;
    copy.box.y -= outline * k;
    copy.box.w = e->w * k;
    copy.box.h = e->h * k;
    copy.fill = DrawFill::None;
    copy.uv = DrawBox{0, 0, 1, 1};
    copy.flipX = copy.flipY = false;
    if (CopyUpright(copy, e->texture)) return;
    std::vector<UV> quad{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Reached when the text is turned or has a gradient. The point colours tint the white run.
    RenderFan(renderer_, e->texture, copy, quad, item.color, 0, 0, 1, 1);
}

// ---- direct copies into the target surface ----

bool Painter::QueueDirect(const DrawItem& original) {
    // True means the item needs no more work, either queued or with nothing to show. False sends
    // it through Draw, so a case that Draw would show must not end in true here without being
    // queued.
    if (original.color.a == 0) return true;
    if (original.kind != DrawKind::Picture && original.kind != DrawKind::Pixels && original.kind != DrawKind::Text)
        return false;
    DrawItem item = original;
    if (original.gray) {
        DrawColor c = original.color;
        auto l = static_cast<uint8_t>((c.r * 77 + c.g * 150 + c.b * 29) / 256);
        item.color = DrawColor{l, l, l, c.a};
    }
    auto fromBitmap = [](const Bitmap& b) {
        return Source{b.data(), b.width() * 4, b.width(), b.height(), false};
    };
    switch (item.kind) {
        case DrawKind::Pixels: {
            const auto& b = item.pixels;
            if (!b || b->width() <= 0 || b->height() <= 0) return true;  // the renderer draws nothing either
            // The shared pointer goes along because the batch holds bare pixel addresses; it keeps
            // the bitmap alive until FlushDirect.
            return QueueSource(item, fromBitmap(*b), b);
        }
        case DrawKind::Picture: {
            if (SpriteArt::IsVector(item.path)) {
                int w = item.rasterW > 0 ? item.rasterW : static_cast<int>(std::lround(std::fabs(item.box.w)));
                int h = item.rasterH > 0 ? item.rasterH : static_cast<int>(std::lround(std::fabs(item.box.h)));
                std::shared_ptr<const Bitmap> bmp = SpriteArt::Raster(item.path, std::max(1, w), std::max(1, h));
                if (!bmp || bmp->width() <= 0 || bmp->height() <= 0) return false;
                if (item.gray) {
                    std::shared_ptr<Bitmap> g = GrayOf(bmp);
                    return QueueSource(item, fromBitmap(*g), g);
                }
                return QueueSource(item, fromBitmap(*bmp), bmp);
            }
            PictureEntry& e = PictureFile(item.path, item.gray);
            // Without kept bytes the renderer takes over, with its texture or, if loading failed,
            // with the labelled box.
            if (!e.surface) return false;
            return QueueSource(item, Source{static_cast<const uint8_t*>(e.surface->pixels), e.surface->pitch, e.w, e.h, false},
                               nullptr);
        }
        case DrawKind::Text: {
            if (item.text.empty() || item.fontPixels <= 0) return true;
            int size = std::clamp(static_cast<int>(std::lround(item.fontPixels)), 1, 512);
            int outline =
                item.outlinePixels > 0 ? std::clamp(static_cast<int>(std::lround(item.outlinePixels)), 1, 64) : 0;
            TextEntry* e = TextTexture(item.text, size, item.bold, item.italic, item.font, outline);
            // Neither form exists when rendering failed, and DrawText would draw nothing as well.
            // With a texture alone, the run's bytes did not suit direct copying, and the renderer
            // draws it.
            if (!e || (!e->surface && !e->texture)) return true;
            if (!e->surface) return false;
            // The same box as DrawText's.
            DrawItem copy = item;
            const float k = Fonts::DrawStretch(item.fontPixels);
            copy.box.x -= outline * k;
            copy.box.y -= outline * k;
            copy.box.w = e->w * k;
            copy.box.h = e->h * k;
            copy.fill = DrawFill::None;
            copy.uv = DrawBox{0, 0, 1, 1};
            copy.flipX = copy.flipY = false;
            // No keeper is passed: the surface belongs to texts_, which Paint trims after the last
            // flush.
            return QueueSource(
                copy, Source{static_cast<const uint8_t*>(e->surface->pixels), e->surface->pitch, e->w, e->h, true},
                nullptr);
        }
        default: return false;
    }
}

bool Painter::QueueSource(const DrawItem& item, const Source& src, std::shared_ptr<const void> keep) {
    Placement p;
    if (!PlaceUpright(item, src.w, src.h, p)) return false;
    if (p.empty) return true;
    // The copy queued here has no way to mirror, so flipped pictures go to the renderer.
    if (p.flip) return false;
    // The renderer trims the source to the picture, and copies 1:1 only when the sizes agree.
    SDL_Rect whole{0, 0, src.w, src.h}, part{p.sx, p.sy, p.sw, p.sh}, s;
    if (!SDL_IntersectRect(&part, &whole, &s)) return true;
    SDL_Rect d{static_cast<int>(p.dx), static_cast<int>(p.dy), static_cast<int>(p.dw), static_cast<int>(p.dh)};
    // Different sizes mean scaling, or a source reaching past the picture's edge; both are left to
    // the renderer.
    if (s.w != d.w || s.h != d.h) return false;
    // The item's clip as the renderer's surface clip, then the blit's own clipping.
    SDL_Rect bounds{0, 0, target_->w, target_->h}, clip = bounds;
    if (item.clipped) {
        SDL_Rect r{static_cast<int>(std::floor(item.clip.x)), static_cast<int>(std::floor(item.clip.y)),
                   static_cast<int>(std::ceil(item.clip.w)), static_cast<int>(std::ceil(item.clip.h))};
        if (r.w <= 0 || r.h <= 0) return true;
        if (!SDL_IntersectRect(&r, &bounds, &clip)) return true;
    }
    int sx = s.x, sy = s.y, w = s.w, h = s.h, dx = d.x, dy = d.y;
    // Cutting at the left or top moves the source start by the same amount, so the remaining
    // pixels stay in place. With clip.x 10, dx 4 and w 20, 6 columns go: dx is 10, w is 14 and sx
    // grows by 6. Right and bottom cuts just shorten the copy.
    if (int cut = clip.x - dx; cut > 0) {
        w -= cut;
        dx += cut;
        sx += cut;
    }
    if (int cut = dx + w - clip.x - clip.w; cut > 0) w -= cut;
    if (int cut = clip.y - dy; cut > 0) {
        h -= cut;
        dy += cut;
        sy += cut;
    }
    if (int cut = dy + h - clip.y - clip.h; cut > 0) h -= cut;
    if (w <= 0 || h <= 0) return true;
    BlitOp op;
    // A tint takes precedence over the byte order, so srcBgra is passed separately for tinted
    // text.
    op.rule = p.tinted ? BlendRule::Tinted : src.bgra ? BlendRule::Converted : BlendRule::Plain;
    op.src = src.pixels + static_cast<size_t>(sy) * src.pitch + static_cast<size_t>(sx) * 4;
    op.srcPitch = src.pitch;
    op.srcBgra = src.bgra;
    op.x = dx;
    op.y = dy;
    op.w = w;
    op.h = h;
    op.color = item.color;
    batch_.push_back(op);
    if (keep) batchKeep_.push_back(std::move(keep));
    return true;
}

void Painter::FlushDirect() {
    if (batch_.empty()) return;
    // What the renderer has queued lies under this batch.
    SDL_RenderFlush(renderer_);
    // The pool is made at the first flush and kept for later ones. With threads_ at 1 there is
    // none, and RunBlits gets a null pool.
    if (!pool_ && threads_ != 1) pool_ = std::make_unique<BandPool>(threads_);
    RunBlits(batch_, static_cast<uint8_t*>(target_->pixels), target_->pitch, target_->h, pool_.get());
    batch_.clear();
    // Released after RunBlits, because the copies read from these bitmaps.
    batchKeep_.clear();
}

void Painter::DrawPolyline(const DrawItem& item) {
    if (item.points.size() < 2) return;
    SDL_Color c = ToSdl(item.color);
    // Keeps thin lines at least one pixel wide.
    float half = std::max(0.5f, item.lineWidth * 0.5f);
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (size_t i = 0; i + 1 < item.points.size(); ++i) {
        DrawPoint a = item.points[i], b = item.points[i + 1];
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        // Repeated points have no direction, and dividing by their length would spoil the corner
        // positions.
        if (len < 1e-4f) continue;
        // The normal of the segment, scaled to half the width. From (0, 0) to (10, 0) with half 2
        // it is (0, 2), and the quad spans y from -2 to 2. Each segment is a separate quad, with
        // no joint added between neighbours.
        float nx = -dy / len * half, ny = dx / len * half;
        int base = static_cast<int>(verts.size());
        SDL_FPoint p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        for (auto& q : p) verts.push_back(SDL_Vertex{q, c, SDL_FPoint{0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (!verts.empty())
        SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                           static_cast<int>(idx.size()));
}

}  // namespace engine
