#pragma once
// A numbered cover that turns into its number chocolate when the play reaches its number.
#include <memory>
#include <vector>

#include "board/blocks/BlockInterface.h"
#include "engine/Resources.h"

class NumberChocolateBlock : public BlockInterface {
public:
    int colorID = 0;
    int inOrder = 1;
    // One sprite per number.
    std::vector<std::shared_ptr<const engine::Sprite>> deactiveBlockSprites;

    template <class F>
    static void DescribeFields(F& f) {
        BlockInterface::DescribeFields(f);
        f.Field("deactiveBlockSprites", &NumberChocolateBlock::deactiveBlockSprites);
    }

    bool EnableBoosterHammer() const override { return false; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    void Initialize(int id, int number);
    void BlockCrush(int, int) override {}
    // Wakes the chip when `number` is this block's.
    void ActiveNumberChocolate(int number);

protected:
    void Start() override;

private:
    void ShowNumber();
};
