/*
 * Draws SVG files into RGBA bitmaps and keeps the parsed drawings and finished bitmaps in one
 * process-wide state. A request is fitted to the screen, rounded to a cache size and looked up; on
 * a miss the file is parsed, drawn through cairo, stored and counted, and old bitmaps may then be
 * evicted. Single bitmaps are drawn on the calling thread, while batches gathered from a draw list
 * or a template are spread over workers that touch no shared state. The state has no lock, so
 * calls that reach it must not overlap. Bitmaps age only as the frame counter advances.
 */
#include "engine/ui/SpriteArt.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "engine/Log.h"
#include "engine/platform/Json.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Bitmap.h"
#include "engine/platform/Device.h"
#include "engine/ui/DrawList.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Result of parsing one file. The handle is a reference owned by the file map and released in
// Clear; a null one is stored as well, so that a broken file is not read again.
struct Parsed {
    RsvgHandle* handle = nullptr;  // null: the file does not parse
    double width = 0, height = 0;
};

// A cached bitmap, the frame it was last asked for, and its cost in bytes (width x height x 4),
// which is subtracted again on eviction.
struct Entry {
    std::shared_ptr<Bitmap> bitmap;
    uint64_t lastUse = 0;
    size_t bytes = 0;
};

struct ArtState {
    std::map<std::string, Parsed> files;
    // Keyed by file and by the width and height after CacheSize, so a lookup must round its sizes
    // the same way or it misses.
    std::map<std::tuple<std::string, int, int>, Entry> rasters;
    std::map<std::string, SpriteBorder> borders;
    // Sum of the bytes of all entries in rasters. Whatever adds or removes an entry has to adjust
    // it, or Evict works from a wrong total.
    size_t bytes = 0;
    // 96 MiB. A 1920x1080 raster takes 8,294,400 bytes, so about twelve of those fit.
    size_t budget = size_t(96) << 20;
    uint64_t frame = 2;
    std::set<std::string> oversized;  // files already reported as drawn out of range
};

ArtState& State() {
    static ArtState* s = new ArtState();  // bitmaps may be asked for during static teardown
    return *s;
}

// No raster is larger than the screen: a sprite drawn larger (a zoom, a wrongly scaled
// camera) is stretched from one of the screen's size. A size beyond any sane drawing is
// reported once per file, not on every frame it is drawn.
std::pair<int, int> FitToScreen(const std::string& file, int width, int height) {
    // The floor of 64 keeps the cap usable when the device reports a tiny or zero screen.
    const int cap = std::max({Device::ScreenWidth(), Device::ScreenHeight(), 64});
    if (width <= cap && height <= cap) return {width, height};
    if ((width > SpriteArt::MaxDrawnSize || height > SpriteArt::MaxDrawnSize) && State().oversized.insert(file).second)
        Log::Warning("SpriteArt: \"" + file + "\" is drawn at " + std::to_string(width) + "x" +
                     std::to_string(height) + " pixels, out of range; it is drawn from a raster of the screen's size");
    // Both sides shrink by one factor, so the proportions stay: with a cap of 1920, 4000x1000
    // becomes 1920x480. The clamp keeps a thin drawing at least one pixel wide, as 4000x1 would
    // otherwise round to a height of 0.
    const double scale = static_cast<double>(cap) / std::max(width, height);
    return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, cap),
            std::clamp(static_cast<int>(std::lround(height * scale)), 1, cap)};
}

