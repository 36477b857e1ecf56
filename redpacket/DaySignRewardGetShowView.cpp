/*
 * Shows the current sign-in day's reward and pays it out when the popup closes. InitView copies
 * the day, kind and amount into members and picks the icon and texts by kind; CloseView works from
 * those copies, records the day, pays by kind and opens the calendar view. Boosters and coins go
 * through PlayerDataManager, while the red packet and the money page go out as player events. A
 * popup the layer has already closed neither reads a reward nor pays one.
 */
#include "redpacket/DaySignRewardGetShowView.h"

#include <string>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(DaySignRewardGetShowView);

namespace {

void DaySignShow(const engine::Ref<engine::GameObject>& icon, bool shown) {
    if (engine::GameObject* go = icon.Get()) go->SetActive(shown);
}

}  // namespace

void DaySignRewardGetShowView::InitView(ENUM_VIEWS eNUM) {
    UIBaseView::InitView(eNUM);
    // The base InitView may leave the view closed by its layer; stopping here keeps the ad from
    // being shown for it, and CloseView tests the same flag.
    if (closedByLayer) return;
    if (engine::Text* t = btnText.Get()) t->SetText(LocalizeUtil::GetText("happy_get"));
    curDay = DataManager::GetCurSignDay();
    const std::vector<RewardMap>& rewards = UIDaySignView::GetRewardList();
    // A day outside the list gives a default RewardMap instead of an out-of-range read. The entry
    // is copied, so later changes to the list do not reach this popup.
    const RewardMap reward = curDay >= 0 && curDay < static_cast<int>(rewards.size()) ? rewards[curDay] : RewardMap{};
    rateResKey = reward.key;
    rewardNum = reward.value;
    // All icons go dark first, so each case below only has to light its own.
    for (const auto* icon : {&iconCandy, &iconHammer, &iconCoin, &iconMonypage, &iconRedpack, &iconVBomb, &iconHBomb})
        DaySignShow(*icon, false);
    std::string first, second;
    const std::string count = std::to_string(rewardNum);
    switch (rateResKey) {
        case ResKey::Coin:
            first = LocalizeUtil::GetText("GetCoinInCome", count);
            DaySignShow(iconCoin, true);
            break;
        case ResKey::Redpack: {
            DaySignShow(iconMonypage, false);
            DaySignShow(iconRedpack, true);
            score = rewardNum;
            RedPacketData* data = RedPacketData::Instance.Get();
            const int balance = data ? data->score : 0;
            // The shipped texts read in points with the money beside the balance, in both modes.
            first = LocalizeUtil::GetText("Congratulation", std::to_string(score));
            // The balance is read before the reward is sent, which happens on closing, so it does
            // not include it. Dividing by 10000 turns 12500 points into 1.25.
            second = LocalizeUtil::GetText("Approximate", {std::to_string(balance), Format("{0:F2}", balance / 10000.0)});
            break;
        }
        case ResKey::MoneyPage:
            first = LocalizeUtil::GetText("get_money_tip");
            DaySignShow(iconRedpack, true);
            DaySignShow(iconMonypage, true);
            break;
        case ResKey::BoosterCandyPack:
            first = LocalizeUtil::GetText("CongratulationCandy", count);
            DaySignShow(iconCandy, true);
            break;
        case ResKey::BoosterHammer:
            first = LocalizeUtil::GetText("CongratulationHammer", count);
            DaySignShow(iconHammer, true);
            break;
        case ResKey::BoosterVBomb:
            first = LocalizeUtil::GetText("CongratulationVBomb", count);
            DaySignShow(iconVBomb, true);
            break;
        case ResKey::BoosterHBomb:
            first = LocalizeUtil::GetText("CongratulationHBomb", count);
            DaySignShow(iconHBomb, true);
            break;
        case ResKey::None:
            break;
    }
    if (engine::Text* t = jiText1.Get()) t->SetText(first);
    if (engine::Text* t = jiText2.Get()) t->SetText(second);
    OrvikAdManager::ShowNativeAd();
}

void DaySignRewardGetShowView::CloseView() {
    // One pass records one day, however often the button is pressed before the view goes.
    if (granted_ || closedByLayer) return;
    granted_ = true;
    // The day is recorded before the payout, and granted_ is already set, so a repeated call from
    // here on returns at once.
    UIBaseView::CloseView();
    DataManager::UpdateSignDay();
    PlayerDataManager* player = PlayerDataManager::Instance();
    auto grant = [&](ServerItemIndex item) {
        if (player) player->RewardServerItem(item, rewardNum, ItemEarnedBy::Redpacket_Sign, -1, false);
    };
    switch (rateResKey) {
        case ResKey::Coin: grant(ServerItemIndex::Coin); break;
        case ResKey::BoosterCandyPack: grant(ServerItemIndex::BoosterCandyPack); break;
        case ResKey::BoosterHammer: grant(ServerItemIndex::BoosterHammer); break;
        case ResKey::BoosterVBomb: grant(ServerItemIndex::BoosterVBomb); break;
        case ResKey::BoosterHBomb: grant(ServerItemIndex::BoosterHBomb); break;
        case ResKey::Redpack:
            // The event carries no amount from this popup: rewardNum feeds only the text for this
            // kind.
            RedPacketData::SendPlayerEvent(100, RedPacketData::GET_SIGNREWARD_COUNT, 0, 1);
            break;
        case ResKey::MoneyPage:
            RedPacketData::SendPlayerEvent(100, RedPacketData::GET_SIGNCASH_COUNT, 0, 1);
            // Marks the first money-page task as finished in the local list by raising its count
            // to the target, for example from 0 to 1 when taskCount is 1.
            if (RedPacketData* data = RedPacketData::Instance.Get())
                for (RedPacketTaskModel& task : data->taskLisk)
                    if (task.taskId == static_cast<int>(RedPacketData::EventTaskID::MONEY_PAGE)) {
                        task.taskFinishCount = task.taskCount;
                        // Leaves only the loop, so the reward list is still cleared afterwards.
                        break;
                    }
            UIDaySignView::rewardList.clear();
            break;
        case ResKey::None:
            break;
    }
    // Passes the day taken at opening rather than asking DataManager again, since UpdateSignDay
    // has run in between.
    if (ViewContoller* layer = ViewContoller::_instance.Get())
        layer->CreateView(ENUM_VIEWS::DaySignedView, ViewParams{{"isSigned", false}, {"curDay", curDay}});
}

void DaySignRewardGetShowView::OnDisable() { OrvikAdManager::HideNativeAd(); }
