#pragma once
// The seven-day sign-in's reward popup (DaySignedRewardView 24): today's reward of the row.
// Closing it records the day, grants the reward (items on the device, the red packet and the
// money page as player events the outbox keeps until the server has settled them) and opens
// the calendar.
#include "engine/Ref.h"
#include "redpacket/UIDaySignView.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class DaySignRewardGetShowView : public UIBaseView {
public:
    engine::Ref<engine::Text> jiText1;
    engine::Ref<engine::Text> jiText2;
    engine::Ref<engine::Text> btnText;
    engine::Ref<engine::GameObject> iconCandy;
    engine::Ref<engine::GameObject> iconHammer;
    engine::Ref<engine::GameObject> iconCoin;
    engine::Ref<engine::GameObject> iconMonypage;
    engine::Ref<engine::GameObject> iconRedpack;
    engine::Ref<engine::GameObject> iconVBomb;
    engine::Ref<engine::GameObject> iconHBomb;
    int score = 0;
    int rewardNum = 0;
    ResKey rateResKey = ResKey::None;

    // The day index taken when the popup opened.
    static inline int curDay = 0;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS eNUM) override;
    // Opened with a map (the hub passes one), it reads nothing of it.
    void InitView(ENUM_VIEWS eNUM, const ViewParams&) override { InitView(eNUM); }
    void CloseClick() { CloseView(); }
    void CloseView() override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("jiText1", &DaySignRewardGetShowView::jiText1);
        f.Field("jiText2", &DaySignRewardGetShowView::jiText2);
        f.Field("btnText", &DaySignRewardGetShowView::btnText);
        f.Field("iconCandy", &DaySignRewardGetShowView::iconCandy);
        f.Field("iconHammer", &DaySignRewardGetShowView::iconHammer);
        f.Field("iconCoin", &DaySignRewardGetShowView::iconCoin);
        f.Field("iconMonypage", &DaySignRewardGetShowView::iconMonypage);
        f.Field("iconRedpack", &DaySignRewardGetShowView::iconRedpack);
        f.Field("iconVBomb", &DaySignRewardGetShowView::iconVBomb);
        f.Field("iconHBomb", &DaySignRewardGetShowView::iconHBomb);
        f.Method("CloseClick", &DaySignRewardGetShowView::CloseClick);
    }

protected:
    void OnDisable() override;

private:
    bool granted_ = false;
};
