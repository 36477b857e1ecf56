#pragma once
// The level editor's scene root; started directly, it registers itself with the scene switcher.
// The scene stays loaded while a test play runs: leaving it puts the editor away, coming back
// shows it again.
#include "core/SceneClass.h"

class SceneMapTool : public SceneClass {
public:
    engine::Routine OnSceneShow() override;
    void OnSceneHideEnd() override;

protected:
    void Start() override;
};
