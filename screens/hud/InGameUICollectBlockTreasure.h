#pragma once
// The digging treasure goal: a row of chests, the grade-3 run first, then grade 2, then
// grade 1, each drawn dark until a chest of its grade is found.
#include <memory>
#include <vector>

#include "screens/hud/InGameUICollectBlock.h"

class InGameUICollectBlockTreasure : public InGameUICollectBlock {
public:
    engine::Ref<engine::GameObject> ObjBaseTreasure;  // the first chest, copied for the others
    std::vector<std::shared_ptr<const engine::Sprite>> SpriteTreasuresByGrade;         // found, grade 1 to 3
    std::vector<std::shared_ptr<const engine::Sprite>> SpriteTreasuresDisableByGrade;  // not yet found
    std::shared_ptr<const engine::Sprite> SpriteTreasure;
    std::vector<engine::Ref<engine::Image>> listImageTreasures;  // row order
    int g1Count = 0, g2Count = 0, g3Count = 0;
    int allCollectCount = 0;

    using InGameUICollectBlock::SetData;
    void SetData(int _g1_count, int _g2_count, int _g3_count);
    // count: the chests of grade param1 (1 to 3) still hidden.
    void UpdateTargetCount(int _targetCount, int param1) override;
    void Reset() override {}

    // The row index a found chest lights, or -1 for another grade.
    static int FoundIndex(int g1, int g2, int g3, int hidden, int grade);

    template <class F>
    static void DescribeFields(F& f) {
        InGameUICollectBlock::DescribeFields(f);
        f.Field("ObjBaseTreasure", &InGameUICollectBlockTreasure::ObjBaseTreasure);
        f.Field("SpriteTreasuresByGrade", &InGameUICollectBlockTreasure::SpriteTreasuresByGrade);
        f.Field("SpriteTreasuresDisableByGrade", &InGameUICollectBlockTreasure::SpriteTreasuresDisableByGrade);
        f.Field("SpriteTreasure", &InGameUICollectBlockTreasure::SpriteTreasure);
    }

private:
    std::shared_ptr<const engine::Sprite> GradeSprite(bool found, int grade) const;
};
