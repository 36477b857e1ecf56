#pragma once
// A sprite in the world, centred on its object (the sprite's pivot for texture sprites),
// `size` world units large (the picture's size in pixels, one unit per pixel, when size is
// zero; 64 by 64 for a sprite without a picture), tinted by its colour and flipped on
// request. Without a picture it is drawn as a disc in its colour when its name ends in a
// colour word or letter (red, orange, yellow, green, blue, purple; R, O, Y, G, B, P), else
// as a labelled box.
#include <memory>

#include "engine/FieldKind.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/TweenAccess.h"
#include "engine/ui/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer, public AlphaAccess, public ColorAccess {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
    VEX_COMPONENT_CLONE(SpriteRenderer)

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    Vector2 size;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }

    // Size in world units before the object's scale.
    Vector2 LocalSize() const;
    // Pivot as a fraction of the sprite (0.5, 0.5 unless a texture sprite says otherwise).
    Vector2 Pivot() const;
    // World corners: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    Rect bounds() const;

    template <class F>
    static void DescribeFields(F& f) {
        Renderer::DescribeFields(f);
        f.Field("sprite", &SpriteRenderer::sprite);
        f.Field("color", &SpriteRenderer::color);
        f.Field("flipX", &SpriteRenderer::flipX);
        f.Field("flipY", &SpriteRenderer::flipY);
        f.Field("size", &SpriteRenderer::size);
    }
};

// The colour a piece's name stands for when it ends in a colour word or letter.
bool ColorFromName(const std::string& name, Color& out);

// Fields of this kind are common: their table entries are made once (UiFieldKinds.cpp).
namespace detail {
extern template FieldInfo MakeFieldOf<Ref<SpriteRenderer>>(std::string, FieldAccess);
}  // namespace detail

}  // namespace engine
