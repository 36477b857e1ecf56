// Template names of the UI controls a press or a drag works.
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

VEX_REGISTER_COMPONENT(Selectable);
VEX_REGISTER_COMPONENT(Button);
VEX_REGISTER_COMPONENT(Toggle);
VEX_REGISTER_COMPONENT(ToggleGroup);
VEX_REGISTER_COMPONENT(Slider);

namespace detail {
// Named by LinkUiRegistrations, so that a static link keeps this file.
void LinkUiControlRegistrations() {}
}  // namespace detail

}  // namespace engine
