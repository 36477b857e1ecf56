// Template names of the text inputs, drop-downs and scroll views.
#include "engine/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopVerticalScrollRect.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

VEX_REGISTER_COMPONENT(InputField);
VEX_REGISTER_COMPONENT(Dropdown);
VEX_REGISTER_COMPONENT(ScrollRect);
VEX_REGISTER_COMPONENT(Scrollbar);
VEX_REGISTER_COMPONENT(LoopVerticalScrollRect);

namespace detail {
// Named by LinkUiRegistrations, so that a static link keeps this file.
void LinkUiInputRegistrations() {}
}  // namespace detail

}  // namespace engine
