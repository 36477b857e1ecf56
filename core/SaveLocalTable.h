#pragma once
// A scene component that does nothing when it starts.
#include "engine/Behaviour.h"

class SaveLocalTable : public engine::Behaviour {
protected:
    void Start() override {}
};
