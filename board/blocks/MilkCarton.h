#pragma once
// Every hit on a carton raises the milk of a cracker level one row; when the milk reaches its
// target every carton and cow bell goes and crackers may come.
#include "board/blocks/BlockInterface.h"

class MilkCarton : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    void DestroyMilkCarton();
};
