#pragma once
// A plain column of map segments for the current 30-level block, built once when the screen
// starts (the highest segment first), for short lists.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "screens/lobby/LevelCellView.h"

class ChoiceLevelScreen : public engine::Behaviour {
public:
    static constexpr int CELL_COUNT = 6;

    std::shared_ptr<const engine::Template> CellPrefab;
    engine::Ref<engine::Transform> CellContent;
    engine::Ref<engine::RectTransform> ContentRect;
    std::vector<engine::Ref<LevelCellView>> _listCell;

    void UpdateCell();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("CellPrefab", &ChoiceLevelScreen::CellPrefab);
        f.Field("CellContent", &ChoiceLevelScreen::CellContent);
        f.Field("ContentRect", &ChoiceLevelScreen::ContentRect);
    }

protected:
    void Start() override;
};
