/*
 * Registers the component type, whose members are all defined in the header.
 */
#include "core/components/XPanelAdapter.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(XPanelAdapter);
