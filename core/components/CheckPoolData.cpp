/*
 * Registers CheckPoolData as a component and holds no other code.
 */
#include "core/components/CheckPoolData.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(CheckPoolData);
