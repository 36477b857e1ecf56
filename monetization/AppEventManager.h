#pragma once
// The analytics front of the game. Each builder assembles one event from its arguments, the
// common parameters and the counters box, following the event's definition in the event
// table (AppEventTable), and hands it to the installed sink (AppEventSink; the default
// discards). Some builders change the counters box or persistent flags; those effects hold
// whatever sink is installed. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/model/BoosterType.h"
#include "core/MonoSingleton.h"
#include "core/ServerItemIndex.h"
#include "core/model/ItemEarnedBy.h"
#include "monetization/AppEventSink.h"
#include "monetization/AppEventTempBox.h"
#include "monetization/AppEventTypes.h"

enum class GameFailResultReason : int;
enum class SceneType;

class AppEventManager : public MonoSingleton<AppEventManager>, public AppEventEnums {
public:
    using ItemEarnedBy = ::ItemEarnedBy;

    // Unix seconds (UTC) when the manager started; the base of the session times.
    int startTimeAfterLogin = 0;
    static AppEventTempBox& m_TempBox();
    // The profile's count of watched rewarded ads; the ad code installs it (unset: 0).
    static inline std::function<int()> watchedAdCount;

    // ---- texts ----
    // Member name to event text: "NULL" is "N/A"; "_" a blank; " x " ":", " y " "-", " z " "+".
    static std::string GetLogTypeString(const std::string& enumString);
    template <class E>
    static std::string Text(E value) { return GetLogTypeString(MemberName(value)); }
    // The first member names the level cleared last.
    static std::string Text(FacebookLoginFromWhere value);
    static std::string Text(ItemEarnedBy value);
    static std::string ItemEarnedByMemberName(ItemEarnedBy value);
    static std::string GetLocalNotiPushID(int index);
    static std::string GetLevelPlayType(int gid) { return gid <= 0 ? "N/A" : "Normal"; }
    static std::string GetLevelPlayTypeWithoutMapDataMain(int gid) { return GetLevelPlayType(gid); }
    // Seconds since the box's level start, rounded half away from zero, at least 0.
    static int PlayTimeInSeconds();
    static int AdsLoyalty(int daysSinceInstall, int adCount);

    // ---- the sender and forwarders: all deliver to the installed sink or nowhere ----
    static void SendAppEvent(const std::string& appEventName, std::optional<float> valueToSum,
                             const AppEventParams* parameters);
    static void SendAppEventToVantrelGamesLogger(const std::string&, const AppEventParams&, std::optional<float>) {}
    static void SendAppEventToVantrelGamesLogger(const std::string&) {}
    void AppsFlyerAppEvent(const std::string&, const std::map<std::string, std::string>&) {}

    // ---- level play ----
    void SendAppEventLevelStart(int gid, int prevPlayCount, int prevClearCount, int prevFailCount, int prevStar,
                                int prevHighScore);
    void SendAppEventLevelClear(int gid, int getStarCount, int getScore, int remainMoveCount);
    void SendAppEventLevelClearScore(int gid, int getStarCount, int getScore, int remainMoveCount);
    void SendAppEventLevelFail(int gid, int getStarCount, int getScore, int remainMoveCount,
                               const std::vector<int>& countOfEachTargetRemainCount);
    void SendAppEventPopupLevelCleared();
    void SendAppEventLevelResetWithoutUsingMove(int gid);
    void SendAppEventCreateSpecialBlock(int gid, bool isClearStage);
    void SendAppEventShuffleOccurred(int gid, bool isClearStage, int shuffleCount);
    void SendAppEventMISCUnMatchedMove(GameFailResultReason resultReason, int gid);
    void SendAppEventFirstTimeLevelFailed(int gid);
    void SendAppEventTimeSpent(SceneType sceneTypeWhere, int gid);
    void SendAppEventLevelRatingAnswer(int gid, bool isGood, int getStar);
    void SendAppEventLevelRatingConversionRate(int gid, bool isRespond, int getStar);

