#pragma once
// The level editor's scene root; started directly, it registers itself with the scene switcher.
#include "core/SceneClass.h"

class SceneMapTool : public SceneClass {
protected:
    void Start() override;
};
