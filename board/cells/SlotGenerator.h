#pragma once
// A generator cell: whenever the cell stands empty it makes a chip one cell upstream and
// seats it, from the goal supply, the weighted special drops, the drop list, then random.
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class Chip;
class Slot;
class SlotForChip;

class SlotGenerator : public engine::Behaviour {
public:
    engine::Ref<Slot> slot;
    engine::Ref<SlotForChip> slotForChip;
    int generatorDropIndex = 0;
    engine::Vector3 vCreateOffset{};

    SlotGenerator();
    // One generation step (run every frame).
    void Generate();

protected:
    void Update() override { Generate(); }
};
