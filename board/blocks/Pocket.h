#pragma once
// A hole that stays for the level and counts every rolling candy that rolls into it.
#include "board/blocks/BlockInterface.h"
#include "core/Utils.h"
#include "engine/Routine.h"

class Pocket : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    void BlockCrush(int, int) override {}
    // A candy arrives moving towards `direction`.
    void GoalIn(Side direction);

protected:
    void Awake() override;

private:
    engine::Routine ProcessGoalInEffect(Side direction);
};
