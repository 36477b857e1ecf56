/*
 * Shows the scratch-cash balance, lets one of the fixed amounts be picked, and compares the pick
 * with the balance when the withdraw button is pressed. The balance is read from ScratchCardData
 * each time it is shown or checked, so this view keeps no copy that could go stale. selectIndex
 * carries the pick from ClickSelectIndex to ClickWithdrwal.
 */
#include "screens/views/ScratchCardWithdrawalView.h"

#include "activities/ScratchCardData.h"
#include "core/LocalizeUtil.h"
#include "core/model/RecordItem.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ScratchCardWithdrawalView);

namespace {

void ScratchCashText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

void ScratchCardWithdrawalView::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    // closedByLayer can already be set once the base InitView returns; the rest of the set-up is
    // then skipped.
    if (closedByLayer) return;
    ClickSelectIndex(0);
    ShowBalance();
    ScratchCashText(textTitle, LocalizeUtil::GetText("scratcCardWithdraw"));
    ScratchCashText(textNumTitle, LocalizeUtil::GetText("withdrawNum"));
    ScratchCashText(textRecord, LocalizeUtil::GetText("exchange_record"));
    ScratchCashText(textOptions, LocalizeUtil::GetText("withdrawCommon"));
    ScratchCashText(textBtn, LocalizeUtil::GetText("redtip54"));
    ScratchCashText(money1, LocalizeUtil::GetText("Text_rmb", std::to_string(amounts[0])));
    ScratchCashText(money2, LocalizeUtil::GetText("Text_rmb", std::to_string(amounts[1])));
    ScratchCashText(money3, LocalizeUtil::GetText("Text_rmb", std::to_string(amounts[2])));
}

void ScratchCardWithdrawalView::ShowBalance() {
    ScratchCashText(textNumber, LocalizeUtil::GetText("Text_rmb", ScratchCardData::moneyAmount));
}

void ScratchCardWithdrawalView::OnEnable() {
    OrvikAdManager::ShowNativeAd();
    ShowBalance();
}

void ScratchCardWithdrawalView::OnDisable() { OrvikAdManager::HideNativeAd(); }

void ScratchCardWithdrawalView::RefreshView() { ShowBalance(); }

void ScratchCardWithdrawalView::ClickSelectIndex(int index) {
    // ClickWithdrwal indexes amounts with selectIndex without a check of its own, so an index
    // outside 0 to 2 is dropped here and the earlier pick stays.
    if (index < 0 || index >= static_cast<int>(amounts.size())) return;
    // Every image is repainted, so the former pick loses its highlight: with index 1, images 0 and
    // 2 go back to normal.
    for (size_t i = 0; i < imgList.size(); ++i)
        if (engine::Image* img = imgList[i].Get()) img->sprite = static_cast<int>(i) == index ? selected : normal;
    selectIndex = index;
}

void ScratchCardWithdrawalView::ClickRecord() {
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return;
    // No record reply yet: an empty list, not the red-packet withdrawals.
    const std::optional<std::vector<RecordItem>>& records = ScratchCardData::scratchRecordList;
    layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD, ViewParams{{"RecordItemList", records.value_or(std::vector<RecordItem>{})}});
}

void ScratchCardWithdrawalView::ClickWithdrwal() {
    // The comparison is strict: with the second amount picked, 5, a balance of 4.5 brings up the
    // message and a balance of exactly 5 does not.
    if (ScratchCardData::moneyAmount < static_cast<float>(amounts[static_cast<size_t>(selectIndex)]))
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("money_need"), 30);
}

void ScratchCardWithdrawalView::CloseView() {
    UIBaseView::CloseView();
    ViewContoller::RefreshView(ENUM_VIEWS::ScratchCardMain);
}
