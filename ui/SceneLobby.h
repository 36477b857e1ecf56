#pragma once
// The lobby's scene root.
#include "core/SceneClass.h"

class SceneLobby : public SceneClass {
public:
    engine::Routine OnSceneShow() override;
};
