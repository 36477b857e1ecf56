#pragma once
// The lobby's scrolling notice line. It publishes itself in `instance` while it exists.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class MarqueeController : public engine::Behaviour {
public:
    static inline engine::Ref<MarqueeController> instance;

    engine::Ref<engine::GameObject> background;

    // Places the marquee for the current scene, its background hidden; nothing when there is
    // no marquee.
    static void UpdatePosition();

protected:
    void Awake() override { instance = this; }
};
