/*
 * Registers the video tutorial's manager as a component, with no other code.
 */
#include "core/components/AVITutorialMain.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(AVITutorialMain);
