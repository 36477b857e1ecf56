#pragma once
// The withdrawal records (WITH_DRAWAL_RECORD 4): one row per record, in the list's order,
// under the column captions. Opened without parameters it lists the player's withdrawals as
// they were when it opened; an opener may pass its own list as "RecordItemList" (a
// std::vector<RecordItem>).
#include <optional>
#include <vector>

#include "core/model/RecordItem.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UIWithdrawalrRecord : public UIBaseView {
public:
    engine::Ref<engine::RectTransform> cellCotainer;
    engine::Ref<engine::Text> labTime;
    engine::Ref<engine::Text> labNum;
    engine::Ref<engine::Text> labState;
    // The row template, hidden once the rows are built.
    engine::Ref<engine::GameObject> itemCell;
    std::vector<RecordItem> recordList;

    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void InitView(ENUM_VIEWS id) override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("cellCotainer", &UIWithdrawalrRecord::cellCotainer);
        f.Field("labTime", &UIWithdrawalrRecord::labTime);
        f.Field("labNum", &UIWithdrawalrRecord::labNum);
        f.Field("labState", &UIWithdrawalrRecord::labState);
        f.Field("itemCell", &UIWithdrawalrRecord::itemCell);
    }

private:
    bool listGiven_ = false;
};
