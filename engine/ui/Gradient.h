#pragma once
// A two-colour vertical blend over a text or image, replacing its colour: the top edge takes
// the blend from bottomColor to topColor at Offset + 0.5, the bottom edge the blend from
// topColor to bottomColor at 1.5 - Offset (each clamped to 0..1). Offset 0.5 gives the two
// colours as they are; a smaller one pulls the top toward the middle mix, a larger one the
// bottom.
//
// As a mesh effect it rewrites the graphic's vertex stream: in every six stream vertices
// (one quad: an image, a glyph) positions 0, 1 and 5 are the top corners and 2, 3 and 4 the
// bottom ones, and they take the top and bottom blends. The drawer paints an image with the
// same two colours, and each run of a text over its own line.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Gradient : public Behaviour {
public:
    Gradient() = default;
    Gradient(const Gradient&) = default;
    VEX_COMPONENT_CLONE(Gradient)
    Color topColor = Color::white();
    Color bottomColor = Color::black();
    float Offset = 0.5f;

    void ChangeColor(const Color& top, const Color& bottom) {
        topColor = top;
        bottomColor = bottom;
    }
    void ChangeColor(const Color32& top, const Color32& bottom) { ChangeColor(top.ToColor(), bottom.ToColor()); }
    // The colours the top and bottom edges are drawn in.
    void Colors(Color& top, Color& bottom) const {
        top = Color::Lerp(bottomColor, topColor, Mathf::Clamp01(Offset + 0.5f));
        bottom = Color::Lerp(topColor, bottomColor, Mathf::Clamp01(1.5f - Offset));
    }

    // Only while the effect is enabled on an active object; otherwise the mesh stays as it is.
    void ModifyMesh(VertexHelper& vh) const;
    void ModifyVertices(std::vector<UIVertex>& vertices) const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("topColor", &Gradient::topColor);
        f.Field("bottomColor", &Gradient::bottomColor);
        f.Field("Offset", &Gradient::Offset);
    }
};

}  // namespace engine