// Only `s` is lowered, so `tail` must be given in lower case already.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// Parses a file once; a broken file is reported the first time only.
const Parsed& Parse(const std::string& file, std::string* error) {
    auto& s = State();
    auto it = s.files.find(file);
    if (it != s.files.end()) {
        // The first failure's reason went to the log and to that caller; later callers get this
        // general one.
        if (!it->second.handle && error) *error = "does not parse";
        return it->second;
    }
    Parsed p;
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(file.c_str(), &err);
    std::string why;
    if (h) {
        // Sets how physical units become pixels (one inch is 96), so it has to come before the
        // size is asked for.
        rsvg_handle_set_dpi(h, 96);
        gdouble w = 0, hh = 0;
        // There is no pixel size when the width or height is missing or a percentage; the viewBox
        // then serves as the drawing's size.
        if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh) || w <= 0 || hh <= 0) {
            gboolean hasW, hasH, hasVb;
            RsvgLength lw, lh;
            RsvgRectangle vb;
            rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasVb, &vb);
            if (hasVb && vb.width > 0 && vb.height > 0) {
                w = vb.width;
                hh = vb.height;
            }
        }
        if (w > 0 && hh > 0) {
            p.handle = h;
            p.width = w;
            p.height = hh;
        } else {
            g_object_unref(h);
            why = "it has no size (no width and height, no viewBox)";
        }
    } else {
        why = err && err->message ? err->message : "unknown error";
    }
    if (err) g_error_free(err);
    if (!p.handle) {
        Log::Error("SpriteArt: cannot draw \"" + file + "\": " + why);
        if (error) *error = why;
    }
    // Failures are stored too. Map nodes do not move, so the returned reference stays good while
    // other files are added, until Clear.
    return s.files.emplace(file, p).first->second;
}

// Cairo's premultiplied native-endian ARGB into straight RGBA.
void CopyOut(cairo_surface_t* surface, Bitmap& out) {
    // Cairo may still hold pending drawing; without the flush the pixels read below could be
    // stale.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    out.Resize(w, h);
    uint8_t* dst = out.MutableData();
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which can be larger than width x 4, while the output rows
        // are tightly packed.
        const auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        uint8_t* o = dst + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            uint32_t px = row[x];
            uint32_t a = px >> 24, r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            // Divides the alpha back out, rounding to nearest: alpha 128 with a stored red of 64
            // gives (64 * 255 + 64) / 128 = 128. Alpha 255 needs no change, and alpha 0 must be
            // kept away from the division.
            if (a != 0 && a != 255) {
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            o[x * 4] = static_cast<uint8_t>(r);
            o[x * 4 + 1] = static_cast<uint8_t>(g);
            o[x * 4 + 2] = static_cast<uint8_t>(b);
            o[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
}

// Removes the least recently used bitmap again and again until the total is within budget,
// scanning the whole map for each one. An entry last used in frame 10 is kept through frame 11 and
// may go from frame 12 on.
void Evict() {
    auto& s = State();
    while (s.bytes > s.budget) {
        auto oldest = s.rasters.end();
        for (auto it = s.rasters.begin(); it != s.rasters.end(); ++it)
            if (it->second.lastUse + 2 <= s.frame && (oldest == s.rasters.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == s.rasters.end()) return;  // all in use: over budget until they are not
        s.bytes -= oldest->second.bytes;
        s.rasters.erase(oldest);
    }
}

// Returns nullopt only when there is no such file, which lets Border try another name. A file with
// the wrong content is logged and gives an empty border, so no other name is tried for it.
std::optional<SpriteBorder> ReadBorderFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = ParseJsonQuiet(ss.str());
    const Json* b = j.is_object() && j.contains("border") ? &j["border"] : nullptr;
    if (!b || !b->is_array() || b->size() != 4 || !std::all_of(b->begin(), b->end(), [](auto& v) { return v.is_number(); })) {
        Log::Error("SpriteArt: \"" + path + "\" should hold {\"border\": [left, bottom, right, top]}");
        return SpriteBorder{};
    }
    // Negative insets become 0: [4, -2, 4, 8] is read as 4, 0, 4, 8.
    auto v = [&](int i) { return std::max(0.0f, (*b)[i].template get<float>()); };
    return SpriteBorder{v(0), v(1), v(2), v(3)};
}

// Walks a template tree, and the templates its nodes refer to, listing each vector sprite with the
// pixel size it is expected to be drawn at. The list may hold duplicates; RasterMany drops them.
void CollectSprites(const TemplateNode& node, float scale, std::vector<std::tuple<std::string, int, int>>& out) {
    for (const TemplateComponent& c : node.components) {
        auto it = c.fields.find("sprite");
        if (it == c.fields.end() || !it->is_string()) continue;
        auto sprite = Sprite::Named(it->get<std::string>());
        if (!SpriteArt::IsVector(sprite->file)) continue;
        float w = node.isRect ? node.sizeDelta[0] : 0, h = node.isRect ? node.sizeDelta[1] : 0;
        // Stretched rects and sliced images are sized at draw time: their own size is the guess.
        auto type = c.fields.find("imageType");
        // Image types 0 and 3 keep the rect's size; any other number makes the drawing's own size
        // the guess.
        bool sliced = type != c.fields.end() && type->is_number() && type->get<int>() != 0 && type->get<int>() != 3;
        if (w <= 0 || h <= 0 || sliced || node.anchorMin != node.anchorMax) {
            auto n = SpriteArt::NativeSize(sprite->file);
            if (!n) continue;
            w = n->x;
            h = n->y;
        }
        // A rect of 100x50 at a scale of 1.5 is listed as 150x75.
        out.emplace_back(sprite->file, static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)));
    }
    for (const TemplateNode& child : node.children) CollectSprites(child, scale, out);
    if (!node.templatePath.empty())
        if (auto t = Resources::LoadTemplate(node.templatePath)) CollectSprites(t->root(), scale, out);
}

}  // namespace

