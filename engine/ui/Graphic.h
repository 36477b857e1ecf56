#pragma once
// Base of the visible UI elements (Image, RawImage, Text): a colour, whether it takes the
// pointer (raycastTarget), an optional material, and its RectTransform. A graphic is drawn
// and hit only while it is enabled on an active object under a canvas; its alpha is
// multiplied by the canvas groups above it.
//
// Masks: a Mask or RectMask2D clips what is below it (drawing and pointer hits) to its own
// rectangle; a Mask also shows its own graphic unless showMaskGraphic is false.
// Shadow and Outline on a graphic draw offset copies of it in their effect colour; a
// Gradient blends its colour from top to bottom.
// An Image or RawImage with a cutout mask shows only where the mask is clear.
#include <memory>
#include <string>

#include "engine/FieldKind.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/TweenAccess.h"
#include "engine/ui/Gradient.h"

namespace engine {

class Canvas;
class Texture;

// A named material; the only effect drawn is grey (names containing "Gray" or "Grey").
struct Material {
    std::string name;
    bool grayscale = false;
    // A material by resource name ("Mat/GrayMaterial"); never null.
    static std::shared_ptr<const Material> Named(const std::string& name);
};

class Graphic : public Behaviour, public AlphaAccess, public ColorAccess {
public:
    Graphic();
    Graphic(const Graphic& other);
    ~Graphic() override;

    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<const Material> material;
    // A scratch-off surface: where this texture (a render texture the player paints into)
    // is opaque, the graphic is see-through. The mask covers the whole rect.
    std::shared_ptr<Texture> cutoutMask;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // Colour of the selectable's state transition, multiplied in when drawn.
    Color stateTint = Color::white();

    // Layout sizes this graphic asks for (0 when it has no opinion).
    virtual float preferredWidth() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual void SetNativeSize() {}
    // Nothing to rebuild: graphics are drawn from their state every frame.
    void SetAllDirty() {}
    void SetVerticesDirty() {}
    void SetMaterialDirty() {}

    // Whether a screen point hits this graphic's rect (masks are tested by the caller).
    virtual bool Raycast(Vector2 screenPoint, const class Camera* eventCamera) const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("color", &Graphic::color);
        f.Field("raycastTarget", &Graphic::raycastTarget);
        f.Field("material", &Graphic::materialName_);
    }

protected:
    void Awake() override;

private:
    std::string materialName_;  // template form of `material`
};

class Mask : public Behaviour {
public:
    Mask() = default;
    Mask(const Mask&) = default;
    VEX_COMPONENT_CLONE(Mask)
    bool showMaskGraphic = true;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("showMaskGraphic", &Mask::showMaskGraphic);
    }
};

class RectMask2D : public Behaviour {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
    VEX_COMPONENT_CLONE(RectMask2D)
};

class Shadow : public Behaviour {
public:
    Shadow() = default;
    Shadow(const Shadow&) = default;
    VEX_COMPONENT_CLONE(Shadow)
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("effectColor", &Shadow::effectColor);
        f.Field("effectDistance", &Shadow::effectDistance);
        f.Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
    }
};

// Four shadows around the graphic; on a text, the face's outline ring of the distance's
// larger component.
class Outline : public Shadow {
public:
    Outline() = default;
    Outline(const Outline&) = default;
    VEX_COMPONENT_CLONE(Outline)
};

// Fields of this kind are common: their table entries are made once (UiFieldKinds.cpp).
namespace detail {
extern template FieldInfo MakeFieldOf<Ref<Graphic>>(std::string, FieldAccess);
}  // namespace detail

}  // namespace engine
