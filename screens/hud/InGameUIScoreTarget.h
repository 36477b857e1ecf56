#pragma once
// A bonus level's next score target with the picture of the reward it pays; reaching a
// target moves the widget on to the next one.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class InGameUIScoreTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Image> ImageRewardItemTarget;
    std::vector<int> itemIndex;  // ServerItemIndex of each target's reward
    int reachedTargetPointIndex = 0;
    std::vector<int> scoreTargetPoint;
    engine::Ref<engine::Text> TextTargetScore;

    // Refused (logged, nothing changed) for an empty item list.
    void SetData(const std::vector<int>& starPoint, const std::vector<int>& bonusRewardItemIndex);
    void UpdateScore(int score);
    void ChangeTarget(int targetPointIndex);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ImageRewardItemTarget", &InGameUIScoreTarget::ImageRewardItemTarget);
        f.Field("TextTargetScore", &InGameUIScoreTarget::TextTargetScore);
    }

private:
    void ShowItem(int i);
    void ShowScore(int i);
};
