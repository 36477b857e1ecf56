/*
 * Fills the invite page in InitView and answers its share button. The amounts pass through
 * RuleValues, which merges the invite task, the binding prize and fixed defaults into one ordered
 * list that feeds both the rule text and the reward number. Sharing goes to WeChat when it is
 * installed and ends in a message box otherwise. The native ad is shown and hidden with the page.
 */
#include "redpacket/UIApprenticeView.h"

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/WechatManager.h"
#include "redpacket/ShareData.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UIApprenticeView);

// The order is fixed, since the rule text takes the values as a list and InitView reads values[1]
// as the prize per friend. The defaults stay when the client or the task is missing.
std::vector<std::string> UIApprenticeView::RuleValues() {
    RedPacketData* data = RedPacketData::Instance.Get();
    const RedPacketTaskModel* task = data ? data->GetTaskData(ShareData::ShareLevelTaskId) : nullptr;
    std::vector<std::string> values{"10", "10000", "30000"};
    if (task) {
        values[0] = task->target.targetExtra > 0 ? std::to_string(task->target.targetExtra) : "10";
        values[1] = std::to_string(task->prize);
        // Multiplied as long long, so a large prize times its count does not overflow an int. A
        // prize of 10000 with a taskCount of 3 gives 30000.
        values[2] = std::to_string(static_cast<long long>(task->prize) * task->taskCount);
    }
    values.push_back(std::to_string(ShareData::GetBingInvitePrize()));
    return values;
}

void UIApprenticeView::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    const std::pair<engine::Text*, const char*> labels[] = {{labInviteKey.Get(), "apprenticeView_code"},
                                                            {labInviteBtn.Get(), "apprenticeView_collect"},
                                                            {labInviteTip.Get(), "apprenticeView_code_tip"},
                                                            {labInviteTitle.Get(), "apprenticeView_rule_title"}};
    for (const auto& [text, key] : labels)
        if (text) text->SetText(LocalizeUtil::GetText(key));
    const std::vector<std::string> values = RuleValues();
    if (engine::Text* t = lbaInviteRule.Get()) t->SetText(LocalizeUtil::GetText("apprenticeView_rule_content", values));
    if (engine::Text* t = labInviteValue.Get()) {
        // The code comes from the server: plain text.
        t->supportRichText = false;
        RedPacketData* data = RedPacketData::Instance.Get();
        t->SetText(data ? data->inviteCode : std::string());
    }
    if (engine::Text* t = labInviteRewardNum.Get()) t->SetText(values[1]);
}

void UIApprenticeView::InviteClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    engine::Log::Info("share invite code");
    if (WechatManager::IsWXAppInstalled()) {
        WechatManager::RequestShareInviteCode();
        // Sent right after the share request, so it counts requests rather than finished shares.
        RedPacketData::SendPlayerEvent(RedPacketData::FINISH_COUNT, RedPacketData::SHARE_WXSHARELINK_COUNT, 0, 1);
    } else {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("Text_install_wechat"), 30);
    }
}

void UIApprenticeView::OnEnable() { OrvikAdManager::ShowNativeAd(); }
void UIApprenticeView::OnDisable() { OrvikAdManager::HideNativeAd(); }
