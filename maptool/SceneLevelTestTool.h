#pragma once
// The level test tool's scene root. The form is SceneLevelTestToolStart, beside it.
#include "core/SceneClass.h"

class SceneLevelTestTool : public SceneClass {};
