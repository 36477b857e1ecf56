#pragma once
// Base of every scene root. A root registers itself as the current scene when it is created
// (Awake); the scene switcher calls its show routine when the scene becomes current and its
// hide steps when it is left.
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class SceneClass : public engine::Behaviour {
public:
    // Leaving the scene only deactivates the root, which stays registered for reuse;
    // otherwise the root object is destroyed.
    bool DontDestroyAtSceneChange = false;

    // Runs when the scene becomes current; the switch waits for it. The base waits one frame.
    virtual engine::Routine OnSceneShow();
    virtual void OnSceneHideStart() {}
    virtual void OnSceneHideEnd() {}

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("DontDestroyAtSceneChange", &SceneClass::DontDestroyAtSceneChange);
    }

protected:
    void Awake() override;
};
