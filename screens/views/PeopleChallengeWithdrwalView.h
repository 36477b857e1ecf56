#pragma once
// The challenge cash (view 54): the amount held and the withdrawal tickets with the times
// each is left, and a close button. It sends nothing; the withdrawal reply redraws it.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

class PeopleChallengeWithdrwalView : public UIBaseView {
public:
    engine::Ref<engine::Text> TextAmount;
    // One row per ticket, in the store's order; rows without a ticket are hidden.
    std::vector<engine::Ref<engine::GameObject>> ticketRows;
    std::vector<engine::Ref<engine::Text>> ticketAmounts;
    std::vector<engine::Ref<engine::Text>> ticketCounts;
    engine::Ref<engine::Text> TextEmpty;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void RefreshView() override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("TextAmount", &PeopleChallengeWithdrwalView::TextAmount);
        f.Field("ticketRows", &PeopleChallengeWithdrwalView::ticketRows);
        f.Field("ticketAmounts", &PeopleChallengeWithdrwalView::ticketAmounts);
        f.Field("ticketCounts", &PeopleChallengeWithdrwalView::ticketCounts);
        f.Field("TextEmpty", &PeopleChallengeWithdrwalView::TextEmpty);
    }
};
