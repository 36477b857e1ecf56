#pragma once
// Carried by some screen templates; it does nothing.
#include "engine/Behaviour.h"

class CroppedSprite : public engine::Behaviour {};
