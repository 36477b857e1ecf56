/*
 * Turns the live scene into a flat list of draw items in painting order, with y measured down from
 * the top of the screen. BuildScreen goes through the cameras that have no target texture, adding
 * each one's background and renderers, then the canvases of that depth; canvases without a camera
 * come last and so lie on top. Emitter converts an object by finding its screen corners, choosing
 * its look and pushing items. RenderToTexture is a separate path that paints straight into a
 * bitmap. Cutout composites and loaded file textures are kept from one build to the next.
 */
#include "engine/ui/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

// Clamped before scaling, so a tint above 1 saturates at 255 instead of wrapping round. Halves
// round up: 0.5 gives 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
DrawColor ToDraw(const Color& c) { return DrawColor{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Places an item on a screen quad (corners lower-left, upper-left, upper-right, lower-right,
// y up); false when the quad has no area.
bool PlaceOnQuad(const Vector2 c[4], float screenH, DrawItem& item) {
    auto d = [screenH](Vector2 v) { return Vector2(v.x, screenH - v.y); };
    Vector2 tl = d(c[1]), tr = d(c[2]), bl = d(c[0]);
    Vector2 ux = tr - tl, vy = bl - tl;
    float w = ux.magnitude(), h = vy.magnitude();
    if (w < 1e-3f || h < 1e-3f) return false;
    Vector2 origin = tl;
    // With y down, the cross product of the top and left edges is positive for an unmirrored quad.
    // A quad mirrored left to right gets its flip here and angle 0; one mirrored top to bottom
    // gets the same flip and an angle of half a turn, which together make a vertical flip.
    if (ux.x * vy.y - ux.y * vy.x < 0) {
        // A mirrored frame: start from the other corner and flip the picture.
        origin = tr;
        ux = tl - tr;
        item.flipX = !item.flipX;
    }
    item.box = DrawBox{origin.x, origin.y, w, h};
    item.pivot = DrawPoint{origin.x, origin.y};
    // The y part is negated because y runs down here while the angle counts anticlockwise: a top
    // edge that rises to the right, (1, -1), gives +45 degrees.
    item.angle = std::atan2(-ux.y, ux.x) * Mathf::Rad2Deg;
    if (std::fabs(item.angle) < 1e-3f) item.angle = 0;
    return true;
}

// From a rect measured up from the bottom to a box measured down from the top: on a screen 600
// high, y 100 with height 50 has its top at 600 - 150 = 450.
DrawBox ClipBox(const Rect& screenRect, float screenH) {
    return DrawBox{screenRect.x, screenH - screenRect.yMax(), screenRect.width, screenRect.height};
}

// Pastel colour of a name, so that stand-in panels can be told apart.
Color PastelOf(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // Each channel takes six bits of the hash, so it lies between 170 and 233: light, and the same
    // for a given name on every run.
    return Color((170 + (h & 0x3F)) / 255.0f, (170 + ((h >> 8) & 0x3F)) / 255.0f, (170 + ((h >> 16) & 0x3F)) / 255.0f, 1);
}

// The look of a sprite: picture, texture pixels, or a stand-in shape.
void DressSprite(const Sprite* sprite, bool ui, const Color& tint, DrawItem& item) {
    item.color = ToDraw(tint);
    if (!sprite) {
        item.kind = DrawKind::Fill;
        return;
    }
    // The order decides which look wins: a texture sprite found here is drawn from its pixels even
    // if it also has a file, and the name counts only when there is neither.
    if (auto ts = Sprites::Find(sprite)) {
        item.kind = DrawKind::Pixels;
        item.pixels = ts->texture ? ts->texture->bitmap() : nullptr;
        float tw = ts->texture ? static_cast<float>(std::max(1, ts->texture->width())) : 1.0f;
        float th = ts->texture ? static_cast<float>(std::max(1, ts->texture->height())) : 1.0f;
        // The sprite's rect is measured from the bottom of the texture and uv from the top. In a
        // texture 64 high, a rect with y 0 and height 16 gives v = 1 - 16/64 = 0.75 and a v extent
        // of 0.25.
        item.uv = DrawBox{ts->rect.x / tw, 1 - (ts->rect.y + ts->rect.height) / th, ts->rect.width / tw, ts->rect.height / th};
        return;
    }
    if (!sprite->file.empty()) {
        item.kind = DrawKind::Picture;
        item.path = sprite->file;
        return;
    }
    Color named;
    bool hasColor = ColorFromName(sprite->name, named);
    item.path = sprite->name;
    if (ui) {
        item.kind = DrawKind::RoundPanel;
        item.color = ToDraw((hasColor ? named : PastelOf(sprite->name)) * tint);
    } else if (hasColor) {
        item.kind = DrawKind::Disc;
        item.color = ToDraw(named * tint);
    } else {
        item.kind = DrawKind::LabelBox;
    }
}

DrawFill FillOf(Image::FillMethod m) {
    switch (m) {
        case Image::FillMethod::Horizontal: return DrawFill::Horizontal;
        case Image::FillMethod::Vertical: return DrawFill::Vertical;
        case Image::FillMethod::Radial90: return DrawFill::Radial90;
        case Image::FillMethod::Radial180: return DrawFill::Radial180;
        case Image::FillMethod::Radial360: return DrawFill::Radial360;
    }
    // Reached only by a value outside the enumerators; the image is then drawn unfilled rather
    // than not at all.
    return DrawFill::None;
}

// Composites of graphics with a cutout mask, rebuilt when the mask or the source changes.
struct Cutout {
    // Compared as well as the map key, so that a composite is reused only for the very graphic it
    // was made for.
    Ref<engine::Graphic> owner;
    std::shared_ptr<Bitmap> out;
    // Kept only to compare addresses; it does not keep the source alive and must not be read
    // through.
    const void* source = nullptr;
    uint64_t sourceVersion = 0, maskVersion = 0;
    // Cleared at the start of BuildScreen and set by ApplyCutout; entries still unset at the end
    // of the build are dropped.
    bool used = false;
};
std::map<int, Cutout>& Cutouts() {
    static std::map<int, Cutout> cache;
    return cache;
}

std::shared_ptr<Texture2D> FileTexture(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Texture2D>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto t = Texture2D::FromFile(path);
    // Whatever FromFile returned is stored, a null result included, so a path is tried once and a
    // file that failed is not loaded again for every frame.
    cache[path] = t;
    return t;
}

// The item's picture with the mask's opaque parts made transparent, at the mask's size.
void ApplyCutout(engine::Graphic* g, DrawItem& item) {
    std::shared_ptr<Bitmap> mask = g->cutoutMask ? g->cutoutMask->bitmap() : nullptr;
    // Without a usable mask the item is left as it was and is drawn whole.
    if (!mask || mask->width() <= 0 || mask->height() <= 0) return;
    std::shared_ptr<const Bitmap> src;
    if (item.kind == DrawKind::Pixels) src = item.pixels;
    else if (item.kind == DrawKind::Picture && SpriteArt::IsVector(item.path))
        src = SpriteArt::Raster(item.path, mask->width(), mask->height());
    else if (item.kind == DrawKind::Picture)
        if (auto t = FileTexture(item.path)) src = t->bitmap();
    Cutout& c = Cutouts()[g->GetInstanceID()];
    c.used = true;
    uint64_t sv = src ? src->version() : 0;
    const int w = mask->width(), h = mask->height();
    // The size is part of the test because the composite has the mask's size: a resized mask needs
    // a new bitmap, not a patched one.
    const bool sameSource = c.out && c.owner.Get() == g && c.source == src.get() && c.sourceVersion == sv &&
                            c.out->width() == w && c.out->height() == h;
    if (!sameSource || c.maskVersion != mask->version()) {
        // A mask that only took stamps since the last composite is redone where they fell.
        Bitmap::Region region{0, 0, w, h};
        std::shared_ptr<Bitmap> out = c.out;
        if (!sameSource || !mask->ChangedSince(c.maskVersion, region)) {
            // A new bitmap holds nothing of the last composite, so the whole area has to be
            // written, whatever region ChangedSince may have put there.
            region = {0, 0, w, h};
            out = std::make_shared<Bitmap>(w, h);
        } else if (c.out.use_count() > 1) {
            // A painter still holds the last composite: the new one is a copy.
            out = std::make_shared<Bitmap>(*c.out);
        }
        uint8_t* dst = out->MutableData();
        const uint8_t* m = mask->data();
        for (int y = region.y0; y < region.y1; ++y) {
            for (int x = region.x0; x < region.x1; ++x) {
                // With no source picture the composite is plain white, which leaves the item's own
                // colour to show wherever the mask is clear.
                DrawColor p{255, 255, 255, 255};
                if (src && src->width() > 0 && src->height() > 0) {
                    // Samples at pixel centres, within the part of the source that uv names. For a
                    // mask 4 wide over a full source 64 wide, x = 0 gives u = 0.125 and source
                    // column 8.
                    float u = item.uv.x + (x + 0.5f) / w * item.uv.w, v = item.uv.y + (y + 0.5f) / h * item.uv.h;
                    p = src->At(std::min(src->width() - 1, static_cast<int>(u * src->width())),
                                std::min(src->height() - 1, static_cast<int>(v * src->height())));
                }
                size_t i = (static_cast<size_t>(y) * w + x) * 4;
                dst[i] = p.r;
                dst[i + 1] = p.g;
                dst[i + 2] = p.b;
                // The mask's alpha takes away from the source's: mask 255 leaves 0, mask 0 keeps
                // all, and a source alpha of 200 under mask 128 becomes 200 * 127 / 255 = 99.
                dst[i + 3] = static_cast<uint8_t>(p.a * (255 - m[i + 3]) / 255);
            }
        }
        c.owner = g;
        c.out = out;
        c.source = src.get();
        c.sourceVersion = sv;
        c.maskVersion = mask->version();
    }
    item.kind = DrawKind::Pixels;
    item.pixels = c.out;
    // The source's crop is already baked into the composite, so the full bitmap is shown; keeping
    // the old uv would crop it a second time.
    item.uv = DrawBox{0, 0, 1, 1};
}

struct Emitter {
    DrawList& out;
    float screenH;

    // Takes the item by value: callers move in an item they are done with, or pass a copy when
    // they still need theirs.
    void Push(DrawItem item, bool clipped, const DrawBox& clip) {
        item.clipped = clipped;
        item.clip = clip;
        out.items.push_back(std::move(item));
    }

    // ---- UI ----
    void Graphic(const detail::UiElement& e) {
        engine::Graphic* g = e.graphic;
        RectTransform* rt = g->rectTransform();
        if (!rt || !e.drawGraphic) return;
        Color tint = g->color * g->stateTint;
        tint.a *= e.group.alpha;
        // Colour, state tint and group alpha are multiplied before this test, so a graphic faded
        // out by its group adds nothing to the list, shadows included.
        if (tint.a <= 0.001f) return;
        DrawBox clip = e.clipped ? ClipBox(e.clip, screenH) : DrawBox{};
        bool gray = g->material && g->material->grayscale;

        Vector2 corners[4];
        detail::ScreenCorners(rt, e.camera, corners);

        // The kind bits tell which class the graphic is and so justify the static_casts below. A
        // new kind of graphic needs its own branch, or it ends in the return of the last else.
        const uint32_t kind = detail::UiKindOf(g);
        if (kind & detail::kUiText) {
            EmitText(*static_cast<engine::Text*>(g), rt, corners, e, clip, gray);
            return;
        }
        DrawItem item;
        item.gray = gray;
        Image* img = kind & detail::kUiImage ? static_cast<Image*>(g) : nullptr;
        if (img) {
            DressSprite(img->sprite.get(), true, tint, item);
            if (img->type == Image::Type::Filled) {
                item.fill = FillOf(img->fillMethod);
                item.fillAmount = img->fillAmount;
                item.fillOrigin = img->fillOrigin;
                item.fillClockwise = img->fillClockwise;
                // An empty fill leaves before the shadows are made, so it casts none.
                if (img->fillAmount <= 0) return;
            }
            // Rewrites the corners, so it has to come before PlaceOnQuad reads them.
            if (img->preserveAspect && img->sprite) PreserveAspect(rt, e.camera, Sprites::PixelSize(img->sprite.get()), corners);
        } else if (kind & detail::kUiRawImage) {
            auto* raw = static_cast<RawImage*>(g);
            item.color = ToDraw(tint);
            if (raw->texture && raw->texture->width() > 0) {
                item.kind = DrawKind::Pixels;
                item.pixels = raw->texture->bitmap();
                const Rect& u = raw->uvRect;
                // uvRect starts at the bottom and the item's uv at the top: y 0 with height 0.25
                // becomes v = 0.75.
                item.uv = DrawBox{u.x, 1 - (u.y + u.height), u.width, u.height};
            } else {
                item.kind = DrawKind::Fill;
            }
        } else {
            return;
        }
        // Turns the item into Pixels, which Slice passes over, so a masked image is drawn in one
        // piece whatever its type.
        if (g->cutoutMask) ApplyCutout(g, item);
        if (!PlaceOnQuad(corners, screenH, item)) return;
        DrawBox whole = item.box;
        std::vector<DrawItem> pieces;
        if (img && (img->type == Image::Type::Sliced || img->type == Image::Type::Tiled)) pieces = Slice(*img, rt, item);
        if (pieces.empty()) pieces.push_back(std::move(item));
        // Effect distances are layout units, like the rect: scaled as it is to the screen.
        Rect r = rt->rect();
        float unit = r.width > 0 ? whole.w / r.width : (r.height > 0 ? whole.h / r.height : 1);
        // The shadows of all pieces go in before the first face; otherwise the shadow of one piece
        // would fall on its neighbour. They are also made before ApplyGradient, so the copies have
        // the effect's flat colour and no gradient.
        for (const DrawItem& p : pieces) EmitShadows(g, p, e, clip, unit);
        for (DrawItem& p : pieces) {
            ApplyGradient(g, e, p);
            Push(std::move(p), e.clipped, clip);
        }
    }

    // A sliced or tiled image of a sprite file in its pieces (none: draw it whole).
    std::vector<DrawItem> Slice(const Image& img, const RectTransform* rt, const DrawItem& item) {
        std::vector<DrawItem> pieces;
        if (item.kind != DrawKind::Picture || !img.sprite) return pieces;
        Vector2 native;
        if (SpriteArt::IsVector(item.path)) {
            auto n = SpriteArt::NativeSize(item.path);
            if (!n) return pieces;  // broken: one labelled box
            native = *n;
        } else {
            native = Sprites::PixelSize(img.sprite.get());
        }
        Rect r = rt->rect();
        if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return pieces;
        SpriteBorder b = SpriteArt::Border(img.sprite.get());
        // Without a border there is nothing to hold at a fixed size, so a sliced image is simply
        // stretched whole. A tiled one goes on, since it repeats even without a border.
        if (img.type == Image::Type::Sliced && b.empty()) return pieces;
        // Screen pixels per layout unit: a border of 20 units stays 20 units however large the image.
        float kx = item.box.w / r.width, ky = item.box.h / r.height;
        // A rect 200 units wide drawn 400 pixels wide gives kx = 2, so a left border of 20 units
        // covers 40 pixels.
        SpriteBorder px{b.left * kx, b.bottom * ky, b.right * kx, b.top * ky};
        float sw = native.x * kx, sh = native.y * ky;
        auto parts = img.type == Image::Type::Sliced ? ImageMesh::Sliced(item.box.w, item.box.h, sw, sh, px, img.fillCenter)
                                                     : ImageMesh::Tiled(item.box.w, item.box.h, sw, sh, px, img.fillCenter);
        for (const ImagePiece& part : parts) {
            // The copy keeps the pivot and angle of the whole image, so the pieces of a rotated
            // image turn about one shared corner and stay joined.
            DrawItem p = item;
            p.box = DrawBox{item.box.x + part.dest.x, item.box.y + part.dest.y, part.dest.w, part.dest.h};
            // The piece's uv is relative to the picture and is mapped into the part the item
            // shows: 0.5 within a uv that starts at 0.2 and is 0.4 wide becomes 0.4.
            p.uv = DrawBox{item.uv.x + part.uv.x * item.uv.w, item.uv.y + part.uv.y * item.uv.h, part.uv.w * item.uv.w,
                           part.uv.h * item.uv.h};
            // The size of the whole sprite at this scale, not of the piece, and at least one
            // pixel, so that all the pieces ask for the same raster.
            p.rasterW = std::max(1, static_cast<int>(std::lround(sw)));
            p.rasterH = std::max(1, static_cast<int>(std::lround(sh)));
            pieces.push_back(std::move(p));
        }
        return pieces;
    }

    // A Gradient on the graphic: its top and bottom colours replace the graphic's.
    static void ApplyGradient(engine::Graphic* g, const detail::UiElement& e, DrawItem& item, float alphaExtra = 1) {
        // Only the first Gradient component counts: if that one is disabled, a second one is not
        // looked at.
        engine::Gradient* gr = nullptr;
        for (const auto& c : g->gameObject()->components())
            if (detail::UiKindOf(c.get()) & detail::kUiGradient) {
                gr = static_cast<engine::Gradient*>(c.get());
                break;
            }
        if (!gr || !gr->enabled()) return;
        Color top, bottom;
        gr->Colors(top, bottom);
        // The graphic's own colour is left out because the gradient stands in its place; state
        // tint and group alpha still apply. On text this also replaces the colours that markup
        // gave to single runs.
        Color tint = g->stateTint;
        tint.a *= e.group.alpha * alphaExtra;
        item.gradient = true;
        item.color = ToDraw(top * tint);
        item.colorBottom = ToDraw(bottom * tint);
    }

    void PreserveAspect(const RectTransform* rt, const Camera* cam, Vector2 size, Vector2 corners[4]) {
        if (size.x <= 0 || size.y <= 0) return;
        Rect r = rt->rect();
        if (r.width <= 0 || r.height <= 0) return;
        float want = size.x / size.y, have = r.width / r.height;
        Rect fit = r;
        // Shrinks the side that is too long and shares the spare room by the pivot. A 200 by 100
        // picture in a 100 by 100 rect gets height 50; pivot 0.5 leaves 25 above and below, and
        // pivot 0 sets it on the bottom edge.
        if (want > have) {
            fit.height = r.width / want;
            fit.y = r.y + (r.height - fit.height) * rt->pivot().y;
        } else {
            fit.width = r.height * want;
            fit.x = r.x + (r.width - fit.width) * rt->pivot().x;
        }
        // In the corner order that PlaceOnQuad expects: lower-left, upper-left, upper-right,
        // lower-right. Another order would turn or mirror the picture.
        const Vector3 local[4] = {{fit.xMin(), fit.yMin(), 0}, {fit.xMin(), fit.yMax(), 0}, {fit.xMax(), fit.yMax(), 0}, {fit.xMax(), fit.yMin(), 0}};
        for (int i = 0; i < 4; ++i) corners[i] = RectTransformUtility::WorldToScreenPoint(cam, rt->TransformPoint(local[i]));
    }

    // Shadow and Outline components of a graphic: offset copies behind it.
    void EmitShadows(engine::Graphic* g, const DrawItem& item, const detail::UiElement& e, const DrawBox& clip,
                     float pixelsPerUnit = 1) {
        // Effects are pushed in component order, so where two overlap the later component lies
        // over the earlier one.
        for (const auto& comp : g->gameObject()->components()) {
            const uint32_t kind = detail::UiKindOf(comp.get());
            if (!(kind & detail::kUiShadow)) continue;
            auto* s = static_cast<Shadow*>(comp.get());
            if (!s->enabled()) continue;
            Color c = s->effectColor;
            if (s->useGraphicAlpha) c.a *= g->color.a * e.group.alpha;
            // effectDistance has y up and the items have y down, hence the minus: a distance of
            // (1, -1) puts the copy to the right and below.
            float dx = s->effectDistance.x * pixelsPerUnit, dy = -s->effectDistance.y * pixelsPerUnit;
            std::vector<std::pair<float, float>> offsets{{dx, dy}};
            bool outline = (kind & detail::kUiOutline) != 0;
            if (outline && item.kind == DrawKind::Text) {
                // Text gets the face's own outline ring: even all round, however thick.
                DrawItem ring = item;
                ring.outlinePixels = std::max(std::fabs(dx), std::fabs(dy));
                ring.color = ToDraw(c);
                if (ring.outlinePixels > 0) Push(std::move(ring), e.clipped, clip);
                continue;
            }
            // One copy towards each diagonal: a distance of (2, -2) at scale 1 gives offsets (2,
            // 2), (2, -2), (-2, 2) and (-2, -2).
            if (outline) offsets = {{dx, dy}, {dx, -dy}, {-dx, dy}, {-dx, -dy}};
            for (auto [ox, oy] : offsets) {
                DrawItem copy = item;
                copy.box.x += ox;
                copy.box.y += oy;
                // The pivot moves along with the box; if it stayed behind, a rotated copy would
                // turn about the original's corner and land at the wrong offset.
                copy.pivot.x += ox;
                copy.pivot.y += oy;
                copy.color = ToDraw(c);
                if (copy.kind == DrawKind::Picture || copy.kind == DrawKind::Pixels) copy.gray = false;
                Push(std::move(copy), e.clipped, clip);
            }
        }
    }

    void EmitText(engine::Text& text, RectTransform* rt, const Vector2 corners[4], const detail::UiElement& e,
                  const DrawBox& clip, bool gray) {
        Rect r = rt->rect();
        // Never pushed: the frame only yields the angle and size on screen of the text's rect, and
        // stops the work when that rect has no area.
        DrawItem frame;
        if (!PlaceOnQuad(corners, screenH, frame)) return;
        // Screen pixels per layout unit: a rect 200 units wide shown 300 pixels wide gives 1.5, so
        // a run of size 20 is drawn at 30 pixels.
        float scale = r.width > 0 ? frame.box.w / r.width : (r.height > 0 ? frame.box.h / r.height : 1);
        TextLayoutResult layout = text.Layout();
        // Has to follow the scale and come before the loop, which reads the position and width of
        // each run.
        TextLayout::PlaceRunsForScale(layout, scale, text.alignment);
        // The widget's colour is already in the runs; only the tint and the groups remain.
        Color extra = text.stateTint;
        extra.a *= e.group.alpha;
        std::vector<DrawItem> runs;
        for (const LaidRun& run : layout.runs) {
            // Runs are placed down from the top edge of the rect, while local space has y up. Each
            // start point goes through the transform by itself, so the runs of a rotated text
            // follow its slope.
            Vector3 local(r.xMin() + run.x, r.yMax() - run.y, 0);
            Vector2 s = RectTransformUtility::WorldToScreenPoint(e.camera, rt->TransformPoint(local));
            DrawItem item;
            item.kind = DrawKind::Text;
            item.text = run.text;
            item.bold = run.bold;
            item.italic = run.italic;
            item.font = run.font;
            item.fontPixels = run.fontSize * scale;
            item.box = DrawBox{s.x, screenH - s.y, run.width * scale, run.height * scale};
            item.pivot = DrawPoint{item.box.x, item.box.y};
            item.angle = frame.angle;
            item.color = ToDraw(run.color * extra);
            item.gray = gray;
            if (item.fontPixels < 1 || item.color.a == 0) continue;
            runs.push_back(std::move(item));
        }
        // Runs are gathered first so that every shadow goes in before the first face; pushed run
        // by run, the shadow of one would cover the letters of the run before it.
        for (const DrawItem& run : runs) EmitShadows(&text, run, e, clip, scale);
        for (DrawItem& run : runs) {
            ApplyGradient(&text, e, run);
            Push(std::move(run), e.clipped, clip);
        }
    }

    // ---- world ----
    static float PixelsPerUnit(const Camera* cam) {
        float h = cam->pixelRect().height;
        // orthographicSize is half the height of the view: size 5 on a view 1000 pixels high gives
        // 1000 / 10 = 100 pixels per unit.
        if (cam->orthographic) return cam->orthographicSize > 0 ? h / (2 * cam->orthographicSize) : 1;
        return 1;
    }

    void Sprite(const Camera* cam, SpriteRenderer* sr, const DrawBox& clip) {
        if (!sr->sprite) return;
        Vector3 world[4];
        sr->GetWorldCorners(world);
        Vector2 c[4];
        for (int i = 0; i < 4; ++i) c[i] = Vector2(cam->WorldToScreenPoint(world[i]));
        DrawItem item;
        DressSprite(sr->sprite.get(), false, sr->color, item);
        // Set before PlaceOnQuad, which toggles flipX for a mirrored frame; assigned after it,
        // these lines would wipe out that toggle.
        item.flipX = sr->flipX;
        item.flipY = sr->flipY;
        if (item.color.a == 0 || !PlaceOnQuad(c, screenH, item)) return;
        Push(std::move(item), true, clip);
    }

    void Particles(const Camera* cam, ParticleSystemRenderer* r, const DrawBox& clip) {
        ParticleSystem* ps = r->GetComponent<ParticleSystem>();
        if (!ps) return;
        float ppu = PixelsPerUnit(cam);
        for (const ParticleSystem::Particle& q : ps->particles()) {
            Vector2 s(cam->WorldToScreenPoint(q.position));
            // At least two pixels across, so that small or distant-looking particles do not
            // vanish.
            float size = std::max(2.0f, q.size * ppu);
            Color col = q.color;
            // Fades evenly over the particle's life: at age 1 of 4 it keeps 0.75 of its alpha. A
            // lifetime of zero or less skips the division and the fade.
            if (q.lifetime > 0) col.a *= 1 - Mathf::Clamp01(q.age / q.lifetime);
            DrawItem item;
            item.kind = DrawKind::Disc;
            item.color = ToDraw(col);
            item.box = DrawBox{s.x - size / 2, screenH - s.y - size / 2, size, size};
            if (item.color.a == 0) continue;
            Push(std::move(item), true, clip);
        }
    }

    void Line(const Camera* cam, const std::vector<Vector3>& pts, float width, const Color& col, const DrawBox& clip) {
        if (pts.size() < 2) return;
        DrawItem item;
        item.kind = DrawKind::Polyline;
        // One width serves the whole polyline, and it is never under a pixel, so a thin line still
        // shows when the view is zoomed out.
        item.lineWidth = std::max(1.0f, width * PixelsPerUnit(cam));
        item.color = ToDraw(col);
        for (const Vector3& p : pts) {
            Vector2 s(cam->WorldToScreenPoint(p));
            item.points.push_back(DrawPoint{s.x, screenH - s.y});
        }
        Push(std::move(item), true, clip);
    }

    // Picks the drawing by concrete class; a renderer of any other class passes through without
    // adding an item.
    void WorldRenderer(const Camera* cam, Renderer* r, const DrawBox& clip) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            Sprite(cam, sr, clip);
        } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(r)) {
            Particles(cam, pr, clip);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
            std::vector<Vector3> pts = lr->WorldPositions();
            // The polyline is open, so a loop is closed by repeating its first point at the end.
            if (lr->loop && !pts.empty()) pts.push_back(pts.front());
            // An item has a single width and colour, so the two ends are averaged: widths 1 and 3
            // are drawn as 2, in the colour halfway between.
            Line(cam, pts, (lr->startWidth + lr->endWidth) * 0.5f * lr->widthMultiplier,
                 Color::Lerp(lr->startColor, lr->endColor, 0.5f), clip);
        } else if (auto* tr = dynamic_cast<TrailRenderer*>(r)) {
            std::vector<Vector3> pts;
            for (const auto& p : tr->points()) pts.push_back(p.position);
            Line(cam, pts, (tr->startWidth + tr->endWidth) * 0.5f, Color::Lerp(tr->startColor, tr->endColor, 0.5f), clip);
        }
    }
};

