#pragma once
// A crunchy block of one to three levels: each event that hits it, on its cell or beside it,
// takes one level off; at none it leaves an empty cell.
#include <memory>
#include <vector>

#include "board/blocks/BlockInterface.h"
#include "engine/Resources.h"

class Crunky : public BlockInterface {
public:
    static constexpr float RemoveDelay = 1.0f;
    int level = 1;
    int eventCountBorn = 0;
    // Sprites by levels left (index level - 1); the template sets them.
    std::vector<std::shared_ptr<const engine::Sprite>> levelSprites;

    template <class F>
    static void DescribeFields(F& f) {
        BlockInterface::DescribeFields(f);
        f.Field("level", &Crunky::level);
        f.Field("levelSprites", &Crunky::levelSprites);
    }

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;

private:
    void ShowLevel();
};
