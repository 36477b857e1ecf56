// The UI kit's hooks and the shops' way to the screens above them: the kit and the shops
// never include the ads, the red packets or the screens; this fills what they ask for.
#include "app/GameHooks.h"
#include "core/RedPacketData.h"
#include "monetization/AppEventManager.h"
#include "monetization/LocalPush.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/PopupPacks.h"
#include "redpacket/LevelPrizeClaims.h"
#include "redpacket/LevelRedData.h"
#include "ui/KitHooks.h"
#include "ui/PopupManager.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/PopupInGameItemStore.h"

namespace {

void InstallUIManagerHooks(KitHooks& h) {
    h.initLocalPush = [] { LocalPush::Init(); };
    h.clearLocalPush = [] { LocalPush::DeleteAllNotifications(); };
    h.markSessionResumed = [] {
        AppEventManager::m_TempBox().remotePushAs = AppEventEnums::SessionStartedAs::Resumed;
    };
    h.sendSessionResumed = [](int hoursAway) {
        AppEventManager* events = AppEventManager::Instance();
        events->SendAppEventPlayerSessionStart(hoursAway, AppEventEnums::SessionStartedAs::Resumed);
        events->SendAppEventPlayerADSource();
    };
    h.markCoinShopFromButton = [] {
        AppEventTempBox& box = AppEventManager::m_TempBox();
        box.coinCategory = AppEventEnums::CoinCategory::Null;
        box.adAccessedBy = AppEventEnums::AdAccessedBy::Coin_Store_Popup;
    };
    h.isBoosterSelected = [] {
        CPanelGameUI* hud = CPanelGameUI::Instance.Get();
        return hud && hud->isPlayingBoosterItem;
    };
}

void InstallViewLayerHooks(KitHooks& h) {
    h.hideNativeAd = [] { OrvikAdManager::HideNativeAd(); };
    h.sendExchangeRecordListRequest = [](RedPacketData& data) { data.SendGetExchangeRecordListRequest(); };
    h.pollLevelPrizes = [](RedPacketData& data) {
        LevelPrizeClaims::SendKept(data);
        if (LevelRedData::IsHaveLevelRedData()) return;
        for (int type : {0, 1, 2}) data.SendGetLevePrizeRequest(type);
        data.SendGetPieceColloectDataRequest();
    };
    h.sendLimitedCondRequest = [](RedPacketData& data) { data.SendGetLimitedCondRequest(); };
    h.chinesePolls.push_back([](RedPacketData& data) { data.SendGetBonusRequest(); });
    // The cash sign-in's days, which the WeChat withdrawal checks.
    h.chinesePolls.push_back([](RedPacketData& data) { data.SendCashSignDataRequest(); });
}

// The Chinese mode's invite data and commission records, on every poll.
void InstallInvitePolls(KitHooks& h) {
    h.chinesePolls.push_back([](RedPacketData& data) { data.SendGetInviteRequest(); });
    h.chinesePolls.push_back([](RedPacketData& data) { data.SendGetInvitePrizeRequest(); });
}

}  // namespace

void InstallKitHooks() {
    kitHooks = KitHooks{};
    InstallUIManagerHooks(kitHooks);
    InstallViewLayerHooks(kitHooks);
    InstallInvitePolls(kitHooks);
    PopupBoosterPack::openItemStore = [](BoosterType booster) {
        Popup* store = PopupManager::Instance()->Open(PopupType::PopupInGameItemStore);
        if (auto* items = dynamic_cast<PopupInGameItemStore*>(store)) items->SetPopup(booster, false);
    };
}
