#pragma once
// Keeps its object across scene loads once it starts.
#include "engine/Behaviour.h"

class DontDestroyCS : public engine::Behaviour {
protected:
    void Start() override;
};