bool SpriteArt::IsVector(const std::string& file) { return EndsWithNoCase(file, ".svg"); }

std::optional<Vector2> SpriteArt::NativeSize(const std::string& file) {
    const Parsed& p = Parse(file, nullptr);
    if (!p.handle) return std::nullopt;
    return Vector2(static_cast<float>(p.width), static_cast<float>(p.height));
}

namespace {

// Draws a parsed drawing stretched over width x height; touches no shared state, so worker
// threads may call it, each with a handle of its own.
bool DrawHandle(RsvgHandle* handle, double nativeW, double nativeH, int width, int height, Bitmap& out,
                std::string* error) {
    // The upper limit bounds the memory of one surface: 8192x8192 at 4 bytes a pixel is already
    // 256 MiB.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        if (error) *error = "size out of range";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The document is laid out in a viewport of its native size and the context scales that to the
    // pixels. Each axis has its own factor, so a 24x24 drawing asked for at 48x96 is scaled by 2
    // and 4 and fills the bitmap.
    cairo_scale(cr, width / nativeW, height / nativeH);
    RsvgRectangle viewport{0, 0, nativeW, nativeH};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (!ok && error) *error = err && err->message ? err->message : "render failed";
    if (err) g_error_free(err);
    cairo_destroy(cr);
    if (ok) CopyOut(surface, out);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

// A parse failure is logged by Parse the first time only, but a failure to draw is logged here on
// every call.
bool SpriteArt::Render(const std::string& file, int width, int height, Bitmap& out, std::string* error) {
    const Parsed& p = Parse(file, error);
    if (!p.handle) return false;
    std::string why;
    bool ok = DrawHandle(p.handle, p.width, p.height, width, height, out, &why);
    if (!ok) {
        Log::Error("SpriteArt: cannot draw \"" + file + "\": " + why);
        if (error) *error = why;
    }
    return ok;
}

// Works in three steps: the calling thread filters the requests and fills `jobs`, the workers
// draw, and the calling thread stores the results after all have joined. The cache and the parsed
// files are touched only in the first and last steps, which is why no lock is needed.
int SpriteArt::RasterMany(const std::vector<RasterRequest>& requests, int threads) {
    auto& s = State();
    struct Job {
        std::string file;
        int w, h;
        double nativeW, nativeH;
        std::shared_ptr<Bitmap> bitmap;
        std::string error;
    };
    std::vector<Job> jobs;
    std::set<std::tuple<std::string, int, int>> queued;
    for (const RasterRequest& r : requests) {
        if (r.width <= 0 || r.height <= 0) continue;
        auto [fw, fh] = FitToScreen(r.file, r.width, r.height);
        auto key = std::make_tuple(r.file, CacheSize(fw), CacheSize(fh));
        // A hit still renews lastUse, so the Evict at the end cannot drop a bitmap this batch
        // asked for.
        if (auto it = s.rasters.find(key); it != s.rasters.end()) {
            it->second.lastUse = s.frame;
            continue;
        }
        // Two requests that round to the same size share one job; otherwise the same bitmap would
        // be drawn twice and its bytes counted twice.
        if (!queued.insert(key).second) continue;
        const Parsed& p = Parse(r.file, nullptr);  // a broken file is reported here, once
        if (!p.handle) continue;
        jobs.push_back(Job{r.file, std::get<1>(key), std::get<2>(key), p.width, p.height, nullptr, {}});
    }
    if (jobs.empty()) return 0;
    // Worker `first` takes every `step`-th job: with 5 jobs on 2 threads, one draws 0, 2 and 4 and
    // the other 1 and 3. No job is shared and `jobs` no longer grows, so writing into the elements
    // does not race.
    auto work = [&jobs](size_t first, size_t step) {
        for (size_t i = first; i < jobs.size(); i += step) {
            Job& j = jobs[i];
            GError* err = nullptr;
            // Each job opens a handle of its own, because the one kept by Parse must not be used
            // from several threads.
            RsvgHandle* h = rsvg_handle_new_from_file(j.file.c_str(), &err);
            if (err) g_error_free(err);
            if (!h) {
                j.error = "does not parse";
                continue;
            }
            // Must match the value in Parse, as nativeW and nativeH were measured with it.
            rsvg_handle_set_dpi(h, 96);
            auto bmp = std::make_shared<Bitmap>();
            if (DrawHandle(h, j.nativeW, j.nativeH, j.w, j.h, *bmp, &j.error)) j.bitmap = bmp;
            g_object_unref(h);
        }
    };
    // hardware_concurrency may return 0, which the lower bound turns into 1. The upper bound is at
    // least 1 because an empty job list has already returned.
    size_t n = std::clamp<size_t>(threads > 0 ? static_cast<size_t>(threads) : std::thread::hardware_concurrency(), 1,
                                  std::min<size_t>(jobs.size(), 8));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < n; ++t) pool.emplace_back(work, t, n);
    // The calling thread does the first share itself, so only n - 1 threads are started.
    work(0, n);
    for (std::thread& t : pool) t.join();
    int made = 0;
    for (Job& j : jobs) {
        if (!j.bitmap) {
            Log::Error("SpriteArt: cannot draw \"" + j.file + "\": " + j.error);
            continue;
        }
        Entry e;
        e.bitmap = j.bitmap;
        e.lastUse = s.frame;
        e.bytes = static_cast<size_t>(j.bitmap->width()) * j.bitmap->height() * 4;
        s.bytes += e.bytes;
        s.rasters.emplace(std::make_tuple(j.file, j.w, j.h), e);
        ++made;
    }
    Evict();
    return made;
}

int SpriteArt::LargestRasterSide() {
    int side = 0;
    for (const auto& [key, entry] : State().rasters) side = std::max({side, std::get<1>(key), std::get<2>(key)});
    return side;
}

// Above 32 the step is 1/32 of the largest power of two not above the size, so rounding up adds
// less than about 3%. 101 has a step of 2 and becomes 102; 1000 has a step of 16 and becomes 1008.
int SpriteArt::CacheSize(int pixels) {
    if (pixels <= 32) return std::max(1, pixels);
    int p2 = 1;
    while (p2 * 2 <= pixels) p2 *= 2;
    int step = std::max(1, p2 / 32);
    return (pixels + step - 1) / step * step;
}

// The result shares ownership with the cache, so a caller may keep it after the entry is evicted
// or cleared.
std::shared_ptr<const Bitmap> SpriteArt::Raster(const std::string& file, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto& s = State();
    std::tie(width, height) = FitToScreen(file, width, height);
    auto key = std::make_tuple(file, CacheSize(width), CacheSize(height));
    auto it = s.rasters.find(key);
    if (it != s.rasters.end()) {
        it->second.lastUse = s.frame;
        return it->second.bitmap;
    }
    auto bmp = std::make_shared<Bitmap>();
    if (!Render(file, std::get<1>(key), std::get<2>(key), *bmp)) return nullptr;
    Entry e;
    e.bitmap = bmp;
    e.lastUse = s.frame;
    e.bytes = static_cast<size_t>(bmp->width()) * bmp->height() * 4;
    s.bytes += e.bytes;
    s.rasters.emplace(key, e);
    // The new entry carries the current frame and therefore survives this call, even when it alone
    // exceeds the budget.
    Evict();
    return bmp;
}

// The answer is cached even when empty, so a sprite without a side file costs a disk lookup only
// once until Clear.
SpriteBorder SpriteArt::Border(const Sprite* sprite) {
    if (!sprite || sprite->file.empty()) return {};
    auto& s = State();
    auto it = s.borders.find(sprite->file);
    if (it != s.borders.end()) return it->second;
    std::optional<SpriteBorder> b = ReadBorderFile(sprite->file + ".json");
    // "panel.png" tries "panel.png.json" first and "panel.svg.json" second, so a side file of the
    // PNG's own wins.
    if (!b && EndsWithNoCase(sprite->file, ".png"))
        b = ReadBorderFile(sprite->file.substr(0, sprite->file.size() - 4) + ".svg.json");
    SpriteBorder border = b.value_or(SpriteBorder{});
    s.borders[sprite->file] = border;
    return border;
}

int SpriteArt::Prerender(const DrawList& list) {
    std::vector<RasterRequest> wanted;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawKind::Picture || !IsVector(item.path)) continue;
        // An explicit raster size goes before the box. The box counts by magnitude, so a width of
        // -40.4 asks for 40 pixels.
        int w = item.rasterW > 0 ? item.rasterW : static_cast<int>(std::lround(std::fabs(item.box.w)));
        int h = item.rasterH > 0 ? item.rasterH : static_cast<int>(std::lround(std::fabs(item.box.h)));
        if (w <= 0 || h <= 0) continue;
        // A steady frame finds everything cached: look up before copying anything.
        auto& s = State();
        if (s.rasters.count(std::make_tuple(item.path, CacheSize(w), CacheSize(h)))) continue;
        wanted.push_back({item.path, w, h});
    }
    return wanted.empty() ? 0 : RasterMany(wanted);
}

