// The number lottery's store reaches its panels: the main panel, the records panel and the
// window host's tip.
#include "activities/RaidersData.h"
#include "app/GameHooks.h"
#include "core/LocalizeUtil.h"
#include "screens/views/CommonWindowManager.h"
#include "screens/views/RaidersHistoryManager.h"
#include "screens/views/RaidersViewaManager.h"

// Each hook looks its panel up when it is called, not when it is installed, so the hooks can go in
// before there is a panel, and a call that finds none does nothing.
void InstallLotteryHooks() {
    RaidersDataHooks& h = RaidersData::hooks;
    h.updateView = [] {
        if (RaidersViewaManager* view = RaidersViewaManager::Instance.Get()) view->UpdateView();
    };
    h.isTlepre = [] {
        const RaidersViewaManager* view = RaidersViewaManager::Instance.Get();
        // Without a main panel the answer is false, so the store must not read false as proof that
        // a panel is there.
        return view && view->GetTlepreState();
    };
    h.exchangeNumber = [](int begin, int count) {
        if (RaidersViewaManager* view = RaidersViewaManager::Instance.Get()) view->ExchangeNumber(begin, count);
    };
    h.openLotteryView = [] {
        if (RaidersViewaManager* view = RaidersViewaManager::Instance.Get()) view->OpenRaidersLotteryView();
    };
    h.updateMyList = [] {
        if (RaidersHistoryManager* history = RaidersHistoryManager::Instance.Get()) history->UpdateMyList();
    };
    h.showRefusal = [](const std::string& retMsg) {
        // The refusal goes through the window host, so it needs no lottery panel. retMsg is shown
        // as it comes, while the texts around it are looked up by key.
        if (CommonWindowManager* host = CommonWindowManager::Instance.Get())
            host->OpenWindow(WindowEnums::SimpleTip, LocalizeUtil::GetText("Text_option_title"), retMsg,
                             LocalizeUtil::GetText("wheel_label_11"));
    };
}
