/*
 * Derives native and preferred sizes from the sprite's or texture's pixels; SetNativeSize of both
 * classes ends in one helper.
 */
#include "engine/ui/Image.h"

#include "engine/GameObject.h"
#include "engine/ui/Texture.h"

namespace engine {

namespace {

void ApplyNativeSize(RectTransform* rt, Vector2 size) {
    if (!rt || size.x <= 0 || size.y <= 0) return;
    // Anchors first: once they coincide, the size delta is the full size rather than an addition
    // to the parent's span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

}  // namespace

void Image::SetNativeSize() { ApplyNativeSize(rectTransform(), Sprites::PixelSize(sprite.get())); }
float Image::preferredWidth() const { return Sprites::PixelSize(sprite.get()).x; }
float Image::preferredHeight() const { return Sprites::PixelSize(sprite.get()).y; }

void RawImage::SetNativeSize() {
    if (!texture) return;
    // A texture 256 pixels wide with uvRect.width 0.5 gets a width of 128.
    ApplyNativeSize(rectTransform(), Vector2(texture->width() * uvRect.width, texture->height() * uvRect.height));
}
float RawImage::preferredWidth() const { return texture ? texture->width() * uvRect.width : 0; }
float RawImage::preferredHeight() const { return texture ? texture->height() * uvRect.height : 0; }

}  // namespace engine
