#pragma once
// The reward popup: up to three rewards in a row, a claim button and a double-by-video
// button. The opener grants the reward before it opens the popup; the popup only shows it,
// flies its coins into the coin bar and, after a finished video, grants it once more.
#include <array>
#include <vector>

#include "core/RewardItemData.h"
#include "core/ServerItemIndex.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupRewardItems : public Popup {
public:
    engine::Ref<engine::Transform> gridRoot;
    std::vector<engine::Ref<engine::Image>> ImageRewardItem;
    std::vector<engine::Ref<engine::GameObject>> items;
    std::vector<engine::Ref<engine::Text>> TextRewardValue;
    std::array<ServerItemIndex, 3> rewardItemIndex{ServerItemIndex::None, ServerItemIndex::None,
                                                   ServerItemIndex::None};
    std::vector<int> RewardCount{0, 0, 0};
    RewardItemData recvedRewardItemData;
    engine::Ref<engine::Text> textClaim;
    engine::Ref<engine::Text> textDouble;

    // The one form openers use, right after Open.
    void SetData(ServerItemIndex item_index, int value = 1);
    void SetData(int item_index, int value, int buffTimeSec);
    void SetData(const std::vector<RewardItemData>& data);

    void OnPressClaim();
    void OnPressDoubleRewardForWatchAD();
    void OnEventClose() override;
    // The finished double-by-video: the reward once more, then this popup closes.
    void RecevieRewardWatchAD();

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("gridRoot", &PopupRewardItems::gridRoot);
        f.Field("ImageRewardItem", &PopupRewardItems::ImageRewardItem);
        f.Field("items", &PopupRewardItems::items);
        f.Field("TextRewardValue", &PopupRewardItems::TextRewardValue);
        f.Field("RewardCount", &PopupRewardItems::RewardCount);
        f.Field("textClaim", &PopupRewardItems::textClaim);
        f.Field("textDouble", &PopupRewardItems::textDouble);
        f.Method("OnPressClaim", &PopupRewardItems::OnPressClaim);
        f.Method("OnPressDoubleRewardForWatchAD", &PopupRewardItems::OnPressDoubleRewardForWatchAD);
    }

protected:
    void Start() override;

private:
    void ShowSlots(int n);
    void FillSlot(int i, ServerItemIndex item, int value);
};
