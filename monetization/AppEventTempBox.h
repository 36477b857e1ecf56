#pragma once
// The counters box: one object for the run in which the play session, the board, the shop
// and the popups leave the counts and markers that later analytics events report. It is
// not saved as a whole; three of its values have plain keys of their own.
#include <vector>

#include "core/model/BoosterType.h"
#include "engine/platform/DateTime.h"
#include "monetization/AppEventTypes.h"

class AppEventTempBox {
public:
    static constexpr const char* CountFailStreakKey = "CountFailStreak";
    static constexpr const char* FirstLevelFailKey = "FirstLevelFail";
    static constexpr const char* FirstLifeZeroKey = "FirstLifeZero";

    AppEventEnums::AdAccessedBy adAccessedBy = AppEventEnums::AdAccessedBy::Etc;
    AppEventEnums::LifeAccessedBy askLifeAccessedBy = AppEventEnums::LifeAccessedBy::Etc;
    AppEventEnums::LifeAccessedBy sendLifeAccessedBy = AppEventEnums::LifeAccessedBy::Etc;
    AppEventEnums::StageClearPopupClosedAction stageClearedPopupClosedAction =
        AppEventEnums::StageClearPopupClosedAction::None;
    bool AutoDailyRewardPopup = false;
    AppEventEnums::CoinCategory coinCategory = AppEventEnums::CoinCategory::Null;
    AppEventEnums::CoinPurchasedProductType coinProductType =
        AppEventEnums::CoinPurchasedProductType::Regular_Coin_Pack;
    int countFailStreak = 0;
    engine::DateTime dateTimeGameStart = engine::DateTime::Now();
    engine::DateTime dateTimeSpendStart = engine::DateTime::Now();
    int didAreaTutorialPlay = 0;
    int didClearLastPlayedLevel = -1;  // 1 won, 0 lost or quit
    int didPlayerQuit = 0;             // -1 quit, 1 retried, 0 lost
    AppEventEnums::FacebookLoginFromWhere fbLoginWhere = AppEventEnums::FacebookLoginFromWhere::ETC;
    bool forceUpdate = false;
    int gameContinueCount = 0;
    int GameUnMatchedMoveBlockCount = 0;
    int howManyMakeBlock2x2 = 0, howManyMakeBlock3x3 = 0, howManyMakeBlock4x1 = 0, howManyMakeBlock5x1 = 0;
    int isExistFacebookAcount = 0, isExistPlayerAccount = 0, loggedInType = 0;
    bool IsFirstLevelFail = false;
    bool IsFirstLifeZero = false;
    bool isOpenedUpdatePopup = false;
    bool isPurchaseInGameOver = false;
    BoosterType itemTypeUsedRightBefore = BoosterType::NONE;
    std::vector<BoosterType> listUsedBoosterOrder;
    int NumOfItemsAlreadyUsedInLevel = 0;
    AppEventEnums::GetPermissionAccessedBy permissionAccessedBy = AppEventEnums::GetPermissionAccessedBy::ETC;
    int prevGameBestScore = 0, prevGameClearCount = 0, prevGameFailCount = 0, prevGamePlayCount = 0,
        prevGameStar = 0;
    AppEventEnums::SessionStartedAs remotePushAs = AppEventEnums::SessionStartedAs::Relaunched;
    engine::DateTime PurchaseFunnelStepElapsedTime = engine::DateTime::Now();
    int sessionGameClearCount = 0;
    int sessionGameFailCount = 0;
    int sessionGamePlayCount = 0;
    int totalCollectCount = 0;
    int TotalSpendInGameItemsCount = 0;
    int TotalSpentCoin = 0;
    int UsedMoveCount = 0;
    bool firstSessionFailCheck = true;

    // The level-start reset.
    void InitGamePlay();
    // The sum of the level's goal counts, when play begins.
    void SetTotalCollectCount(const std::vector<int>& countOfEachTargetCount);
    // A won or lost level: the session counts, the last-level marker and the fail streak
    // (+1 on a loss, 0 on a win, stored at once).
    void RecordLevelResult(bool won);
    // A quit or retried level counts as failed for the session; the streak stays.
    void RecordLevelQuit();
    // The three values kept under plain keys.
    void LoadPersistentFlags();
};
