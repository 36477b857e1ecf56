#pragma once
// The shake button: a press counts today's shake (BeastMgr) and starts a 10-second cooldown
// shown by a ring that empties; during the cooldown, or after 50 presses today, a press only
// says why. A shake grants nothing.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Image;
}

class ShakeCooldown : public engine::Behaviour {
public:
    static constexpr int MAX_COUNT = 50;
    static constexpr float CooldownSeconds = 10.0f;

    engine::Ref<engine::Image> cCooldown;
    bool isClear = true;

    void ClickShake();
    void ShowResult();

protected:
    void Start() override;
};
