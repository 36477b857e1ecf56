#pragma once
// The local player profile: coins, the five booster counts, the newest unlocked level, the
// best score and stars of every level reached, the sound switches, purchase statistics, the
// device id and a few dates. Progress and currency are kept in the encrypted store, the rest
// in the plain store; every change is written and flushed at once.
//
// The profile loads when the component starts (and then makes the shipped tables load).
// Dates are stored as "yyyy-MM-dd HH:mm:ss"; a stored date that does not read is taken as
// now. `RewardServerItem` is the one entry through which every subsystem grants coins and
// boosters. Main thread only.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <functional>

#include "core/MonoSingleton.h"
#include "core/ServerItemIndex.h"
#include "core/model/BoosterType.h"
#include "core/model/ItemEarnedBy.h"
#include "engine/platform/DateTime.h"

// What the profile tells the analytics and the HUD; the game installs these at start-up.
// Unset, each does nothing.
struct PlayerDataManagerHooks {
    // AppEventManager.SendAppEventCoinEarned.
    std::function<void(int gid, int userCoinBefore, int getCoin, int userCoinAfter, ItemEarnedBy earnedBy)>
        sendAppEventCoinEarned;
    // AppEventManager.SendAppEventInGameItemEarned, before the stock grows.
    std::function<void(BoosterType itemType, ItemEarnedBy earnedBy, int numOfEarnedItem, int price,
                       int prevNumOfItem)>
        sendAppEventInGameItemEarned;
    // AppsflyerMgr.TrackStageLevelPassed.
    std::function<void(int gid)> trackStageLevelPassed;
    // UIManager.holdOnUpdateCoin: the coin label waits while a reward flies in.
    std::function<void(bool hold)> setHoldOnUpdateCoin;
    // CPanelGameUI.UpdateTextBoosterCount on the HUD that shows.
    std::function<void()> updateTextBoosterCount;
};

class PlayerDataManager : public MonoSingleton<PlayerDataManager> {
public:
    static inline PlayerDataManagerHooks hooks;
    static constexpr const char* DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

    int coin = 0;
    std::array<int, 5> BoosterCount{};  // by BoosterType, Hammer .. VBomb
    int CurrentLevelNo = 1;
    bool AllLevelCleared = false;
    std::map<int, int> dicPlayedLevelScore;
    std::map<int, int> dicPlayedLevelStarPoint;
    // The booster slots of the game screen, in order.
    std::array<BoosterType, 5> enableBoosterIndexes{BoosterType::Hammer,
                                                             BoosterType::CandyPack,
                                                             BoosterType::HBomb, BoosterType::VBomb,
                                                             BoosterType::Shuffle};
    // Booster kind (ServerItemIndex 7, 8, 17, 18) to the in-game shop items that sell it.
    std::map<int, std::vector<int>> dicBoosterItemList;
    bool IsOnSoundBGM = true;
    bool IsOnSoundEffect = true;
    bool IsFirstPlayer = true;
    bool IsFirstAppInstall = true;
    bool IsFirstSession = true;
    engine::DateTime lastLoginDateTime;
    engine::DateTime lastRecvDailyBonusDateTime;
    int lastLevelStreakFailCount = 0;
    int lastPlayedLevel = -1;
    int PayCount = 0;
    float PayTotalDollar = 0;
    int LastPayUnixTimeStamp = 0;
    bool EnabledDoubleShopCoin = false;

    static inline int firstGameLaunchTick = 0;
    static inline std::string deviceID;
    // The device is a tablet of 4:3 shape (never on the desktop).
    static inline bool IsIPad = false;

    PlayerDataManager();

    int Coin() const { return coin; }

    // ---- loading and saving ----
    // The load sequence of the start: profile, last start, sound, then the shipped tables.
    void LoadPlayerData();
    void LoadLocalScoreAndStarPoint();
    void SaveCoinData();
    void SaveBoosterData();
    void SaveCurrentLevel();
    void SaveLocalScoreAndStarPoint();
    void SaveOptionSound();
    void SavePayInfo();

    // ---- coins and boosters ----
    void IncreaseCoin(int value);
    // Refused (false, nothing changes) when the coins are short.
    bool DecreaseCoin(int value);
    void SetCoin(int value);
    void RewardServerItem(ServerItemIndex itemIndex, int count, ItemEarnedBy earnedBy, int gid,
                          bool holdOnUpdateCoin);
    void IncreaseBoosterData(ServerItemIndex itemIndex, int incValue, ItemEarnedBy earnedBy);
    void IncreaseBoosterData(BoosterType type, int incValue, ItemEarnedBy earnedBy);
    // The count never goes below 0.
    void UpdateBoosterData(BoosterType type, int count);
    int GetBoosterUiIndexesFromBoosterType(BoosterType type, bool needException) const;
    static std::string GetRewardCountValue(ServerItemIndex itemIndex, int count);
    // Developer aid: one more of every booster, in memory only.
    void CheatGetMoreBooster();

    // ---- levels ----
    // A won level: unlocks the next one when it was the newest, keeps the best values.
    void UpdateLevelScore(int gid, int score, int starPoint);
    int GetStarNumByLevel(int level) const;

    // ---- daily bonus, sessions, purchases, device ----
    void LoadLastDailyBonusDate();
    void SetDailyBonusReceived();
    static std::string GetSessionStartDateTimeString();
    static void SetSessionStartDateTimeString();
    static std::string GetSessionEndDateTimeString();
    static void SetSessionEndDateTimeString();
    bool IsPayUser() const { return PayCount > 0; }
    static std::string GetDeviceID();
    std::string GetJsonSaveDataForBackup() const;

    static std::string DateText(const engine::DateTime& t) { return t.ToString(DateTimeFormat); }
    // A stored date text; now (and one log line) when it does not read.
    static engine::DateTime ReadDate(const std::string& text, const char* what);

protected:
    void Start() override;

private:
    void ApplySound(bool stopEffects);
    void RefreshBoosterCounters();
    static bool IsBoosterSlot(BoosterType type);
};
