#pragma once
// The pop-in of granted items above the popups: each item pops up in turn at its slot with a
// burst, and coins fly on into the coin bar. The view removes itself once everything settled.
#include <map>
#include <string>
#include <vector>

#include "core/ServerItemIndex.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

class ShowRewardView : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/ShowRewardView";

    // Coin, hammer, candy pack, shuffle, horizontal bomb, vertical bomb.
    std::vector<std::string> rewardImg;
    engine::Ref<engine::GameObject> rewardItem;  // an image with a child "Text"
    engine::Ref<engine::GameObject> liziEffect;
    std::vector<engine::Vector2> posList;
    engine::Ref<engine::GameObject> reawrdContainer;
    float delayTime = 0.8f;
    std::map<ServerItemIndex, std::string> imgDic;

    // Makes the view under the popup layer and pops the items up; null when the template is
    // missing. Kinds without a sprite are left out.
    static ShowRewardView* LoadPrefab(const std::vector<ServerItemIndex>& rewardKeyList,
                                      const std::vector<int>& rewardNumList);
    void ShowReward(const std::vector<ServerItemIndex>& rewardKeyList, const std::vector<int>& rewardNumList);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("rewardImg", &ShowRewardView::rewardImg);
        f.Field("rewardItem", &ShowRewardView::rewardItem);
        f.Field("liziEffect", &ShowRewardView::liziEffect);
        f.Field("posList", &ShowRewardView::posList);
        f.Field("reawrdContainer", &ShowRewardView::reawrdContainer);
        f.Field("delayTime", &ShowRewardView::delayTime);
    }

protected:
    void OnDestroy() override;

private:
    engine::Routine PopIn(ServerItemIndex kind, int count, engine::Vector2 at, int index, bool last);
    int flights_ = 0;  // coin flights still starting from this view
    bool holdsCoins_ = false;
    bool coinsHanded_ = false;  // the coin flight was handed to the UI manager
};
