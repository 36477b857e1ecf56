#pragma once
// A CPU picture in 8-bit RGBA, row 0 at the top. Render textures draw into one; the window
// shows it as a texture. A version counter tells the painter when to upload it again; the
// stamps also note the rectangle they changed, so that a reader that made something of an
// earlier version can redo only what changed since (ChangedSince).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height) { Resize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t version() const { return version_; }
    const uint8_t* data() const { return pixels_.data(); }
    // For bulk writes; counts as a change.
    uint8_t* MutableData() {
        Bulk();
        return pixels_.data();
    }

    // A pixel rectangle [x0, x1) x [y0, y1).
    struct Region {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // The pixels changed after version `since`, as one rectangle (empty when none); false when
    // that is not known (a change of the whole bitmap, or one too long ago): take it all then.
    bool ChangedSince(uint64_t since, Region& out) const {
        out = {};
        if (since >= version_) return true;
        if (since < knownFrom_) return false;
        for (const Change& c : log_) {
            if (c.version <= since) continue;
            if (out.empty()) {
                out = c.region;
            } else {
                out.x0 = std::min(out.x0, c.region.x0);
                out.y0 = std::min(out.y0, c.region.y0);
                out.x1 = std::max(out.x1, c.region.x1);
                out.y1 = std::max(out.y1, c.region.y1);
            }
        }
        return true;
    }

    void Resize(int width, int height) {
        width_ = std::max(0, width);
        height_ = std::max(0, height);
        pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
        Bulk();
    }

    void Fill(DrawColor c) {
        for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
            pixels_[i] = c.r;
            pixels_[i + 1] = c.g;
            pixels_[i + 2] = c.b;
            pixels_[i + 3] = c.a;
        }
        Bulk();
    }

    DrawColor At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    void Set(int x, int y, DrawColor c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
        Note({x, y, x + 1, y + 1});
    }

    // Paints a filled ellipse (source-over blending), clipped to the bitmap.
    void StampEllipse(float cx, float cy, float rx, float ry, DrawColor c) {
        if (rx <= 0 || ry <= 0) return;
        int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
        int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + rx)));
        int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
        int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + ry)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f) Blend(x, y, c);
            }
        }
        Note({x0, y0, x1 + 1, y1 + 1});
    }

    // Paints a filled axis-aligned rectangle (source-over blending), clipped to the bitmap.
    void StampRect(float x, float y, float w, float h, DrawColor c) {
        int x0 = std::max(0, static_cast<int>(std::floor(x)));
        int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
        int y0 = std::max(0, static_cast<int>(std::floor(y)));
        int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) Blend(px, py, c);
        Note({x0, y0, x1, y1});
    }

private:
    struct Change {
        uint64_t version;
        Region region;
    };
    static constexpr size_t kChangesKept = 1024;
    void Note(Region r) {
        ++version_;
        if (log_.size() >= kChangesKept) {
            log_.erase(log_.begin(), log_.begin() + kChangesKept / 2);
            knownFrom_ = log_.front().version - 1;
        }
        log_.push_back({version_, r});
    }
    void Bulk() {
        ++version_;
        log_.clear();
        knownFrom_ = version_;
    }

    void Blend(int x, int y, DrawColor c) {
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        int a = c.a;
        if (a == 255) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
            return;
        }
        int inv = 255 - a;
        p[0] = static_cast<uint8_t>((c.r * a + p[0] * inv) / 255);
        p[1] = static_cast<uint8_t>((c.g * a + p[1] * inv) / 255);
        p[2] = static_cast<uint8_t>((c.b * a + p[2] * inv) / 255);
        p[3] = static_cast<uint8_t>(std::min(255, a + p[3] * inv / 255));
    }

    int width_ = 0, height_ = 0;
    uint64_t version_ = 0;
    // Changes after version knownFrom_ are in log_, oldest first.
    uint64_t knownFrom_ = 0;
    std::vector<Change> log_;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
