#pragma once
// A numbered chocolate: woken from its block when the play reaches its number, crushed like a
// chip of its colour, and each one crushed wakes the next number.
#include <memory>
#include <vector>

#include "board/chips/Chip.h"
#include "engine/Resources.h"

class NumberChocolateChip : public Chip {
public:
    int colorID = 4;
    int inOrder = 1;
    // Nine numbers for each of the six colours.
    std::vector<std::shared_ptr<const engine::Sprite>> activeBlockSprites;

    template <class F>
    static void DescribeFields(F& f) {
        Chip::DescribeFields(f);
        f.Field("activeBlockSprites", &NumberChocolateChip::activeBlockSprites);
    }

    NumberChocolateChip() { chipType = ChipType::NumberChocolate; }
    void Initialize(int colour, int number);

protected:
    engine::Routine DestroyChipFunction() override;
};
