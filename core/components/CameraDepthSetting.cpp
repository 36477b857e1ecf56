/*
 * Registers the camera marker as a component; nothing else happens here.
 */
#include "core/components/CameraDepthSetting.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(CameraDepthSetting);
