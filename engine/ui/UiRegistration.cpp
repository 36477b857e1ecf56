// Template names of the UI components. Kept in one file that the UI runtime links in, so
// every type is known to templates once any part of the UI is used.
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/LoopVerticalScrollRect.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Physics.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine {

VEX_REGISTER_COMPONENT(Camera);
VEX_REGISTER_COMPONENT(Canvas);
VEX_REGISTER_COMPONENT(CanvasScaler);
VEX_REGISTER_COMPONENT(CanvasGroup);
VEX_REGISTER_COMPONENT(EventSystem);
VEX_REGISTER_COMPONENT(Image);
VEX_REGISTER_COMPONENT(RawImage);
VEX_REGISTER_COMPONENT(Text);
VEX_REGISTER_COMPONENT(Mask);
VEX_REGISTER_COMPONENT(RectMask2D);
VEX_REGISTER_COMPONENT(Shadow);
VEX_REGISTER_COMPONENT(Outline);
VEX_REGISTER_COMPONENT(Gradient);
VEX_REGISTER_COMPONENT(Selectable);
VEX_REGISTER_COMPONENT(Button);
VEX_REGISTER_COMPONENT(Toggle);
VEX_REGISTER_COMPONENT(ToggleGroup);
VEX_REGISTER_COMPONENT(Slider);
VEX_REGISTER_COMPONENT(InputField);
VEX_REGISTER_COMPONENT(Dropdown);
VEX_REGISTER_COMPONENT(ScrollRect);
VEX_REGISTER_COMPONENT(Scrollbar);
VEX_REGISTER_COMPONENT(LoopVerticalScrollRect);
VEX_REGISTER_COMPONENT(LayoutElement);
VEX_REGISTER_COMPONENT(HorizontalLayoutGroup);
VEX_REGISTER_COMPONENT(VerticalLayoutGroup);
VEX_REGISTER_COMPONENT(GridLayoutGroup);
VEX_REGISTER_COMPONENT(ContentSizeFitter);
VEX_REGISTER_COMPONENT(SpriteRenderer);
VEX_REGISTER_COMPONENT(Animator);
VEX_REGISTER_COMPONENT(ParticleSystem);
VEX_REGISTER_COMPONENT(ParticleSystemRenderer);
VEX_REGISTER_COMPONENT(LineRenderer);
VEX_REGISTER_COMPONENT(TrailRenderer);
VEX_REGISTER_COMPONENT(BoxCollider2D);
VEX_REGISTER_COMPONENT(CircleCollider2D);
VEX_REGISTER_COMPONENT(Rigidbody2D);
VEX_REGISTER_COMPONENT(BoxCollider);

namespace detail {
// Referenced by the UI runtime so that this file, and its registrations, are linked in.
void LinkUiRegistrations() {}
}  // namespace detail

}  // namespace engine
