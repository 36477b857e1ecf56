/*
 * Registers CroppedSprite as a component and holds no other code.
 */
#include "core/components/CroppedSprite.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(CroppedSprite);
