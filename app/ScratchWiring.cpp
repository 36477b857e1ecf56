// The scratch-card store reaches the view layer, the money tips and the profit store's ranking.
#include "activities/ScratchCardData.h"
#include "app/GameHooks.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "redpacket/MoneyPopTip.h"
#include "ui/ViewContoller.h"

void InstallScratchHooks() {
    ScratchCardDataHooks& h = ScratchCardData::hooks;
    // The layer is looked up at each call; without one there is no loading state to end and the
    // call is dropped.
    h.stopLoading = [] {
        if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->StopLoading();
    };
    h.openScratchView = [](const ScratchPrize& prize) {
        ViewContoller* layer = ViewContoller::_instance.Get();
        // One scratch view at a time: a prize that arrives while the view is there opens no second
        // one, and its values are not passed to the first.
        if (!layer || ViewContoller::IsContainView(ENUM_VIEWS::ScratchCardView)) return;
        // The view gets the prize as named values, so these keys must match the ones it reads.
        layer->CreateView(ENUM_VIEWS::ScratchCardView, ViewParams{{"cate", prize.cate},
                                                                  {"count", prize.count},
                                                                  {"type", prize.type},
                                                                  {"scratchId", prize.scratchId}});
    };
    h.refreshMain = [] { ViewContoller::RefreshView(ENUM_VIEWS::ScratchCardMain); };
    h.refreshWithdrawal = [] { ViewContoller::RefreshView(ENUM_VIEWS::ScratchCardWithdrawalView); };
    // Takes the key of a text, not the text itself: a ready-made message passed here would be
    // looked up as a key.
    h.showMessage = [](const std::string& key) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText(key), 30);
    };
    h.showAddAmount = [](float amount) { MoneyPopTip::ShowAddAmount(amount); };
    // The request is sent through the client handed in by the caller, so the hook needs no lookup
    // of its own and no null check.
    h.sendTodayRanking = [](RedPacketData& client) { client.SendGetRankingRequest(RANKINGTYPE_SCRATCH_TODAY, 0, 49, true); };
}