std::vector<Renderer*> VisibleRenderers(const Camera* cam) {
    std::vector<Renderer*> out;
    for (Renderer* r : Renderer::allRenderers()) {
        if (!r->isActiveAndEnabled()) continue;
        int layer = r->gameObject()->layer();
        // The range test comes first because shifting an int by a negative count or by 32 or more
        // is undefined; a layer outside 0 to 31 is therefore not culled. With mask 5 (bits 0 and
        // 2), layer 2 is drawn and layer 1 is not.
        if (layer >= 0 && layer < 32 && (cam->cullingMask & (1 << layer)) == 0) continue;
        out.push_back(r);
    }
    std::stable_sort(out.begin(), out.end(), [](Renderer* a, Renderer* b) {
        int la = a->sortingLayerValue(), lb = b->sortingLayerValue();
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        float za = a->transform()->position().z, zb = b->transform()->position().z;
        if (za != zb) return za > zb;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

}  // namespace

void SceneDrawer::BuildScreen(DrawList& out, Vector2 screen) {
    out.Clear();
    // Opaque black stays wherever no camera paints a background.
    out.clear = DrawColor{0, 0, 0, 255};
    Emitter em{out, screen.y};
    for (auto& [id, c] : Cutouts()) c.used = false;
    std::vector<detail::UiElement> ui = detail::CollectUi();
    bool first = true;
    std::vector<Camera*> cams;
    // Cameras with a target texture are left out here; RenderToTexture handles those.
    for (Camera* cam : Camera::allCameras())
        if (!cam->targetTexture) cams.push_back(cam);
    for (size_t i = 0; i < cams.size(); ++i) {
        Camera* cam = cams[i];
        Rect pr = cam->pixelRect();
        DrawBox view = ClipBox(pr, screen.y);
        if (cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox) {
            Color bg = cam->backgroundColor;
            bg.a = 1;
            // Only the first camera, and only if it covers the whole screen, may set the list's
            // clear colour. A later one needs a Fill item, since it has to paint over what the
            // earlier cameras have drawn.
            bool full = pr.x <= 0 && pr.y <= 0 && pr.width >= screen.x && pr.height >= screen.y;
            if (first && full) {
                out.clear = ToDraw(bg);
            } else {
                DrawItem fill;
                fill.kind = DrawKind::Fill;
                fill.box = view;
                fill.color = ToDraw(bg);
                out.items.push_back(fill);
            }
        }
        // Set whatever the camera's clear flags are: even one without a background may have drawn
        // something that a later background must cover.
        first = false;
        for (Renderer* r : VisibleRenderers(cam)) em.WorldRenderer(cam, r, view);
        // Canvases of cameras of one depth interleave by their sorting order, as they are hit.
        const bool lastOfDepth = i + 1 == cams.size() || cams[i + 1]->depth != cam->depth;
        // This relies on cameras of one depth standing next to each other in the list. With depths
        // 0, 0, 1 the canvases of depth 0 follow the second camera and those of depth 1 the third.
        if (!lastOfDepth) continue;
        // Elements keep the order CollectUi gave them across all cameras of this depth. An element
        // whose camera is not among those drawn to the screen is passed over.
        for (const detail::UiElement& e : ui)
            if (e.camera && e.camera->depth == cam->depth &&
                std::find(cams.begin(), cams.end(), e.camera) != cams.end())
                em.Graphic(e);
    }
    for (const detail::UiElement& e : ui)
        if (!e.camera) em.Graphic(e);
    // Drops the composites of graphics that are gone, hidden or no longer masked. A bitmap that an
    // item in the list still holds lives on through its shared pointer; a graphic that comes back
    // gets a new composite.
    std::erase_if(Cutouts(), [](const auto& entry) { return !entry.second.used; });
}

void SceneDrawer::RenderToTexture(Camera* cam) {
    if (!cam || !cam->targetTexture) return;
    std::shared_ptr<Bitmap> bmp = cam->targetTexture->bitmap();
    // With other clear flags the bitmap is not wiped, so stamps from earlier calls stay and build
    // up. Unlike on the screen, the background keeps its own alpha.
    if (cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox)
        bmp->Fill(ToDraw(cam->backgroundColor));
    float h = static_cast<float>(bmp->height());
    for (Renderer* r : VisibleRenderers(cam)) {
        auto* sr = dynamic_cast<SpriteRenderer*>(r);
        // Only sprite renderers leave a mark in a texture; particles, lines and trails are
        // skipped.
        if (!sr || !sr->sprite) continue;
        Vector3 world[4];
        sr->GetWorldCorners(world);
        // Starts inside out, so the first corner sets all four bounds. All corners are needed
        // because a rotated or flipped sprite may have its extremes at any of them.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector3& w : world) {
            Vector3 s = cam->WorldToScreenPoint(w);
            x0 = std::min(x0, s.x);
            x1 = std::max(x1, s.x);
            y0 = std::min(y0, h - s.y);
            y1 = std::max(y1, h - s.y);
        }
        // The sprite is stamped as an ellipse that fills its bounding box, in the renderer's
        // colour; its picture is not read.
        bmp->StampEllipse((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, ToDraw(sr->color));
    }
    // Raised after the last stamp, so listeners find the finished bitmap.
    cam->onPostRender.Raise();
}

namespace detail {

void RenderTextureCameras() {
    // Most frames have no camera drawing into a texture: no sorted list for them.
    if (!Camera::AnyRendersToTexture()) return;
    for (Camera* cam : Camera::allCameras())
        if (cam->targetTexture) SceneDrawer::RenderToTexture(cam);
}

}  // namespace detail

}  // namespace engine
