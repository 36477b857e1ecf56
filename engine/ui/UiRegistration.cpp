// Template names of the UI components, by widget group over the UiRegistration*.cpp files
// (each group compiles on its own: the field tables' templates make a single file slow).
// The UI runtime calls LinkUiRegistrations, which names every group, so a static link
// keeps all of them and every type is known to templates once any part of the UI is used.
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

VEX_REGISTER_COMPONENT(Camera);
VEX_REGISTER_COMPONENT(Canvas);
VEX_REGISTER_COMPONENT(CanvasScaler);
VEX_REGISTER_COMPONENT(CanvasGroup);
VEX_REGISTER_COMPONENT(EventSystem);

namespace detail {
void LinkUiGraphicsRegistrations();
void LinkUiControlRegistrations();
void LinkUiInputRegistrations();
void LinkUiLayoutRegistrations();
void LinkUiSceneRegistrations();

// Referenced by the UI runtime so that every group, and its registrations, is linked in.
void LinkUiRegistrations() {
    LinkUiGraphicsRegistrations();
    LinkUiControlRegistrations();
    LinkUiInputRegistrations();
    LinkUiLayoutRegistrations();
    LinkUiSceneRegistrations();
}
}  // namespace detail

}  // namespace engine
