/*
 * Builds and rewrites a UI mesh held as vertices plus triangle indices. Rects become quads, quads
 * become two indexed triangles, and the stream methods convert between this form and plain runs of
 * three vertices. Colour helpers convert and mix byte channels.
 */
#include "engine/ui/VertexHelper.h"

#include <cmath>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

// Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

std::uint8_t Blend(std::uint8_t x, std::uint8_t y, float t) {
    // The difference is taken as int, so it may be negative: 200 to 100 at t 0.5 gives 150.
    return static_cast<std::uint8_t>(static_cast<float>(x) + static_cast<float>(y - x) * t);
}

}  // namespace

Color32 Color32::From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) {
    t = Mathf::Clamp01(t);
    return {Blend(x.r, y.r, t), Blend(x.g, y.g, t), Blend(x.b, y.b, t), Blend(x.a, y.a, t)};
}

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::AddTriangle(int i0, int i1, int i2) {
    const int n = currentVertCount();
    // All three indices are checked before anything is stored, so a refused triangle leaves the
    // mesh unchanged.
    for (int i : {i0, i1, i2}) {
        if (i < 0 || i >= n) {
            Log::Error("VertexHelper: triangle index " + std::to_string(i) + " outside the " + std::to_string(n) +
                       " vertices");
            return;
        }
    }
    indices_.insert(indices_.end(), {i0, i1, i2});
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&corners)[4]) {
    const int first = currentVertCount();
    for (const UIVertex& v : corners) AddVert(v);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // Eight vertices give 8 - 2 = 6, two whole triangles.
    const std::size_t whole = stream.size() - stream.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        // The index goes in first, while the count still equals the new vertex's position.
        indices_.push_back(currentVertCount());
        vertices_.push_back(stream[i]);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    for (int i : indices_) stream.push_back(vertices_[static_cast<std::size_t>(i)]);
}

void VertexHelper::AddRect(const Rect& r, const Color32& color) {
    UIVertex q[4];
    const Vector3 corners[4] = {{r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}, {r.x, r.y, 0}};
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) q[i] = UIVertex{corners[i], color, uvs[i]};
    AddUIVertexQuad(q);
}

}  // namespace engine
