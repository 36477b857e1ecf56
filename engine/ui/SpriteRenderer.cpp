/*
 * Works out the size, pivot and world-space outline of a sprite in the scene, and finds a colour
 * in a piece's name. The corners are built from the local size and pivot and passed through the
 * object's transform; the bounds are then taken from those corners.
 */
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/ui/Texture.h"

namespace engine {

// "art/Chip_Red.png" is cut to "Chip_Red" and matched by its ending, ignoring case. Words are
// tried before single letters, which must be capitals. `out` is left untouched when nothing
// matches.
bool ColorFromName(const std::string& fullName, Color& out) {
    std::string name = fullName;
    if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    if (name.empty()) return false;
    struct Entry {
        const char* word;
        char letter;
        Color color;
    };
    static const Entry entries[] = {
        {"red", 'R', Color(0.91f, 0.23f, 0.22f)},    {"orange", 'O', Color(1.0f, 0.58f, 0.12f)},
        {"yellow", 'Y', Color(0.98f, 0.86f, 0.2f)},  {"green", 'G', Color(0.3f, 0.78f, 0.32f)},
        {"blue", 'B', Color(0.24f, 0.5f, 0.95f)},    {"purple", 'P', Color(0.66f, 0.36f, 0.86f)},
    };
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Entry& e : entries) {
        std::string w = e.word;
        if (lower.size() >= w.size() && lower.compare(lower.size() - w.size(), w.size(), w) == 0) {
            out = e.color;
            return true;
        }
    }
    // A final capital letter on its own ("Chip_R", "CandyB"), not the end of a capital word.
    char last = name.back();
    bool alone = name.size() == 1 || !std::isupper(static_cast<unsigned char>(name[name.size() - 2]));
    if (alone) {
        for (const Entry& e : entries) {
            if (last == e.letter) {
                out = e.color;
                return true;
            }
        }
    }
    return false;
}

// One non-zero axis is enough for `size` to be used as it stands; the picture's pixels count only
// when both are zero.
Vector2 SpriteRenderer::LocalSize() const {
    if (!sprite) return size;
    if (size.x != 0 || size.y != 0) return size;
    Vector2 px = Sprites::PixelSize(sprite.get());
    if (px.x > 0 && px.y > 0) return px;
    return {64, 64};
}

Vector2 SpriteRenderer::Pivot() const {
    if (auto ts = Sprites::Find(sprite.get())) return ts->pivot;
    return {0.5f, 0.5f};
}

// The pivot lands on the object's origin: a 100x50 sprite with pivot (0.5, 0) spans x from -50 to
// 50 and y from 0 to 50.
void SpriteRenderer::GetWorldCorners(Vector3 out[4]) const {
    Vector2 s = LocalSize();
    Vector2 p = Pivot();
    float x0 = -s.x * p.x, y0 = -s.y * p.y, x1 = x0 + s.x, y1 = y0 + s.y;
    const Vector3 local[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    for (int i = 0; i < 4; ++i) out[i] = transform()->TransformPoint(local[i]);
}

// The upright box around the corners, so a rotated sprite gets a box larger than itself.
Rect SpriteRenderer::bounds() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace engine
