#pragma once
// A soda bottle of one colour and one to three levels: only crushes of its own colour wear it
// down, but any hit uses up the event.
#include <memory>
#include <vector>

#include "board/blocks/BlockInterface.h"
#include "engine/Resources.h"

class SpriteDrink : public BlockInterface {
public:
    int DrinkID = 0;
    int Level = 1;
    int eventCountBorn = 0;
    // Sprites by levels left (index Level - 1).
    std::vector<std::shared_ptr<const engine::Sprite>> levelSprites;

    template <class F>
    static void DescribeFields(F& f) {
        BlockInterface::DescribeFields(f);
        f.Field("levelSprites", &SpriteDrink::levelSprites);
    }

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    // Colour id 0..5 and level index 0..2 (one to three levels left).
    void Initialize(int id, int level);
    void BlockCrush(int fromCrushId, int subId) override;
    // Loses a level whatever the colour.
    void CrushByForce() { CrushSpriteDrink(); }
    void CrushSpriteDrink();

protected:
    void Start() override;

private:
    void ShowLevel();
};
