#pragma once
// Marks a camera of the screen templates; it has no behaviour of its own.
#include "engine/Behaviour.h"

class CameraDepthSetting : public engine::Behaviour {};
