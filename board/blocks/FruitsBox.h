#pragma once
// A fruit box: crushes and boosters leave it alone; a drag chain of two or more links that
// ends through it removes it. FruitsBoxDragEnable marks what a drag may pass through.
#include "board/blocks/BlockInterface.h"

class FruitsBox : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return false; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return false; }
    void Initialize() override;
    void BlockCrush(int, int) override {}
    // The drag chain took it: the cell is freed and the box goes back to its pool.
    void RemoveBlock();
};

class FruitsBoxDragEnable : public engine::Behaviour {
public:
    enum class PutType : int { None = 0, FruitsBox = 1, Chip = 2 };
    engine::Ref<Slot> parentSlot;
    PutType putType = PutType::None;

    // The cell of the chip or box this marker sits on.
    void SetParentSlot();

protected:
    void Start() override;
};
