/*
 * Sizes a picture to cover its parent: Fit reads the picture's size and the parent's rectangle,
 * and CoverSize turns them into the new size. Fit runs at start and in every LateUpdate, so a
 * changed sprite or parent is followed.
 */
#include "ui/components/AspectCover.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/Texture.h"

VEX_REGISTER_COMPONENT(AspectCover);

engine::Vector2 AspectCover::CoverSize(engine::Vector2 parent, engine::Vector2 picture) {
    // A picture whose size is unknown arrives as 0 x 0 and takes the parent's size, which also
    // avoids a division by zero.
    if (parent.x <= 0 || parent.y <= 0 || picture.x <= 0 || picture.y <= 0) return parent;
    const float aspect = picture.x / picture.y;
    // A 1080 x 2400 parent (0.45) is narrower than a 1080 x 1920 picture (0.5625), so the height
    // stays 2400 and the width becomes 1350.
    if (parent.x / parent.y > aspect) return {parent.x, parent.x / aspect};
    return {parent.y * aspect, parent.y};
}

void AspectCover::Fit() {
    engine::RectTransform* rt = gameObject()->rectTransform();
    engine::Transform* up = rt ? rt->parent() : nullptr;
    auto* parent = up ? dynamic_cast<engine::RectTransform*>(up) : nullptr;
    engine::Image* image = GetComponent<engine::Image>();
    if (!rt || !parent || !image || !image->sprite) return;
    engine::Vector2 picture;
    if (engine::SpriteArt::IsVector(image->sprite->file)) {
        if (auto n = engine::SpriteArt::NativeSize(image->sprite->file)) picture = *n;
    } else {
        picture = engine::Sprites::PixelSize(image->sprite.get());
    }
    const engine::Rect box = parent->rect();
    // With both anchors on one point the size delta is the size itself, not an addition to the
    // parent's.
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta(CoverSize({box.width, box.height}, picture));
}
