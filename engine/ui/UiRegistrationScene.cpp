// Template names of the scene components: sprites, animators, particles, lines, physics.
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Physics.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine {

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
// Named by LinkUiRegistrations, so that a static link keeps this file.
void LinkUiSceneRegistrations() {}
}  // namespace detail

}  // namespace engine
