/*
 * Keeps the player's progress, coins, boosters, options and purchase totals in memory and mirrors
 * them to PlayerPrefs and EncryptedPrefs. Start loads them; later coin, booster and level results
 * change the members first and are then written out by the matching Save method. Level scores and
 * stars live in maps keyed from level 1 but are stored as JSON arrays counted from 0. Other parts
 * of the game learn of changes through optional hooks, each tested before it is called.
 */
#include "core/PlayerDataManager.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "core/Format.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SoundManager.h"

using engine::DateTime;
using engine::EncryptedPrefs;
using engine::PlayerPrefs;

namespace {

constexpr const char* kBoosterKey = "Booster_";

// Saturating, so that a huge grant can never wrap the stock around.
int AddClamped(int a, int b) {
    // The sum is formed in long long, where two ints cannot overflow, and then clamped: with
    // 32-bit ints, 2147483000 + 1000 gives 2147483647.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Text that is no JSON array is logged and gives an empty list, which the level loader then pads
// with zeros.
std::vector<int> ReadIntArray(const std::string& text, const char* key) {
    std::vector<int> values;
    auto json = engine::ParseJson(text, key);
    if (!json || !json->is_array()) {
        engine::Log::Error(std::string("Vexmarrow PlayerDataManager: stored ") + key + " is no list of numbers");
        return values;
    }
    engine::ReadValue(*json, values, key);
    return values;
}

std::string WriteIntArray(const std::vector<int>& values) {
    engine::Json list = engine::Json::array();
    for (int v : values) list.push_back(v);
    return engine::WriteJson(list);
}

// Looks only at a manager that is already registered; without one, no scene type matches.
bool InScene(SceneType type) {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    return scenes && scenes->CurrentSceneType == type;
}

}  // namespace

PlayerDataManager::PlayerDataManager() {
    // Both dates start at the present, so they hold a valid time before anything is loaded.
    lastLoginDateTime = DateTime::Now();
    lastRecvDailyBonusDateTime = lastLoginDateTime;
}

DateTime PlayerDataManager::ReadDate(const std::string& text, const char* what) {
    if (auto t = DateTime::Parse(text)) return *t;
    engine::Log::Error(std::string("Vexmarrow PlayerDataManager: stored ") + what + " \"" + text +
                       "\" is no date-time; taking now");
    return DateTime::Now();
}

void PlayerDataManager::Start() { LoadPlayerData(); }

// ---- loading and saving ----

void PlayerDataManager::LoadPlayerData() {
    auto now = static_cast<int>(DateTime::UnixSeconds());
    // The present time is only the default. Writing the result back fixes it on the first run;
    // later runs read and store the same value.
    firstGameLaunchTick = PlayerPrefs::GetInt("FirstGameLaunchTick_2", now);
    PlayerPrefs::SetInt("FirstGameLaunchTick_2", firstGameLaunchTick);

    coin = EncryptedPrefs::GetInt("CCC", 0);
    // The slot number is part of the key ("Booster_0", "Booster_1"), so reordering the slots would
    // attach saved counts to other boosters. A slot never saved starts with 1.
    for (size_t i = 0; i < BoosterCount.size(); ++i)
        BoosterCount[i] = EncryptedPrefs::GetInt(kBoosterKey + std::to_string(i), 1);

    IsOnSoundBGM = PlayerPrefs::GetInt("SoundBGM", 1) == 1;
    IsOnSoundEffect = PlayerPrefs::GetInt("SoundEffect", 1) == 1;

    IsFirstPlayer = PlayerPrefs::GetInt("FirstPlay", 1) == 1;
    // The stored flag is cleared at once, while the member stays true for the rest of this run.
    if (IsFirstPlayer) PlayerPrefs::SetInt("FirstPlay", 0);

    PayCount = PlayerPrefs::GetInt("P_Count", 0);
    PayTotalDollar = PlayerPrefs::GetFloat("P_Total", 0);
    LastPayUnixTimeStamp = PlayerPrefs::GetInt("P_Date", 0);
    EnabledDoubleShopCoin = PlayerPrefs::GetInt("P_DoubleShop", 0) != 0;

    LoadLocalScoreAndStarPoint();

    // An empty stored login date marks a first start.
    std::string last = PlayerPrefs::GetString("LastLoginDateTime");
    if (last.empty()) {
        IsFirstAppInstall = true;
        lastLoginDateTime = DateTime::Now();
    } else {
        IsFirstAppInstall = false;
        IsFirstSession = false;
        lastLoginDateTime = ReadDate(last, "LastLoginDateTime");
    }
    // Must come after the old date is read; the other way round, no start would ever count as the
    // first and lastLoginDateTime would lose the previous visit.
    PlayerPrefs::SetString("LastLoginDateTime", DateText(DateTime::Now()));
    PlayerPrefs::Save();

    lastLevelStreakFailCount = EncryptedPrefs::GetInt("lastLevelStreakFailCount", 0);

    // Needs the two sound flags read above; true also stops effects that are already playing when
    // effects are off.
    ApplySound(true);

    // InScene is false without a scene manager, so the tables are loaded in that case too.
    if (!InScene(SceneType::MapTool)) ServerDataTable::Instance()->LoadTableFromLocalFile();
}

void PlayerDataManager::LoadLocalScoreAndStarPoint() {
    dicPlayedLevelScore.clear();
    dicPlayedLevelStarPoint.clear();
    CurrentLevelNo = EncryptedPrefs::GetInt("LocalGid", 1);
    // This number sets loop bounds and array sizes here and in SaveLocalScoreAndStarPoint, so it
    // is brought into range first: a stored 0 becomes 1.
    if (CurrentLevelNo < 1 || CurrentLevelNo > ServerDataTable::MAX_LEVEL) {
        engine::Log::Error("Vexmarrow PlayerDataManager: stored level " + std::to_string(CurrentLevelNo) +
                           " is out of range; kept within 1.." + std::to_string(ServerDataTable::MAX_LEVEL));
        CurrentLevelNo = std::clamp(CurrentLevelNo, 1, ServerDataTable::MAX_LEVEL);
    }
    AllLevelCleared = EncryptedPrefs::GetBool("AllClearedLevel", false);

    // The default "[0]" stands for level 1 with a score of zero.
    std::vector<int> scores = ReadIntArray(EncryptedPrefs::GetString("LvS", "[0]"), "LvS");
    std::vector<int> stars = ReadIntArray(EncryptedPrefs::GetString("LvP", "[0]"), "LvP");
    // Index i belongs to level i + 1: [30, 50] gives level 1 a score of 30 and level 2 a score of
    // 50.
    for (size_t i = 0; i < scores.size(); ++i) dicPlayedLevelScore[static_cast<int>(i) + 1] = scores[i];
    for (size_t i = 0; i < stars.size(); ++i) dicPlayedLevelStarPoint[static_cast<int>(i) + 1] = stars[i];
    // Only the length of the score list is compared; a level without a star entry reads as 0 in
    // GetStarNumByLevel.
    if (scores.size() >= static_cast<size_t>(CurrentLevelNo)) return;

    // Stored arrays shorter than the unlocked levels: every level up to the current one gets
    // an entry, padded with zeros.
    dicPlayedLevelScore.clear();
    dicPlayedLevelStarPoint.clear();
    for (int level = 1; level <= CurrentLevelNo; ++level) {
        dicPlayedLevelScore[level] = 0;
        dicPlayedLevelStarPoint[level] = 0;
    }
    // The stored values go over the zeros: at level 4, scores [30, 50] end as 30, 50, 0, 0.
    for (size_t i = 0; i < scores.size(); ++i) dicPlayedLevelScore[static_cast<int>(i) + 1] = scores[i];
    for (size_t i = 0; i < stars.size(); ++i) dicPlayedLevelStarPoint[static_cast<int>(i) + 1] = stars[i];
}

void PlayerDataManager::SaveCoinData() {
    EncryptedPrefs::SetInt("CCC", coin);
    EncryptedPrefs::Save();
}

void PlayerDataManager::SaveBoosterData() {
    for (size_t i = 0; i < BoosterCount.size(); ++i)
        EncryptedPrefs::SetInt(kBoosterKey + std::to_string(i), BoosterCount[i]);
    EncryptedPrefs::Save();
}

// Sets the values without flushing them; SaveLocalScoreAndStarPoint calls EncryptedPrefs::Save
// afterwards.
void PlayerDataManager::SaveCurrentLevel() {
    EncryptedPrefs::SetInt("LocalGid", CurrentLevelNo);
    EncryptedPrefs::SetBool("AllClearedLevel", AllLevelCleared);
}

void PlayerDataManager::SaveLocalScoreAndStarPoint() {
    // A negative level cast to size_t would ask for an enormous vector.
    if (CurrentLevelNo <= 0) return;
    std::vector<int> scores(static_cast<size_t>(CurrentLevelNo), 0);
    std::vector<int> stars(static_cast<size_t>(CurrentLevelNo), 0);
    for (int level = 1; level <= CurrentLevelNo; ++level) {
        // try_emplace adds a zero for a level without an entry and leaves an existing one alone,
        // so the arrays have no gaps. Entries above CurrentLevelNo are not written.
        scores[static_cast<size_t>(level - 1)] = dicPlayedLevelScore.try_emplace(level, 0).first->second;
        stars[static_cast<size_t>(level - 1)] = dicPlayedLevelStarPoint.try_emplace(level, 0).first->second;
    }
    std::string scoreText = WriteIntArray(scores);
    std::string starText = WriteIntArray(stars);
    // An empty text is not stored, so the previous array survives.
    if (!scoreText.empty()) EncryptedPrefs::SetString("LvS", scoreText);
    if (!starText.empty()) EncryptedPrefs::SetString("LvP", starText);
    SaveCurrentLevel();
    EncryptedPrefs::Save();
}

void PlayerDataManager::SaveOptionSound() {
    PlayerPrefs::SetInt("SoundBGM", IsOnSoundBGM ? 1 : 0);
    PlayerPrefs::SetInt("SoundEffect", IsOnSoundEffect ? 1 : 0);
    PlayerPrefs::Save();
    // Passing false leaves out StopAllSFX, unlike the call made on loading.
    ApplySound(false);
}

void PlayerDataManager::ApplySound(bool stopEffects) {
    // Music is silenced through its volume and not stopped here.
    engine::SoundManager::SetMusicVolume(IsOnSoundBGM ? 1.0f : 0.0f);
    if (!IsOnSoundEffect && stopEffects) engine::SoundManager::StopAllSFX();
    engine::SoundManager::SetEffectsOn(IsOnSoundEffect);
}

void PlayerDataManager::SavePayInfo() {
    PlayerPrefs::SetInt("P_Count", PayCount);
    PlayerPrefs::SetFloat("P_Total", PayTotalDollar);
    PlayerPrefs::SetInt("P_Date", LastPayUnixTimeStamp);
    PlayerPrefs::SetInt("P_DoubleShop", EnabledDoubleShopCoin ? 1 : 0);
    PlayerPrefs::Save();
}

// ---- coins and boosters ----

void PlayerDataManager::IncreaseCoin(int value) {
    coin = AddClamped(coin, value);
    SaveCoinData();
}

bool PlayerDataManager::DecreaseCoin(int value) {
    // Checked before anything changes, so a refusal leaves both the balance and the stored value
    // as they were: with 100 coins, 120 is refused and 80 leaves 20.
    if (coin < value) {
        engine::Log::Info("Vexmarrow PlayerDataManager.DecreaseCoin: " + std::to_string(value) +
                          " coins asked, " + std::to_string(coin) + " held; refused");
        return false;
    }
    coin = AddClamped(coin, -value);
    SaveCoinData();
    return true;
}

void PlayerDataManager::SetCoin(int value) {
    coin = value;
    SaveCoinData();
}

// Routes a reward by item kind: boosters go to the stock, coins to the balance, and other kinds do
// nothing. gid and holdOnUpdateCoin matter for coins only.
void PlayerDataManager::RewardServerItem(ServerItemIndex itemIndex, int count, ItemEarnedBy earnedBy,
                                         int gid, bool holdOnUpdateCoin) {
    switch (itemIndex) {
        case ServerItemIndex::BoosterHammer:
        case ServerItemIndex::BoosterCandyPack:
        case ServerItemIndex::BoosterHBomb:
        case ServerItemIndex::BoosterVBomb:
            IncreaseBoosterData(itemIndex, count, earnedBy);
            break;
        case ServerItemIndex::BoosterShuffle:
            // The shuffle has no item of its own in the tables; its reward is the booster.
            IncreaseBoosterData(BoosterType::Shuffle, count, earnedBy);
            break;
        case ServerItemIndex::Coin: {
            // Kept because the event below reports the balance both before and after. It also gets
            // the count as asked for, even where clamping added less.
            int before = coin;
            coin = AddClamped(coin, count);
            SaveCoinData();
            if (hooks.setHoldOnUpdateCoin) hooks.setHoldOnUpdateCoin(holdOnUpdateCoin);
            if (hooks.sendAppEventCoinEarned) hooks.sendAppEventCoinEarned(gid, before, count, coin, earnedBy);
            break;
        }
        default:
            break;
    }
}

bool PlayerDataManager::IsBoosterSlot(BoosterType type) {
    // Guards the indexing of BoosterCount: only 0 to 4 pass, and comparing as int also catches
    // negative values.
    int t = static_cast<int>(type);
    return t >= 0 && t < 5;
}

void PlayerDataManager::IncreaseBoosterData(ServerItemIndex itemIndex, int incValue,
                                            ItemEarnedBy earnedBy) {
    // Only translates the item kind; the slot check, the event and the saving happen in the
    // BoosterType overload.
    IncreaseBoosterData(ServerDataTable::GetBoosterTypeFromServerItemIndex(itemIndex), incValue, earnedBy);
}

void PlayerDataManager::IncreaseBoosterData(BoosterType type, int incValue,
                                            ItemEarnedBy earnedBy) {
    if (!IsBoosterSlot(type)) {
        engine::Log::Error("Vexmarrow PlayerDataManager.IncreaseBoosterData: booster " +
                           std::to_string(static_cast<int>(type)) + " has no stock");
        return;
    }
    int before = BoosterCount[static_cast<size_t>(type)];
    // The event goes out before the stock changes and carries the old count.
    if (hooks.sendAppEventInGameItemEarned) hooks.sendAppEventInGameItemEarned(type, earnedBy, incValue, 0, before);
    // UpdateBoosterData expects the new total, not the increase: 3 held and 2 granted passes 5.
    UpdateBoosterData(type, AddClamped(before, incValue));
}

void PlayerDataManager::UpdateBoosterData(BoosterType type, int count) {
    if (!IsBoosterSlot(type)) {
        engine::Log::Error("Vexmarrow PlayerDataManager.UpdateBoosterData: booster " +
                           std::to_string(static_cast<int>(type)) + " has no stock");
        return;
    }
    // A negative total is stored as 0. SaveBoosterData then writes all slots, not just this one.
    BoosterCount[static_cast<size_t>(type)] = std::max(0, count);
    SaveBoosterData();
    // The counters are refreshed only while the game scene is the current one.
    if (InScene(SceneType::Game)) RefreshBoosterCounters();
}

void PlayerDataManager::RefreshBoosterCounters() {
    if (hooks.updateTextBoosterCount) hooks.updateTextBoosterCount();
}

// Finds the position of a booster in enableBoosterIndexes; if it occurs twice, the last position
// wins. Nothing is thrown when it is absent: needException only turns the result from -1 into 0.
int PlayerDataManager::GetBoosterUiIndexesFromBoosterType(BoosterType type, bool needException) const {
    int found = -1;
    for (size_t i = 0; i < enableBoosterIndexes.size(); ++i)
        if (enableBoosterIndexes[i] == type) found = static_cast<int>(i);
    if (found >= 0) return found;
    return needException ? 0 : -1;
}

std::string PlayerDataManager::GetRewardCountValue(ServerItemIndex /*itemIndex*/, int count) {
    return "x " + FormatValue(count);
}

void PlayerDataManager::CheatGetMoreBooster() {
    // Changes the counts in memory only; they reach storage with the next SaveBoosterData.
    for (int& count : BoosterCount) count = AddClamped(count, 1);
    RefreshBoosterCounters();
}

// ---- levels ----

void PlayerDataManager::UpdateLevelScore(int gid, int score, int starPoint) {
    // A result for a level above the current one changes no entry; the save at the end still runs.
    if (gid <= CurrentLevelNo) {
        // Only clearing the current level unlocks the next one; replaying an earlier level goes
        // straight to the best-score step.
        if (gid == CurrentLevelNo) {
            if (hooks.trackStageLevelPassed) hooks.trackStageLevelPassed(gid);
            int before = CurrentLevelNo;
            ++CurrentLevelNo;
            // Tested before the clamp, after which the number could no longer exceed the limit. If
            // MAX_LEVEL were 100, clearing 100 would give 101, set the flag and fall back to 100.
            if (CurrentLevelNo > ServerDataTable::MAX_LEVEL) AllLevelCleared = true;
            CurrentLevelNo = std::min(ServerDataTable::MAX_LEVEL, CurrentLevelNo);
            // At the last level the number does not change; without this test the best results of
            // that level would be reset to zero.
            if (CurrentLevelNo != before) {
                dicPlayedLevelScore[CurrentLevelNo] = 0;
                dicPlayedLevelStarPoint[CurrentLevelNo] = 0;
            }
        }
        auto keepBest = [gid](std::map<int, int>& best, int value) {
            // A new level takes the value as it is; otherwise only a larger one replaces it. With
            // 300 stored, 200 is ignored and 450 is kept.
            auto [it, added] = best.try_emplace(gid, value);
            if (!added && value > it->second) it->second = value;
        };
        keepBest(dicPlayedLevelStarPoint, starPoint);
        keepBest(dicPlayedLevelScore, score);
    }
    SaveLocalScoreAndStarPoint();
}

int PlayerDataManager::GetStarNumByLevel(int level) const {
    // find is used because operator[] would insert an entry and cannot be called on a const map.
    auto it = dicPlayedLevelStarPoint.find(level);
    return it == dicPlayedLevelStarPoint.end() ? 0 : it->second;
}

// ---- daily bonus, sessions, purchases, device ----

void PlayerDataManager::LoadLastDailyBonusDate() {
    std::string text = EncryptedPrefs::GetString("LastDailyBonus");
    // Without a stored date the last bonus counts as received one day ago, so the member lies in
    // the past and not at the present.
    lastRecvDailyBonusDateTime = text.empty() ? DateTime::Now().AddDays(-1) : ReadDate(text, "LastDailyBonus");
}

void PlayerDataManager::SetDailyBonusReceived() {
    // One clock reading serves both the stored text and the member, so they describe the same
    // moment.
    DateTime now = DateTime::Now();
    EncryptedPrefs::SetString("LastDailyBonus", DateText(now));
    EncryptedPrefs::Save();
    lastRecvDailyBonusDateTime = now;
}

std::string PlayerDataManager::GetSessionStartDateTimeString() { return PlayerPrefs::GetString("SessionStartDateTime"); }

void PlayerDataManager::SetSessionStartDateTimeString() {
    PlayerPrefs::SetString("SessionStartDateTime", DateText(DateTime::Now()));
    PlayerPrefs::Save();
}

std::string PlayerDataManager::GetSessionEndDateTimeString() { return PlayerPrefs::GetString("SessionEndDateTime"); }

void PlayerDataManager::SetSessionEndDateTimeString() {
    PlayerPrefs::SetString("SessionEndDateTime", DateText(DateTime::Now()));
    PlayerPrefs::Save();
}

std::string PlayerDataManager::GetDeviceID() {
    // The id is looked for in memory, then in the preferences, then on the device. Storing the
    // device's answer keeps the id the same in later runs, even if the device would then report
    // another.
    if (!deviceID.empty()) return deviceID;
    deviceID = PlayerPrefs::GetString("Device");
    if (deviceID.empty()) {
        deviceID = engine::Device::UniqueDeviceId();
        PlayerPrefs::SetString("Device", deviceID);
        PlayerPrefs::Save();
    }
    return deviceID;
}

std::string PlayerDataManager::GetJsonSaveDataForBackup() const {
    // A standard exception becomes an empty string, so the caller must take "" as no backup. The
    // data covers the device id, the level and the boosters; coins and scores are not part of it.
    try {
        engine::Json data = engine::Json::object();
        // Read straight from the preferences, so it holds no id until GetDeviceID has stored one.
        data["Device"] = PlayerPrefs::GetString("Device");
        data["LocalGid"] = CurrentLevelNo;
        for (size_t i = 0; i < BoosterCount.size(); ++i) data[kBoosterKey + std::to_string(i)] = BoosterCount[i];
        return engine::WriteJson(data);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Vexmarrow PlayerDataManager.GetJsonSaveDataForBackup ex: ") + e.what());
        return "";
    }
}
