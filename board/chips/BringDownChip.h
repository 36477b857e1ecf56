#pragma once
// The goal pieces the generators supply: a bring-down object (one of three kinds) and the
// cracker. A crush never ends them; they are collected once they stand on an exit cell.
#include "board/chips/Chip.h"

class BringDownChip : public Chip {
public:
    int spriteType = 0;
    BringDownChip() {
        chipType = ChipType::BringDown;
        destroyable = false;
        id = -1;
    }

protected:
    void Update() override;

private:
    engine::Routine CollectChip();
};

class OreoCracker : public Chip {
public:
    OreoCracker() {
        chipType = ChipType::OreoCracker;
        destroyable = false;
        id = -1;
    }

protected:
    void Update() override;

private:
    engine::Routine CollectChip();
};
