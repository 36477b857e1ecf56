#pragma once
// The boot scene's only job: load the first-load scene in the background (replacing the boot
// scene) and let it activate when it is loaded, never before 1 s of game time has passed.
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class Launch : public engine::Behaviour {
public:
    static constexpr const char* FirstLoadSceneName = "FirstLoadScene";

protected:
    void Start() override;

private:
    engine::Routine LoadFirstScene();
};
