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

#include "board/Booster.h"
#include "core/MonoSingleton.h"
#include "core/ServerItemIndex.h"
#include "engine/platform/DateTime.h"
#include "monetization/AppEventManager.h"

class PlayerDataManager : public MonoSingleton<PlayerDataManager> {
public:
    static constexpr const char* DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

    int coin = 0;
    std::array<int, 5> BoosterCount{};  // by Booster::BoosterType, Hammer .. VBomb
    int CurrentLevelNo = 1;
    bool AllLevelCleared = false;
    std::map<int, int> dicPlayedLevelScore;
    std::map<int, int> dicPlayedLevelStarPoint;
    // The booster slots of the game screen, in order.
    std::array<Booster::BoosterType, 5> enableBoosterIndexes{Booster::BoosterType::Hammer,
                                                             Booster::BoosterType::CandyPack,
                                                             Booster::BoosterType::HBomb, Booster::BoosterType::VBomb,
                                                             Booster::BoosterType::Shuffle};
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
    void RewardServerItem(ServerItemIndex itemIndex, int count, AppEventManager::ItemEarnedBy earnedBy, int gid,
                          bool holdOnUpdateCoin);
    void IncreaseBoosterData(ServerItemIndex itemIndex, int incValue, AppEventManager::ItemEarnedBy earnedBy);
    void IncreaseBoosterData(Booster::BoosterType type, int incValue, AppEventManager::ItemEarnedBy earnedBy);
    // The count never goes below 0.
    void UpdateBoosterData(Booster::BoosterType type, int count);
    int GetBoosterUiIndexesFromBoosterType(Booster::BoosterType type, bool needException) const;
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
    static bool IsBoosterSlot(Booster::BoosterType type);
};