    // ---- coins, items and moves ----
    void SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter, ItemEarnedBy earnedBy);
    void SendAppEventCoinConsumed(int usedCoin, int gid, int userCoinBefore, int userCoinAfter, CoinCategory byWhere,
                                  const std::string& specific_type, int iid);
    void SendAppEventInGameItemUsed(int gid, int price, int prevNumOfItem, BoosterType itemType,
                                    int givenMoveCount, int remainMoveCount,
                                    const std::vector<int>& countOfEachTargetRemainCount);
    void SendAppEventFreeInGameItemUsed(int gid, int prevNumOfItem, BoosterType itemType, int givenMoveCount,
                                        int remainMoveCount, const std::vector<int>& countOfEachTargetRemainCount);
    void SendAppEventInGameItemEarned(BoosterType itemType, ItemEarnedBy earnedBy, int numOfEarnedItem,
                                      int price, int prevNumOfItem);
    void SendAppEventMovePackPurchased(BoosterType type, int gid, int movePackPriceCoin, int continueCount,
                                       int userCoinBefore, int userCoinAfter,
                                       const std::vector<int>& countOfEachTargetRemainCount);
    void SendAppEventFreeMovePackPurchased(int gid, int moveCount, int userCoinBefore,
                                           FreeMovePackPurchasedBy purchasedBy);
    void SendAppEventPreBoosterUsed(int gid, int boosterTypeIndex);
    void SendAppEventPreBoosterPurchased(int gid, const std::string& boosterType);
    void SendAppEventPreBoosterBuyAndStock();
    void SendAppEventDailySpinBonusCollected(bool isAutoPopup, int spinIndex, ServerItemIndex iid, int rewardValue);

    // ---- purchases and the purchase funnel ----
    void SendAppEventCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                   float priceDollar);
    void SendAppEventPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition, float priceDollar);
    void SendAppEventFirstTimePurchase(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                       float priceDollar, int iid);
    void SendAppEventPurchaseFunnelPopupShown(PurchaseTypeOfPopup popupType);
    void SendAppEventPurchaseFunnelButtonClicked(PurchaseTypeOfPopup popupType, int listIndexByPosition,
                                                 float priceDollar, int popupOpenDurationTimeSec);
    void SendAppEventPurchaseFunnelCanceled(PurchaseTypeOfPopup popupType, int listIndexByPosition, float priceDollar,
                                            int popupOpenDurationTimeSec);
    void SendAppEventPurchaseFunnelConfirmed(PurchaseTypeOfPopup popupType, int userCoinBefore,
                                             int listIndexByPosition, float priceDollar,
                                             int popupOpenDurationTimeSec);
    void SendAppEventPurchaseFunnelConversionRate(PurchaseTypeOfPopup popupType, PurchaseReachedStep step,
                                                  int userCoinBefore, int listIndexByPosition, float priceDollar,
                                                  int popupOpenDurationTimeSec);

    // ---- rewarded and interstitial ads ----
    void SendAppEventAdWatchingFunnel(AdCompletedStepReached step, int popupOpenDurationTimeSec, int beforeLife,
                                      int beforeCoin, AdRewardType adRewardType, int rewardCount,
                                      AdAccessedBy adAccessedBy);
    void SendAppEventAdCompleted(int beforeLife, int beforeCoin, AdRewardType adRewardType, int rewardCount,
                                 AdAccessedBy adAccessedBy);
    void SendAppEventShowIntetstitialAD(AdAccessedBy adAccessedBy);

    // ---- sessions, notifications, quitting, cross-promotion ----
    void SendAppEventDailyPlayerStatus();
    void SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs);
    void SendAppEventPlayerADSource();
    // The launch's session start, decided from the stored session times before the move to the
    // lobby stores the new start: a first install, no stored times (-100 h) and a session end
    // in the future (-101 h) always start one; otherwise only a gap of at least the server's
    // session minutes does. The ad-source event follows in every case.
    void SendLaunchSessionStart();
    void SendAppEventPushRemoteNoti(const std::string& pushId, const std::string& title, const std::string& message,
                                    const std::map<std::string, std::string>& dict);
    void SendAppEventPushNoti(int index, const std::string& message);
    void SendAppEventMISCTryToQuitByBackButton();
    void SendAppEventMISCPlayerRespondToQuitPopup(const std::string& respond);
    void SendAppEventVantrelCrossPromotionConversionRate(bool isClose, const std::string& accessBy);

    // ---- lives, social network and others ----
    void SendAppEventLifeEarned(int getLife, ItemEarnedBy earnedBy);
    void SendAppEventLifeConsumed(PlayerAction playerAction, int gid);
    void SendAppEventLifePurchased(int getLife, int userCoinBefore, int price, int lastPlayedLevel);
    void SendAppEventLifeNoMoreLives(int lastPlayedLevel);
    void SendAppEventFirstTimeNoMoreLives(int gid);
    void SendAppEventLifeRequestToFriends(int requestCount, int requestAvailableCount, int isAll, bool isManualSelect);
    void SendAppEventLifeSendSent(int sentCount, int sentAvailableCount, int isCheckAll);
    void SendAppEventLoginWithFacebook();
    void SendAppEventGetPermissionFriendList(GetPermissionActionType actionType);
    void SendAppEventGetPermissionPublish(GetPermissionActionType actionType);
    void SendAppEventMISCWorldMapObjectClicked(int episodeNo, const std::string& clickedObjectName);
    void SendAppEventMISCUseIOSShortcutItemMenu(int shortCutIndex);
    void SendAppEventMISCExceptionRuvorusTreeTutorial();
    void SendAppEventMISCUpdatePopup(bool DidPushUpdateButton);
    void SendAppEventMISCUnexpectedRewardItem(int rewardItemIndex, ItemEarnedBy earnedBy);
    void SendAppEventMISCOfflinePlayOccured(int playOfflineCount);
    void SendAppEventMISCUpdateSlideConversionRate(bool DidUpdate, const std::string& storeVersion);
    void SendAppEventRandomBoxResult(int howManyBoxesOpened);
    void SendAppEventRandomBoxClosedByX();

protected:
    void Start() override;
};
