#pragma once
// The level test tool's scene root.
#include "core/SceneClass.h"

class SceneLevelTestToolStart : public SceneClass {};
