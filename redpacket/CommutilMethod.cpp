/*
 * Passes the reward screens' questions on to the current RedPacketData instance and gives a
 * neutral answer (false, 0, an empty string or map) when there is none, so callers need no null
 * check. Ads and the close-button draw go to their own static classes and need no client.
 */
#include "redpacket/CommutilMethod.h"

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "monetization/AdDelegateBase.h"
#include "monetization/WechatManager.h"
#include "monetization/FunctionLimitData.h"

bool CommutilMethod::GetRedPacketEntry() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data && data->GetRedPacketEntry();
}

int CommutilMethod::GetAP() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? data->GetAP() : 0;
}

std::string CommutilMethod::GetInviteCode() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? data->inviteCode : std::string();
}

bool CommutilMethod::CheckAPIsEnough(int index) {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data && data->CheckAPIsEnough(index);
}

bool CommutilMethod::IsRedpacketDataContainKey(int type) {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data && data->IsRedpacketDataContainKey(type);
}

bool CommutilMethod::CheckExchangeCondition() {
    return RedPacketData::CheckExchangeCondition();
}

std::string CommutilMethod::GetMyName() {
    return RedPacketData::IsChineseRedPacket() ? WechatManager::userName : std::string();
}

const std::map<int, SignInfo>& CommutilMethod::GetAllSignData() {
    // The result is a reference, so the fallback must outlive the call; a local map would leave it
    // dangling.
    static const std::map<int, SignInfo> none;
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? data->signList : none;
}

void CommutilMethod::SendSignDataRequest(bool bIsUpdate) {
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->SendSignDataRequest(bIsUpdate);
}

void CommutilMethod::ShowRewardedAd(std::function<void()> rewardFinishCall, const std::string& eventKey) {
    AdDelegateBase::ShowRewardedAd(std::move(rewardFinishCall), eventKey);
}

bool CommutilMethod::IsFirstCloseButton(float draw) {
    // With a rate of 0.3, draws of 0.1 and 0.3 give the first button and 0.31 the second.
    return draw <= FunctionLimitData::normalCloseRate;
}

bool CommutilMethod::ShowCloseButton(engine::GameObject* closeBtn1, engine::GameObject* closeBtn2) {
    // The draw is taken once and reused, so the two buttons cannot both show or both stay hidden.
    const bool first = IsFirstCloseButton(engine::Random::value());
    if (closeBtn1) closeBtn1->SetActive(first);
    if (closeBtn2) closeBtn2->SetActive(!first);
    return first;
}
