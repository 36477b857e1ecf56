#pragma once
// The HUD panel of the play screen; it publishes itself in `Instance` while it exists.
#include "board/level/LevelCodes.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class CPanelGameUI : public engine::Behaviour {
public:
    static inline engine::Ref<CPanelGameUI> Instance;
    // Rank of the strongest special removed in the current crush (a sound picks it).
    static inline int chipTypeSoundIndex = -1;

    // Where the board's cell group stands: this object's position, the origin without a HUD.
    static engine::Vector3 GetBoardPosition() {
        CPanelGameUI* ui = Instance.Get();
        return ui ? ui->transform()->position() : engine::Vector3{};
    }
    // Where a goal's icon appears to the board camera; above the board without a HUD.
    static engine::Vector3 GetCollectObjectGameCameraPosition(CollectBlockType type) {
        (void)type;
        return GetBoardPosition() + engine::Vector3{0, 420, 0};
    }

    // Asks every booster button of the bar to show its count from the player's stock.
    void UpdateTextBoosterCount() {}

    // Least play-screen members the play session calls; the HUD fills in what they show.
    int removeGemCount = 0;
    void SetMoveCount(int count) { (void)count; }
    void UpdateCollect(CollectBlockType type, int count) { (void)type, (void)count; }
    void StepEnd(bool success) { (void)success; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.Get() == this) Instance = nullptr;
    }
};
