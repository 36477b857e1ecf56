#pragma once
// The coin label: after every frame's updates it shows the player's coins with group
// separators, except while the UI manager holds it (a reward is flying in).
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class UpdateCoin : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;  // the label on this object, taken when it starts

protected:
    void Start() override;
    void LateUpdate() override;
};
