#pragma once
// The flying reward box of the game scene. It publishes itself in `instance` while it exists.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class FlyResBox : public engine::Behaviour {
public:
    static inline engine::Ref<FlyResBox> instance;

    // Activates the box object when it exists.
    static void ShowBox();

protected:
    void Awake() override { instance = this; }
};
