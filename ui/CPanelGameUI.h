#pragma once
// The HUD panel of the play screen; it publishes itself in `Instance` while it exists.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CPanelGameUI : public engine::Behaviour {
public:
    static inline engine::Ref<CPanelGameUI> Instance;

    // Asks every booster button of the bar to show its count from the player's stock.
    void UpdateTextBoosterCount() {}

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.Get() == this) Instance = nullptr;
    }
};