int SpriteArt::Prerender(const Template& tmpl, float pixelScale) {
    std::vector<std::tuple<std::string, int, int>> found;
    for (const TemplateNode& root : tmpl.roots()) CollectSprites(root, pixelScale, found);
    std::vector<RasterRequest> wanted;
    for (auto& [file, w, h] : found) wanted.push_back({file, w, h});
    return RasterMany(wanted);
}

// Call once per frame. If the counter stood still, no bitmap in use would ever grow old enough for
// Evict and the cache could pass its budget.
void SpriteArt::NextFrame() { ++State().frame; }

// A lower budget takes effect at once, except for bitmaps used in the current or previous frame.
void SpriteArt::SetBudgetBytes(size_t bytes) {
    State().budget = bytes;
    Evict();
}

size_t SpriteArt::CachedBytes() { return State().bytes; }
size_t SpriteArt::CachedCount() { return State().rasters.size(); }

// Drops the handles' only kept references, so no reference returned by Parse may be held across
// this call. Bitmaps that callers still hold live on.
void SpriteArt::Clear() {
    auto& s = State();
    s.rasters.clear();
    s.bytes = 0;
    s.borders.clear();
    for (auto& [file, p] : s.files)
        if (p.handle) g_object_unref(p.handle);
    s.files.clear();
}

}  // namespace engine
