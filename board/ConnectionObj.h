#pragma once
// The connection piece of a milk-path board: nothing crushes it and no booster may target it;
// it holds its cell without gravity until milk reaches it, then flies to its goal once.
#include "board/blocks/BlockInterface.h"

class ConnectionObj : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return false; }
    bool EnableBoosterCandyCrane() const override { return false; }
    bool EnableBoosterCandyPack() const override { return false; }
    void Initialize() override;
    void BlockCrush(int, int) override {}
    bool CanBeCrushedByNearSlot() const override { return false; }
    // Milk reached the cell.
    void Rescue();
};
