/*
 * Place attaches a block to a cell; from then on each BlockCrush raises that block's own count
 * and, while its slot is set, appends the cell's x and y to one list shared by all blocks.
 */
#pragma once
// A block for tests: records every hit in a shared log.
#include <utility>
#include <vector>

#include "board/blocks/BlockInterface.h"
#include "board/cells/Slot.h"
#include "engine/GameObject.h"

class TestBlock : public BlockInterface {
public:
    // Nothing here empties the list, so hits from an earlier test in the same process stay until a
    // test clears it.
    static inline std::vector<std::pair<int, int>> hits;
    int count = 0;
    bool near = true;
    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override {}
    void BlockCrush(int, int) override {
        ++count;
        if (Slot* s = slot.Get()) hits.emplace_back(s->x, s->y);
    }
    bool CanBeCrushedByNearSlot() const override { return near; }

    static TestBlock* Place(Slot* s, IBlockType type = IBlockType::Crunky_HP1) {
        engine::GameObject* obj = engine::GameObject::Create("Block");
        auto* b = obj->AddComponent<TestBlock>();
        b->blockType = type;
        b->slot = s;
        s->SetBlock(b);
        return b;
    }
};
