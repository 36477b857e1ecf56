// Template names of the layout groups and fitters.
#include "engine/TypeRegistry.h"
#include "engine/ui/Layout.h"

namespace engine {

VEX_REGISTER_COMPONENT(LayoutElement);
VEX_REGISTER_COMPONENT(HorizontalLayoutGroup);
VEX_REGISTER_COMPONENT(VerticalLayoutGroup);
VEX_REGISTER_COMPONENT(GridLayoutGroup);
VEX_REGISTER_COMPONENT(ContentSizeFitter);

namespace detail {
// Named by LinkUiRegistrations, so that a static link keeps this file.
void LinkUiLayoutRegistrations() {}
}  // namespace detail

}  // namespace engine
