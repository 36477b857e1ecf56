// Template names of the drawn UI components: images, text and their effects, masks.
#include "engine/TypeRegistry.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

VEX_REGISTER_COMPONENT(Image);
VEX_REGISTER_COMPONENT(RawImage);
VEX_REGISTER_COMPONENT(Text);
VEX_REGISTER_COMPONENT(Mask);
VEX_REGISTER_COMPONENT(RectMask2D);
VEX_REGISTER_COMPONENT(Shadow);
VEX_REGISTER_COMPONENT(Outline);
VEX_REGISTER_COMPONENT(Gradient);

namespace detail {
// Named by LinkUiRegistrations, so that a static link keeps this file.
void LinkUiGraphicsRegistrations() {}
}  // namespace detail

}  // namespace engine
