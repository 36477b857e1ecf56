#pragma once
// The task list (TASK_VIEW 5): the balance and the reward-server tasks as rows, built once
// when it opens from the task list as it is then. Background tasks that only configure other
// features are left out, the watch-video chain is merged into one row after the others, and an
// unfinished login task comes last. The rows are copies: the shared task list is never written.
#include <vector>

#include "core/model/RedPacketTaskModel.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UITaskView : public UIBaseView {
public:
    engine::Ref<engine::Text> labMyScoreKey;
    engine::Ref<engine::Text> labMyScoreValue;
    // In the template, not filled.
    engine::Ref<engine::Text> labMoney;
    // The row template, hidden once the rows are built.
    engine::Ref<engine::GameObject> itemcell;
    engine::Ref<engine::RectTransform> cellContainer;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void UpdateApView();

    // The rows the view shows for a task list, in order. Without any watch-video task there is
    // no merged row.
    static std::vector<RedPacketTaskModel> BuildRows(const std::vector<RedPacketTaskModel>& tasks);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("labMyScoreKey", &UITaskView::labMyScoreKey);
        f.Field("labMyScoreValue", &UITaskView::labMyScoreValue);
        f.Field("labMoney", &UITaskView::labMoney);
        f.Field("itemcell", &UITaskView::itemcell);
        f.Field("cellContainer", &UITaskView::cellContainer);
    }
};
