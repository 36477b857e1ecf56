/*
 * Draws the seven-day sign-in calendar and plays the animation for the day being signed.
 * GetRewardList settles the rewards, and its seventh entry decides whether day 7 shows the money
 * page or the second-round mark; InitView and DrawDay both test that entry. InitView first draws
 * the days in their still state and only then animates or marks the current one, since
 * ShowGetReward starts from an unsigned day. Day indexes are zero-based in the code and one-based
 * in the texts.
 */
#include "redpacket/UIDaySignView.h"

#include <string>

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"

VEX_REGISTER_COMPONENT(UIDaySignView);

namespace {

const engine::Color kDaySignOpenLabel(101 / 255.0f, 91 / 255.0f, 73 / 255.0f, 1);

// An index outside the list gives null, so a calendar with fewer widgets than days is drawn as far
// as it goes.
template <class T>
T* DaySignAt(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].Get() : nullptr;
}

}  // namespace

const std::vector<RewardMap>& UIDaySignView::GetRewardList() {
    if (!rewardList.empty()) return rewardList;
    RedPacketData* data = RedPacketData::Instance.Get();
    const RedPacketTaskModel* redpack =
        data ? data->GetTaskData(static_cast<int>(RedPacketData::EventTaskID::SEVENT_SIGN)) : nullptr;
    const RedPacketTaskModel* moneyPage =
        data ? data->GetTaskData(static_cast<int>(RedPacketData::EventTaskID::MONEY_PAGE)) : nullptr;
    rewardList = {{ResKey::BoosterCandyPack, 1}, {ResKey::Coin, 2}, {ResKey::BoosterHammer, 1},
                  {ResKey::BoosterVBomb, 1},     {ResKey::BoosterHBomb, 1},
                  {ResKey::Redpack, redpack ? redpack->prize : kDefaultRedpack}};
    // Day 7 has three outcomes: no money page task gives the default red packet; a finished one
    // gives the sign-in task's prize, if that task exists; anything else gives the money page.
    // With a taskCount of 1, a taskFinishCount of 0 keeps the money page and 1 switches to the red
    // packet.
    if (!moneyPage) rewardList.push_back({ResKey::Redpack, kDefaultRedpack});
    else if (moneyPage->taskFinishCount >= moneyPage->taskCount && redpack) rewardList.push_back({ResKey::Redpack, redpack->prize});
    else rewardList.push_back({ResKey::MoneyPage, 0});
    return rewardList;
}

void UIDaySignView::InitView(ENUM_VIEWS eNUM, const ViewParams& dic) {
    UIBaseView::InitView(eNUM);
    if (closedByLayer) return;
    const std::vector<RewardMap>& rewards = GetRewardList();
    const bool moneyPageDay = rewards.size() >= kDays && rewards[kDays - 1].key == ResKey::MoneyPage;
    if (!moneyPageDay) {
        if (engine::GameObject* day7 = DaySignAt(objRewardList, kDays - 1)) day7->SetActive(false);
        if (engine::GameObject* second = secondRoundSign.Get()) second->SetActive(true);
    } else if (engine::GameObject* second = secondRoundSign.Get()) {
        second->SetActive(false);
    }
    // Zero-based: a curDay of 2 draws days 1 and 2 as signed, treats day 3 as current and shows 3
    // as the day count. A missing value counts as 0.
    curSignDay = ParamInt(dic, "curDay").value_or(0);
    if (engine::Text* t = title.Get()) t->SetText(LocalizeUtil::GetText("SignTitle"));
    if (engine::Text* t = des.Get()) t->SetText(LocalizeUtil::GetText("SignDes"));
    if (engine::Text* t = labSignDays.Get()) t->SetText(LocalizeUtil::GetText("SignedDay", std::to_string(curSignDay + 1)));
    for (int i = 0; i < kDays && i < static_cast<int>(rewards.size()); ++i) {
        if (engine::Text* t = DaySignAt(labDayList, i)) t->SetText(LocalizeUtil::GetText("SignDayNum" + std::to_string(i + 1)));
        if (engine::Text* t = DaySignAt(labRewardNumList, i)) {
            // The money page's list value is 0, so its amount is written here as 10 instead.
            if (i == kDays - 1 && rewards[i].key == ResKey::MoneyPage) t->SetText(LocalizeUtil::GetText("rmb_yuan", "10"));
            else t->SetText(std::to_string(rewards[i].value));
        }
        DrawDay(i, i < curSignDay);
    }
    auto isSigned = dic.find("isSigned");
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // such an entry counts as not signed.
    const bool signedAlready = isSigned != dic.end() && std::any_cast<bool>(&isSigned->second) &&
                               *std::any_cast<bool>(&isSigned->second);
    // A curDay of kDays or more leaves the whole calendar drawn as signed, with nothing to
    // animate.
    if (curSignDay >= 0 && curSignDay < kDays) {
        if (signedAlready) DrawDay(curSignDay, true);
        else ShowGetReward(curSignDay);
    }
    OrvikAdManager::ShowNativeAd();
}

