#pragma once
// Earth of a digging board: one to three layers, one taken off per event that hits the block
// on its cell or beside it. The last layer releases the content its code names: a candy or a
// treasure flying to its goal, a 13-cell bomb, five moves or a column explosion. Explosions
// crush with no colour (-1): no colour id belongs to the earth.
#include <memory>
#include <vector>

#include "board/blocks/BlockInterface.h"
#include "core/Utils.h"
#include "board/level/BoardPosition.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}

class Dig : public BlockInterface {
public:
    static constexpr float DestroyDelay = 2.0f;
    int level = 1;
    int eventCountBorn = 0;
    engine::Ref<engine::Animator> changeAnimator;
    // Sprites by layers left (index level - 1); the template sets them.
    std::vector<std::shared_ptr<const engine::Sprite>> levelSprites;

    template <class F>
    static void DescribeFields(F& f) {
        BlockInterface::DescribeFields(f);
        f.Field("level", &Dig::level);
        f.Field("levelSprites", &Dig::levelSprites);
    }

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;

    static void PlayCrushSound(IBlockType type, int levelsLeft);
    // One cell of the bomb: skipped off the board's largest size.
    void SlotClushDig(int x, int y, int id, bool isPaintJelly);
    // The side an explosion travels for an offset from its centre; a tie is drawn at random.
    static Side FindRollingDirection(int x, int y);
    // The cells of the bomb around (x, y), in crush order.
    static std::vector<int2> BombCells(int x, int y);

private:
    engine::Routine BlockCrush_Coroutine();
    void ShowLevel();
};

// The blank of a digging board where no cell stands: never crushed, never entered.
class DigBlank : public BlockInterface {
public:
    int eventCountBorn = 0;
    engine::Ref<engine::Animator> changeAnimator;

    bool EnableBoosterHammer() const override { return false; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    void BlockCrush(int, int) override {}
};
