#pragma once
// The first-load scene's root: runs the start-up steps in their fixed order, all in the
// frame it starts, and then leaves for the lobby or the intro texts.
#include "core/SceneClass.h"

class SceneFirstLoad : public SceneClass {
protected:
    void Start() override;
};