void UIDaySignView::DrawDay(int index, bool signedDay) {
    const bool moneyPageDay = index == kDays - 1 && GetRewardList().size() >= kDays &&
                              GetRewardList()[kDays - 1].key == ResKey::MoneyPage;
    if (engine::Image* mark = DaySignAt(objSignList, index)) {
        mark->gameObject()->SetActive(signedDay);
        mark->SetFillAmount(1);
    }
    if (engine::Text* t = DaySignAt(labRewardNumList, index)) {
        t->gameObject()->SetActive(!signedDay);
        t->SetAlpha(1);
    }
    // Day 7's picture stays hidden behind the second-round mark unless it is the money page.
    if (engine::GameObject* picture = DaySignAt(objRewardList, index); picture && (index < kDays - 1 || moneyPageDay))
        picture->SetActive(!signedDay);
    if (engine::Text* t = DaySignAt(labDayList, index)) t->color = signedDay ? engine::Color::white() : kDaySignOpenLabel;
    if (engine::Image* bg = DaySignAt(itemBgList, index)) bg->color = engine::Color(1, 1, 1, signedDay ? 1.0f : 0.0f);
}

void UIDaySignView::ShowGetReward(int index) {
    SoundSFX::Play(SFXIndex::Combo_1);
    engine::Image* mark = DaySignAt(objSignList, index);
    if (mark) {
        mark->gameObject()->SetActive(true);
        mark->SetFillAmount(0);
    }
    // The tweens outlive this call, so the closure holds a Ref and stops if the view has gone by
    // then.
    engine::Ref<UIDaySignView> self(this);
    auto rest = [self, index] {
        UIDaySignView* view = self.Get();
        if (!view) return;
        if (engine::Image* m = DaySignAt(view->objSignList, index)) engine::Tweens::FillAmount(m, 1, 1);
        if (engine::Text* t = DaySignAt(view->labDayList, index)) engine::Tweens::ToColor(t, engine::Color::white(), 1);
        if (engine::Text* t = DaySignAt(view->labRewardNumList, index)) engine::Tweens::Fade(t, 0, 1);
    };
    // The background fades in first, and the mark, label and number follow together when it
    // completes; without a background they start at once.
    if (engine::Image* bg = DaySignAt(itemBgList, index))
        engine::Tweens::ToColor(bg, engine::Color(1, 1, 1, 1), 1).OnComplete(rest);
    else
        rest();
}

void UIDaySignView::OnEnable() {
    // The flag limits the picture swap to the first enable in Chinese mode.
    if (!chineseImagesSet_ && RedPacketData::IsChineseRedPacket()) {
        chineseImagesSet_ = true;
        Util::RestImg(img1.Get(), "Art/RedPacket/Icons/redpacket_icon_redpacket_cn");
        Util::RestImg(img2.Get(), "Art/RedPacket/Calendar/uis_ten_yuan_cn");
    }
}

void UIDaySignView::OnDisable() { OrvikAdManager::HideNativeAd(); }
