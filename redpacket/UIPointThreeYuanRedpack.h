#pragma once
// The small level-cash reward of the Chinese mode (PointThreeYuanRedpack 40): the first of the
// withdrawal options 11 to 19 the player holds, withdrawn after its number of rewarded videos.
// The videos watched are counted in one stored counter, kept until a withdrawal is sent.
#include <memory>
#include <vector>

#include "core/model/ModelRedPacketItem.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "redpacket/SmallCashFollow.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

class UIPointThreeYuanRedpack : public UIBaseView {
public:
    static constexpr const char* AdCountKey = "_MONEY_REWARD_AD_COUNT";
    static constexpr int kFirstOption = 11;
    static constexpr int kLastOption = 19;
    static constexpr int kWithdrawMaxLevel = 100;

    engine::Ref<engine::GameObject> returnGameBtn;
    engine::Ref<engine::GameObject> withdrawBtn;
    engine::Ref<engine::GameObject> recordBtn;
    engine::Ref<engine::Text> taskLab;
    engine::Ref<engine::Image> redImg;
    std::vector<std::shared_ptr<const engine::Sprite>> moneySprites;
    int requirePlayCount = 1;
    ModelRedPacketItem item;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void ViewRefresh();
    void SetBtnActive(bool flag);
    void WithdrawClick();
    void RecordClick();
    void CloseClick();
    // A small-cash video completed.
    void OnVideoDone();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("returnGameBtn", &UIPointThreeYuanRedpack::returnGameBtn);
        f.Field("withdrawBtn", &UIPointThreeYuanRedpack::withdrawBtn);
        f.Field("recordBtn", &UIPointThreeYuanRedpack::recordBtn);
        f.Field("taskLab", &UIPointThreeYuanRedpack::taskLab);
        f.Field("redImg", &UIPointThreeYuanRedpack::redImg);
        f.Field("moneySprites", &UIPointThreeYuanRedpack::moneySprites);
        f.Method("WithdrawClick", &UIPointThreeYuanRedpack::WithdrawClick);
        f.Method("RecordClick", &UIPointThreeYuanRedpack::RecordClick);
        f.Method("CloseClick", &UIPointThreeYuanRedpack::CloseClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FollowWithdrawal();
    static void RefreshHubButton();
    SmallCashFollow follow_;
};
