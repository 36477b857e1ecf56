#pragma once
// The vertex stream of a UI graphic, for mesh effects that rewrite it. A graphic's mesh is
// vertices and triangles; its stream is the triangles written out, three vertices each. A
// quad added with AddUIVertexQuad takes its corners in the order top-left, top-right,
// bottom-right, bottom-left and makes the triangles (0, 1, 2) and (2, 3, 0), so in the
// stream every quad (an image, a glyph) is six vertices: 0, 1 and 5 its top corners, 2, 3
// and 4 its bottom ones.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    Color32() = default;
    Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1 and rounded to the nearest step.
    static Color32 From(const Color& c);
    Color ToColor() const;
    // Channel by channel, t clamped to 0..1, truncated to a whole step.
    static Color32 Lerp(const Color32& x, const Color32& y, float t);
    bool operator==(const Color32&) const = default;
};

struct UIVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
};

class VertexHelper {
public:
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void Clear();
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    // An index outside the vertices is refused with an error line.
    void AddTriangle(int i0, int i1, int i2);
    void AddUIVertexQuad(const UIVertex (&corners)[4]);
    // A stream of whole triangles; a tail of one or two vertices is dropped.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    // The triangles written out, replacing what `stream` held.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    const std::vector<UIVertex>& vertices() const { return vertices_; }

    // A quad over a rect in one colour, as an image draws its rect.
    void AddRect(const Rect& r, const Color32& color);

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
