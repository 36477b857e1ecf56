/*
 * Fills the hook slots of the core classes (player data, tables, the reward-server client, scene
 * changes) with small lambdas that forward to the popups, the HUD, the ads and WeChat.
 * InstallGameHooks runs the installers once at boot; afterwards control comes back in through the
 * slots, when core calls them. The lambdas therefore keep no instance pointers and look their
 * target up at call time. Assigned slots are simply overwritten by a second install, while the
 * scene handlers and the afterLogin list, which are added to, are emptied of the old entries
 * first.
 */
#include "app/GameHooks.h"

#include "activities/AchievementMgr.h"
#include "activities/MarqueeController.h"
#include "activities/PlayerEventOutbox.h"
#include "activities/ScratchCardData.h"
#include "core/DataManager.h"
#include "core/MarketVersionChecker.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/ReqPacket.h"
#include "core/SceneControlManager.h"
#include "core/XMLStringManager.h"
#include "engine/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppEventManager.h"
#include "monetization/AppsFlyerTrackerCallbacks.h"
#include "monetization/AppsflyerMgr.h"
#include "monetization/DemoAds.h"
#include "monetization/DemoStore.h"
#include "monetization/FacebookManager.h"
#include "monetization/IAPManager.h"
#include "monetization/LocalPush.h"
#include "monetization/LogReporterToParse.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/ServicePopups.h"
#include "monetization/SubscribeWindow.h"
#include "monetization/WechatManager.h"
#include "redpacket/ButtonRedPacket.h"
#include "redpacket/LevelPrizeClaims.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/ShopCityLaunch.h"
#include "sdk/JavaBridge.h"
#include "monetization/FunctionLimitData.h"
#include "ui/BannerManager.h"
#include "screens/hud/CPanelGameUI.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContoller.h"
#include "screens/lobby/LevelStart.h"
#include "screens/popups/PopupRewardItems.h"

namespace {

void InstallPlayerDataHooks() {
    // Has to stay a reference: a copy would be filled and dropped, leaving the real slots as they
    // were.
    PlayerDataManagerHooks& h = PlayerDataManager::hooks;
    h.sendAppEventCoinEarned = [](int gid, int before, int get, int after, ItemEarnedBy earnedBy) {
        AppEventManager::Instance()->SendAppEventCoinEarned(gid, before, get, after, earnedBy);
    };
    // count, price and before are all plain ints, so a swapped pair would still compile and report
    // wrong figures. Keep the order the same in the slot, here and in the call.
    h.sendAppEventInGameItemEarned = [](BoosterType type, ItemEarnedBy earnedBy, int count, int price, int before) {
        AppEventManager::Instance()->SendAppEventInGameItemEarned(type, earnedBy, count, price, before);
    };
    h.trackStageLevelPassed = [](int gid) { AppsflyerMgr::TrackStageLevelPassed(gid); };
    // A plain flag, not a counter: one false releases the hold however many true calls came before
    // it.
    h.setHoldOnUpdateCoin = [](bool hold) { UIManager::holdOnUpdateCoin = hold; };
    // Player data can change while no HUD exists, for instance in the lobby; the update is then
    // skipped.
    h.updateTextBoosterCount = [] {
        if (CPanelGameUI* hud = CPanelGameUI::Instance) hud->UpdateTextBoosterCount();
    };
}

void InstallDataManagerHooks() {
    DataManagerHooks& h = DataManager::hooks;
    h.updateSubscribeButtonState = [] { SubscribeWindow::UpdateButtonState(); };
    h.onLoginDay = [] { AchievementMgr::UpdateAchieveProgress(AchievementEnum::LoginDays, 1, true); };
    h.updateSignState = [] {
        if (ButtonRedPacket* button = ButtonRedPacket::instance) button->UpdateSignState();
    };
    h.getPerAdWatchTimes = [](const std::string& adKey) { return FunctionLimitData::GetPerAdWatchTimes(adKey); };
    // Builds a new list from the ad manager's names at every call, so the caller owns what it
    // gets.
    h.adNames = [] {
        return std::vector<std::string>{OrvikAdManager::AdsName_Topon, OrvikAdManager::AdsName_Ironsource,
                                        OrvikAdManager::AdsName_GREATE};
    };
}


// Handles of this wiring's event handlers, so that installing again replaces them.
engine::EventHandle g_sceneChanging;
engine::EventHandle g_sceneChanged;

// The old handlers come off before the new ones go on, because Add's result overwrites the handle.
// Adding first would lose the old handle, and after two installs one scene change would run both
// copies. On the first install the handles are still default-made, so Remove has to accept a
// handle that was never given out.
void InstallSceneEvents() {
    SceneControlManager::SceneChanging.Remove(g_sceneChanging);
    SceneControlManager::SceneChanged.Remove(g_sceneChanged);
    g_sceneChanging = SceneControlManager::SceneChanging.Add([] { PopupManager::Instance()->CloseAllPopup(false); });
    g_sceneChanged = SceneControlManager::SceneChanged.Add([] {
        // This handler runs at every scene change, not just the first, so the calls in it have to
        // bear being repeated.
        MarqueeController::UpdatePosition();
        // The services that live for the whole run, from the first scene on.
        LogReporterToParse::instance();
        IOSLocalPushManager::Create();
    });
}

// Messages the Java side sends to named objects of the game.
void InstallJavaMessages() {
    sdk::JavaBridge::SetMessageReceiver([](const std::string& object, const std::string& method,
                                           const std::string& text) {
        // Object and method are tested together here: a message to this object with another method
        // name falls through to the final branch and is logged as having no receiver.
        if (object == IOSLocalPushManager::ObjectName && method == "AuthorizationBack") {
            IOSLocalPushManager::AuthorizationBack(text);
        } else if (object == "WechatManager" && WechatManager::Instance.Get()) {
            // A false result means the manager does not know the method. With no WeChat manager
            // alive the message never gets here and ends in the branch below.
            if (!WechatManager::Instance.Get()->ReceiveMessage(method, text))
                engine::Log::Error("WechatManager: no message " + method);
        } else {
            engine::Log::Error("JavaBridge: no receiver for " + object + "." + method);
        }
    });
}

}  // namespace

