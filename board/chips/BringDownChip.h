#pragma once
// The goal pieces the generators supply: a bring-down object (one of three kinds) and the
// cracker. They are only collected, never crushed.
#include "board/chips/Chip.h"

class BringDownChip : public Chip {
public:
    int spriteType = 0;
    BringDownChip() {
        chipType = ChipType::BringDown;
        destroyable = false;
        id = -1;
    }
};

class OreoCracker : public Chip {
public:
    OreoCracker() {
        chipType = ChipType::OreoCracker;
        destroyable = false;
        id = -1;
    }
};
