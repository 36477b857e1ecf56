/*
 * Draws a row of treasure chests and lights one when a treasure is found. SetData stores the count
 * per grade and builds the row dark. UpdateTargetCount then turns a grade and its remaining count
 * into a row index through FoundIndex, so it relies on the counts and the list that SetData left.
 */
#include "screens/hud/InGameUICollectBlockTreasure.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(InGameUICollectBlockTreasure);

// Each grade's run ends where the counts up to it add up, and hidden counts back from that end, so
// a run fills from its front. With g1=2, g2=1, g3=3, grade 1 with 1 hidden gives 3+1+2-1-1 = 4,
// and with 0 hidden gives 5.
int InGameUICollectBlockTreasure::FoundIndex(int g1, int g2, int g3, int hidden, int grade) {
    switch (grade) {
        case 1: return g3 + g2 + g1 - 1 - hidden;
        case 2: return g3 + g2 - 1 - hidden;
        case 3: return g3 - 1 - hidden;
        default: return -1;
    }
}

std::shared_ptr<const engine::Sprite> InGameUICollectBlockTreasure::GradeSprite(bool found, int grade) const {
    const auto& sprites = found ? SpriteTreasuresByGrade : SpriteTreasuresDisableByGrade;
    // Grade 0 wraps to a huge index here, so the size test below turns it away as well.
    const size_t i = static_cast<size_t>(grade - 1);
    return i < sprites.size() ? sprites[i] : nullptr;
}

void InGameUICollectBlockTreasure::SetData(int _g1_count, int _g2_count, int _g3_count) {
    g1Count = _g1_count;
    g2Count = _g2_count;
    g3Count = _g3_count;
    allCollectCount = g1Count + g2Count + g3Count;
    engine::GameObject* base = ObjBaseTreasure.Get();
    if (!base) return;
    listImageTreasures.clear();
    listImageTreasures.emplace_back(base->GetComponent<engine::Image>());
    // Starts at 1 because the base object itself serves as chest 0.
    for (int a = 1; a < allCollectCount; ++a) {
        engine::GameObject* copy = engine::Instantiate(base, base->transform()->parent(), false);
        copy->SetName(std::to_string(a));
        copy->transform()->SetLocalScale(engine::Vector3::one());
        copy->transform()->SetLocalPosition(engine::Vector3::zero());
        listImageTreasures.emplace_back(copy->GetComponent<engine::Image>());
    }
    size_t i = 0;
    for (auto [count, grade] : {std::pair{g3Count, 3}, std::pair{g2Count, 2}, std::pair{g1Count, 1}})
        for (int n = 0; n < count && i < listImageTreasures.size(); ++n, ++i)
            if (engine::Image* image = listImageTreasures[i].Get()) image->sprite = GradeSprite(false, grade);
}

void InGameUICollectBlockTreasure::UpdateTargetCount(int _targetCount, int param1) {
    const int index = FoundIndex(g1Count, g2Count, g3Count, _targetCount, param1);
    if (index < 0 || index >= static_cast<int>(listImageTreasures.size())) return;
    engine::Image* image = listImageTreasures[static_cast<size_t>(index)].Get();
    if (!image) return;
    image->sprite = GradeSprite(true, param1);
    engine::Transform* t = image->transform();
    // Ends a pulse still running before the scale is set; SetTarget below ties the new one to t so
    // a later Kill finds it.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::one());
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Scale(t, 2.0f, 0.2f));
    s.Append(engine::Tweens::Scale(t, 1.0f, 0.2f));
    s.SetTarget(t);
}
