#pragma once
// One goal of the HUD: the goal's icon, the count still to collect and a check mark once the
// goal is met.
#include <memory>

#include "board/level/LevelCodes.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class InGameUICollectBlock : public engine::Behaviour {
public:
    CollectBlockType collectType = CollectBlockType::Null;
    engine::Ref<engine::Image> ImageTarget;
    engine::Ref<engine::GameObject> ObjCheck;
    int targetCount = 0;
    engine::Ref<engine::Text> TextTargetCount;

    virtual void SetData(CollectBlockType _collectType, int _targetCount, std::shared_ptr<const engine::Sprite> sprite);
    virtual void UpdateTargetCount(int _targetCount, int param1);
    virtual void Reset();

    // The count a goal shows: the rescue characters left on the board for a rescue goal
    // (outside the editor's test play), else the count floored at 0.
    static int ShownCount(CollectBlockType type, int count, bool inTestPlay, int rescueOnBoard);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ImageTarget", &InGameUICollectBlock::ImageTarget);
        f.Field("ObjCheck", &InGameUICollectBlock::ObjCheck);
        f.Field("TextTargetCount", &InGameUICollectBlock::TextTargetCount);
    }

private:
    void ShowCheck(bool on);
    void Pulse(engine::Transform* t);
};
