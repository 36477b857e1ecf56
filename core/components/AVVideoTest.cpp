/*
 * Registers AVVideoTest as a component and holds no other code.
 */
#include "core/components/AVVideoTest.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(AVVideoTest);