void InstallRedPacketDataHooks() {
    // These slots are static and shared by whichever client is alive; the hooks that act on one
    // client are handed it as an argument.
    RedPacketDataHooks& h = RedPacketData::hooks;
    h.setDefaultAdsList = [] { RedPacketData::SetDefaultAdsList(); };
    h.redpacketDataChanged = [] {
        if (ButtonRedPacket* hub = ButtonRedPacket::instance.Get()) hub->UpdatePointThreeBtn();
    };
    h.sendLoginEvent = [](RedPacketData& data) { data.SendLoginEvent(); };
    h.sendSignDataRequest = [](RedPacketData& data) { data.SendSignDataRequest(false); };
    h.sendGetTaskListRequest = [](RedPacketData& data) { data.SendGetTaskListRequest(); };
    h.sendClaimInvitePrize = [](RedPacketData& data) { data.SendClaimInvitePrizeRequest(); };
    h.hasChannelData = [] { return AppsFlyerTrackerCallbacks::HasChannelData(); };
    h.getMediaSource = [] { return AppsFlyerTrackerCallbacks::GetMediaSource(); };
    h.trackEvent = [](const std::string& name, const std::string& values) { ShopCityLaunch::TrackEvent(name, values); };
    h.getPlayerCoins = [] { return ShopCityLaunch::GetPlayerCoins(); };
    h.exchangeUpdateCoin = [](int charge) { ShopCityLaunch::ExchangeUpdateCoin(charge); };
    h.playSoundEffect = [](const std::string& clip) { ShopCityLaunch::PlaySoundEffect(clip); };
    h.showAddMoney = [](int score) { MoneyPopTip::ShowAddMoney(score); };
    h.showAddCatchTip = [](int tickets) { MoneyPopTip::ShowAddCatchTip(tickets); };
    // The activities that start after a login add theirs here; a second install starts over.
    h.afterLogin.clear();
    // A level-prize claim whose reply was lost, or that a restart cut off, goes again.
    h.afterLogin.push_back([](RedPacketData& data) { LevelPrizeClaims::SendKept(data); });
    // So does a reward event the server has not settled.
    h.afterLogin.push_back([](RedPacketData& data) { PlayerEventOutbox::SendKept(data); });
    // A scratch claim whose reply was lost goes again, and the hub learns whether the cards are open.
    h.afterLogin.push_back([](RedPacketData& data) {
        // The kept claim is sent ahead of the request for the card data, so the data is not asked
        // for while the claim still waits.
        ScratchCardData::SendKeptClaim(data);
        data.SendGetScratchDataRequest();
    });
    // The WeChat details are stored in any case; the crash reports get the name only if a client
    // exists, since the player id comes from it.
    h.setWechatUserInfo = [](const std::string& unionId, const std::string& nickname, const std::string& headImgUrl,
                             const std::string& openId) {
        WechatManager::SetUserInfo(unionId, nickname, headImgUrl, openId);
        // From this login on, crash reports name the player.
        if (RedPacketData* client = RedPacketData::Instance.Get())
            LogReporterToParse::instance()->SetUserInfo(std::to_string(client->playerId), nickname);
    };
    h.setWechatShareUrl = [](const std::string& shareUrl) { WechatManager::openPublicUrlString = shareUrl; };
    // A slot of WechatManager rather than of the client, filled here because the bind travels
    // through the client. The done callback is moved into the request, so it must not be used
    // after that call.
    WechatManager::sendBindRequest = [](const std::string& unionId, const std::string& name, const std::string& head,
                                        const std::string& openId, std::function<void(bool, int)> done) {
        if (RedPacketData* client = RedPacketData::Instance.Get())
            client->SendWechatBindRequest(unionId, name, head, openId, std::move(done));
        else
            engine::Log::Error("WechatManager: no reward-server client for the bind");
    };
    h.filterNotices = [](const engine::Json& notices) { return ScratchCardData::FilterStratch(notices); };
    h.setActiveButton = [](bool flag) { ButtonRedPacket::SetActiveButton(flag); };
    h.showMessageUI = [](const std::string& title, const std::string& content) {
        ViewContoller::ShowMessageUI(title, content, 30, "", nullptr);
    };
    // Stopping the loading display needs a live view layer; without one there is nothing to stop.
    h.stopLoading = [] {
        if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->StopLoading();
    };
    // The view gets its values by key, so "url" and "content" must match the names it reads.
    h.showUpdateVersion = [](const std::string& url, const std::string& content) {
        if (ViewContoller* layer = ViewContoller::_instance.Get())
            layer->CreateView(ENUM_VIEWS::UpdateVersion, {{"url", url}, {"content", content}});
    };
}

