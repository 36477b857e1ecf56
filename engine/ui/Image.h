#pragma once
// Image shows a sprite over its rect (a rounded panel in its colour when the sprite has no
// picture); a Filled image shows only the fillAmount part of it, by the fill method; Sliced
// and Tiled ones are drawn in pieces by the sprite's border (ImageMesh.h). In a template the
// type is "imageType" (0 Simple, 1 Sliced, 2 Tiled, 3 Filled).
// RawImage shows a texture (downloaded pictures, render textures).
#include <memory>

#include "engine/FieldKind.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Image : public Graphic, public FillAccess {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2,
    // Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3.

    Image() = default;
    Image(const Image&) = default;
    VEX_COMPONENT_CLONE(Image)

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    float GetFillAmount() const override { return fillAmount; }
    void SetFillAmount(float f) override { fillAmount = Mathf::Clamp01(f); }

    // The sprite's picture size (keeps the rect's place; anchors collapse to anchorMin).
    void SetNativeSize() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    template <class F>
    static void DescribeFields(F& f) {
        Graphic::DescribeFields(f);
        f.Field("sprite", &Image::sprite);
        // "type" names the component in a template, so the image's type goes by another key.
        f.Field("imageType", &Image::type);
        f.Field("fillMethod", &Image::fillMethod);
        f.Field("fillAmount", &Image::fillAmount);
        f.Field("fillOrigin", &Image::fillOrigin);
        f.Field("fillClockwise", &Image::fillClockwise);
        f.Field("fillCenter", &Image::fillCenter);
        f.Field("preserveAspect", &Image::preserveAspect);
    }
};

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;
    VEX_COMPONENT_CLONE(RawImage)

    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    template <class F>
    static void DescribeFields(F& f) {
        Graphic::DescribeFields(f);
    }
};

// Fields of this kind are common: their table entries are made once (UiFieldKinds.cpp).
namespace detail {
extern template FieldInfo MakeFieldOf<Ref<Image>>(std::string, FieldAccess);
extern template FieldInfo MakeFieldOf<std::vector<Ref<Image>>>(std::string, FieldAccess);
}  // namespace detail

}  // namespace engine
