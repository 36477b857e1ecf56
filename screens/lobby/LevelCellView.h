#pragma once
// A map segment: six level ball slots on a stretch of the path, the lock sign above the
// 30-level block, sized by how many balls it shows.
#include <array>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "screens/lobby/UILevelBallButtonEvent.h"

// Base of the cells of the recycling lists.
class BaseScrollCell : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> cellTrans;
    // The list hands the cell its data index.
    virtual void PrivateDataCallBack(int /*index*/) {}

protected:
    void Awake() override { cellTrans = transform(); }
};

class LevelCellView : public BaseScrollCell {
public:
    static constexpr int CELL_NUM = 6;

    std::vector<int> cellHeight{0, 160, 370, 560, 820, 1050, 1136};
    std::vector<engine::Ref<UILevelBallButtonEvent>> buttonList;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::GameObject> locked;
    std::shared_ptr<const engine::Sprite> SpriteLevelBallCleared;
    int _beginIndex = 1;
    int _cellCount = CELL_NUM;

    void SetCell(int beginIndex, int cellCount);
    void RefreshCell();
    void setlocked();
    // Data index k: levels 6k + 1 on, only those up to the last level.
    void PrivateDataCallBack(int index) override;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("cellHeight", &LevelCellView::cellHeight);
        f.Field("buttonList", &LevelCellView::buttonList);
        f.Field("_rectTransform", &LevelCellView::_rectTransform);
        f.Field("locked", &LevelCellView::locked);
        f.Field("SpriteLevelBallCleared", &LevelCellView::SpriteLevelBallCleared);
    }

protected:
    void Awake() override;

private:
    // Each slot's own ball sprite, put back when a reused segment shows a level not cleared.
    std::vector<std::shared_ptr<const engine::Sprite>> normalSprites_;
};