void InstallServicePopups() {
    ServicePopupHooks& h = servicePopupHooks;
    // The returned bool tells whether the popup opened, not what was chosen: the choice comes
    // later through answer. Of the three callbacks the middle one answers true, the outer two
    // false. Each holds its own copy of answer, as they outlive this call.
    h.askYesNo = [](const std::string& title, const std::string& message, std::function<void(bool)> answer) {
        return PopupManager::Instance()->OpenCommonPopup(
                   PopupType::PopupCommonYesNo, title, message, [answer] { answer(false); },
                   [answer] { answer(true); }, [answer] { answer(false); }) != nullptr;
    };
    // dynamic_cast gives null for a null popup as well as for one of another type, so a single
    // test covers both a failed open and a wrong type.
    h.showReward = [](ServerItemIndex item, int count) {
        Popup* popup = PopupManager::Instance()->Open(PopupType::PopupRewardItems);
        if (auto* reward = dynamic_cast<PopupRewardItems*>(popup)) reward->SetData(item, count);
    };
    // Without a popup manager the answer is false, as no popup can be showing.
    h.isGameOverShown = [] {
        const PopupManager* popups = PopupManager::instance.Get();
        return popups && popups->CurrentPopupType == PopupType::PopupGameOver;
    };
    h.starterPackBought = [] { ButtonRedPacket::UpdateNewPackBtn(); };
}

// BootLean calls this before it loads the tables or builds the first-load managers, so an
// installer may store callbacks but must not count on those objects existing yet.
void InstallGameHooks() {
    InstallPlayerDataHooks();
    InstallDataManagerHooks();
    // Clears afterLogin, so code that adds its own login step has to run after this call.
    InstallRedPacketDataHooks();
    InstallServicePopups();
    InstallSessionOutlet();
    // Replaces kitHooks with a fresh KitHooks before filling it. An installer that adds to
    // kitHooks, say one more entry in chinesePolls, belongs below this line, or its entry is
    // wiped.
    InstallKitHooks();
    InstallMapToolHooks();
    InstallWheelHooks();
    InstallScratchHooks();
    InstallSceneEvents();
    InstallJavaMessages();
    // The profile's count of watched ads: every rewarded video that paid out, ever.
    AppEventManager::watchedAdCount = [] { return engine::PlayerPrefs::GetInt(AppsflyerMgr::WatchAdCountKey, 0); };
    IAPManager::subscriptionRestored = [] { SubscribeWindow::SynTimeLegal(); };
    // Read at the moment of the call, not copied at install, so a token that arrives after boot is
    // picked up.
    ReqPacketBase::hooks.accessToken = [] { return FacebookManager::fbAccessToken; };
    MarketVersionChecker::hooks.openUpdateBanner = [] { BannerManager::Instance()->Open(BannerType::BannerUpdate); };
    XMLStringManager::hooks.showLoading = [] { UIManager::Instance()->ShowLoading(); };
    XMLStringManager::hooks.hideLoading = [] { UIManager::Instance()->HideLoading(); };
    lobby::claimLevelPrize = [](int prizeId, int type) { LevelRedData::SendClaimLevelPrizeRequest(prizeId, type); };
}

// Not part of InstallGameHooks, and neither is the store below: a start that wants them has to
// call them itself.
void InstallDemoAds() { DemoAds::Install(); }
void InstallDesktopStore() { InstallDemoStore(); }
