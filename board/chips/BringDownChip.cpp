#include "board/chips/BringDownChip.h"

#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(BringDownChip);
VEX_REGISTER_COMPONENT(OreoCracker);
