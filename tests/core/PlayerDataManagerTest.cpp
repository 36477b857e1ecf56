/*
 * Checks the player's saved profile: how it is read at start, changed by play, rewards and
 * options, and written back to the plain and the enciphered preferences. A typical test first
 * stores the keys it needs, then calls Start(), which gets the profile instance and runs one frame
 * so that its start work happens, and last compares the members in memory with the stored keys.
 * Values meant to be loaded at start must therefore be stored before Start(). The device id, the
 * coin hold flag and the sound state live outside the profile object, so the fixture resets them
 * between tests.
 */
#include "core/PlayerDataManager.h"

#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/SoundManager.h"
#include "tests/core/StoreFixture.h"
#include "ui/UIManager.h"

using engine::DateTime;
using engine::EncryptedPrefs;
using engine::PlayerPrefs;
using B = BoosterType;
using I = ServerItemIndex;
using Earned = ItemEarnedBy;

namespace {

class PlayerDataManagerTest : public StoreTest {
protected:
    // The base set-up runs first and the base tear-down last, so the resets here happen while the
    // base fixture's environment is in place.
    void SetUp() override {
        StoreTest::SetUp();
        engine::SoundManager::Reset();
        // A coin reward can raise this static flag, and TearDown does not lower it, so it has to
        // be lowered here before a test reads it.
        UIManager::holdOnUpdateCoin = false;
        // GetDeviceID() answers from this static text while it is filled. An id left by one test
        // would hide the "Device" key that the next one stores.
        PlayerDataManager::deviceID.clear();
    }
    void TearDown() override {
        engine::SoundManager::Reset();
        PlayerDataManager::deviceID.clear();
        StoreTest::TearDown();
    }
    // The profile of a new run: created and started on the next frame.
    static PlayerDataManager* Start() {
        PlayerDataManager* p = PlayerDataManager::Instance();
        Frame();
        return p;
    }
    // Decodes a list kept as JSON text under an enciphered key, so "[0,0,5000]" becomes {0, 0,
    // 5000}. The key must hold readable JSON, because the parse result is dereferenced straight
    // away.
    static std::vector<int> Stored(const char* key) {
        std::vector<int> out;
        engine::ReadValue(*engine::ParseJson(EncryptedPrefs::GetString(key)), out);
        return out;
    }
};

// With nothing stored the profile falls back to its defaults: no coins, one of each of the five
// boosters, and level 1 with a zero score.
TEST_F(PlayerDataManagerTest, NewPlayer) {
    PlayerDataManager* p = Start();
    EXPECT_EQ(p->Coin(), 0);
    EXPECT_EQ(p->BoosterCount, (std::array<int, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(p->CurrentLevelNo, 1);
    EXPECT_FALSE(p->AllLevelCleared);
    EXPECT_EQ(p->dicPlayedLevelScore, (std::map<int, int>{{1, 0}}));
    EXPECT_TRUE(p->IsOnSoundBGM);
    EXPECT_TRUE(p->IsOnSoundEffect);
    EXPECT_TRUE(p->IsFirstPlayer);
    EXPECT_TRUE(p->IsFirstAppInstall);
    EXPECT_TRUE(p->IsFirstSession);
    EXPECT_FALSE(p->IsPayUser());
    // The test clock counts in milliseconds while the launch tick is in whole seconds, hence the
    // division by 1000.
    EXPECT_EQ(PlayerDataManager::firstGameLaunchTick, kStartMs / 1000);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstGameLaunchTick_2"), kStartMs / 1000);
    // The default of -1 tells a stored 0 from a key that was never written. Here the start must
    // have written the 0.
    EXPECT_EQ(PlayerPrefs::GetInt("FirstPlay", -1), 0);
    // The start also leaves its own time behind, which the next run reads as the last login.
    EXPECT_EQ(PlayerPrefs::GetString("LastLoginDateTime"), "2024-03-07 10:00:00");
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
    EXPECT_TRUE(engine::SoundManager::EffectsOn());
    // The profile's start made the shipped tables load.
    EXPECT_EQ(ServerDataTable::Instance()->m_dicTableCoin.size(), 6u);
    EXPECT_EQ(p->dicBoosterItemList.size(), 4u);
}

// The stored values differ from the defaults of a new player, so a value that was not loaded shows
// up in the checks.
TEST_F(PlayerDataManagerTest, LaterStartReadsTheStoredProfile) {
    // An existing launch tick is kept. Only a first start takes it from the clock.
    PlayerPrefs::SetInt("FirstGameLaunchTick_2", 1000);
    PlayerPrefs::SetInt("FirstPlay", 0);
    PlayerPrefs::SetInt("SoundBGM", 0);
    PlayerPrefs::SetInt("SoundEffect", 2);
    PlayerPrefs::SetInt("P_Count", 2);
    PlayerPrefs::SetFloat("P_Total", 5.98f);
    PlayerPrefs::SetInt("P_Date", 1700000000);
    // A stored 3 reads as enabled here, unlike the sound options, where a stored 2 reads as off.
    PlayerPrefs::SetInt("P_DoubleShop", 3);
    PlayerPrefs::SetString("LastLoginDateTime", "2024-03-01 08:30:00");
    EncryptedPrefs::SetInt("CCC", 250);
    // Only boosters 2 and 4 are stored. The others take their default of 1, which gives {1, 1, 0,
    // 1, 7}; a stored 0 stays 0 and is not taken for a missing key.
    EncryptedPrefs::SetInt("Booster_2", 0);
    EncryptedPrefs::SetInt("Booster_4", 7);
    EncryptedPrefs::SetInt("lastLevelStreakFailCount", 2);
    PlayerDataManager* p = Start();
    EXPECT_EQ(PlayerDataManager::firstGameLaunchTick, 1000);
    EXPECT_FALSE(p->IsFirstPlayer);
    EXPECT_FALSE(p->IsFirstAppInstall);
    EXPECT_FALSE(p->IsFirstSession);
    // The member holds the previous start while the key already holds this one, so the key has to
    // be read before it is overwritten.
    EXPECT_EQ(p->lastLoginDateTime.ToString(), "2024-03-01 08:30:00");
    EXPECT_EQ(PlayerPrefs::GetString("LastLoginDateTime"), "2024-03-07 10:00:00");
    EXPECT_EQ(p->Coin(), 250);
    EXPECT_EQ(p->BoosterCount, (std::array<int, 5>{1, 1, 0, 1, 7}));
    EXPECT_FALSE(p->IsOnSoundBGM);
    EXPECT_FALSE(p->IsOnSoundEffect);  // only 1 is on
    EXPECT_EQ(p->PayCount, 2);
    EXPECT_FLOAT_EQ(p->PayTotalDollar, 5.98f);
    EXPECT_EQ(p->LastPayUnixTimeStamp, 1700000000);
    EXPECT_TRUE(p->EnabledDoubleShopCoin);
    EXPECT_TRUE(p->IsPayUser());
    EXPECT_EQ(p->lastLevelStreakFailCount, 2);
    // The start also hands the loaded options to the sound manager, so stored "off" values take
    // effect without a call to SaveOptionSound().
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 0.0f);
    EXPECT_FALSE(engine::SoundManager::EffectsOn());
}

// The mere presence of the key shows that this is not a first install, even if its text cannot be
// read. The time then falls back to the current clock, and a log line names the key.
TEST_F(PlayerDataManagerTest, UnreadableLastStartReadsAsNow) {
    PlayerPrefs::SetString("LastLoginDateTime", "3/1/2024 8:30:00 AM");
    PlayerDataManager* p = Start();
    EXPECT_FALSE(p->IsFirstAppInstall);
    EXPECT_EQ(p->lastLoginDateTime.ToString(), "2024-03-07 10:00:00");
    EXPECT_TRUE(Logged("LastLoginDateTime"));
}

// The stored arrays start at level 1, so index 0 becomes map key 1. Levels up to the current one
// that have no entry get 0, and entries beyond the current level are kept.
TEST_F(PlayerDataManagerTest, StoredScoresArePaddedUpToTheCurrentLevel) {
    struct Case {
        const char* name;
        int level;
        const char* scores;  // null: none stored
        const char* stars;
        std::map<int, int> expectScores;
        std::map<int, int> expectStars;
    };
    // In "short arrays", level 4 has scores [900,800] and stars [3]: scores are padded from level
    // 3 on and stars from level 2 on, each list by itself. In "not a list" the broken scores count
    // as empty while the stars still load.
    const Case cases[] = {
        {"nothing stored at level 3", 3, nullptr, nullptr, {{1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {2, 0}, {3, 0}}},
        {"short arrays", 4, "[900,800]", "[3]", {{1, 900}, {2, 800}, {3, 0}, {4, 0}}, {{1, 3}, {2, 0}, {3, 0}, {4, 0}}},
        {"full arrays", 2, "[10,20]", "[1,2]", {{1, 10}, {2, 20}}, {{1, 1}, {2, 2}}},
        {"longer than the level", 1, "[10,20]", "[1,2]", {{1, 10}, {2, 20}}, {{1, 1}, {2, 2}}},
        {"not a list", 2, "{broken", "[1,2]", {{1, 0}, {2, 0}}, {{1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncryptedPrefs::SetInt("LocalGid", c.level);
        // A case without an array must delete the key, since the stores keep what the previous
        // case wrote.
        if (c.scores) EncryptedPrefs::SetString("LvS", c.scores);
        else EncryptedPrefs::DeleteKey("LvS");
        if (c.stars) EncryptedPrefs::SetString("LvP", c.stars);
        else EncryptedPrefs::DeleteKey("LvP");
        PlayerDataManager* p = PlayerDataManager::Instance();
        // The load is called directly on one shared instance. It has to rebuild both maps, or
        // levels 3 and 4 of "short arrays" would still be there in the two-level case after it.
        p->LoadLocalScoreAndStarPoint();
        EXPECT_EQ(p->CurrentLevelNo, c.level);
        EXPECT_EQ(p->dicPlayedLevelScore, c.expectScores);
        EXPECT_EQ(p->dicPlayedLevelStarPoint, c.expectStars);
    }
}

// Only the level number is stored, so both lists are made by padding alone and then written out at
// full length.
TEST_F(PlayerDataManagerTest, TwelveLevelsWithAOneEntryArray) {
    EncryptedPrefs::SetInt("LocalGid", 12);
    PlayerDataManager* p = Start();
    EXPECT_EQ(p->dicPlayedLevelScore.size(), 12u);
    p->SaveLocalScoreAndStarPoint();
    EXPECT_EQ(Stored("LvS"), std::vector<int>(12, 0));
    // Compared as text, which also fixes the compact form of the list, with no spaces after the
    // commas.
    EXPECT_EQ(EncryptedPrefs::GetString("LvP"), "[0,0,0,0,0,0,0,0,0,0,0,0]");
}

// 700 is the last level. A stored 5000 is lowered to it, and a log line tells of the correction.
TEST_F(PlayerDataManagerTest, StoredLevelOutOfRangeIsKeptWithinTheLevels) {
    EncryptedPrefs::SetInt("LocalGid", 5000);
    PlayerDataManager* p = Start();
    EXPECT_EQ(p->CurrentLevelNo, 700);
    EXPECT_TRUE(Logged("out of range"));
}

// A result raises the score and the stars separately, so a replay can improve one without lowering
// the other. Winning the newest level unlocks the next, and a result for a level above the newest
// changes nothing.
TEST_F(PlayerDataManagerTest, UpdateLevelScore) {
    struct Case {
        const char* name;
        int current;  // before
        int gid, score, stars;
        int expectCurrent;
        bool expectAllCleared;
        // Length of both stored lists afterwards. Winning level 5 as the newest gives 6, because
        // the unlocked level 6 gets its own entry; winning level 700 leaves it at 700.
        size_t expectLength;
        int expectScore, expectStars;  // of gid afterwards
    };
    // Level 3 has 5000 points and 2 stars before each case.
    const Case cases[] = {
        {"newest level won", 5, 5, 12000, 3, 6, false, 6, 12000, 3},
        {"older level, better score, fewer stars", 5, 3, 8000, 1, 5, false, 5, 8000, 2},
        {"older level, lower score, more stars", 5, 3, 100, 3, 5, false, 5, 5000, 3},
        {"older level, equal values", 5, 3, 5000, 2, 5, false, 5, 5000, 2},
        {"level above the newest only saves", 5, 9, 999, 3, 5, false, 5, 0, 0},
        {"last level won", 700, 700, 50, 1, 700, true, 700, 50, 1},
        {"one before the last", 699, 699, 50, 1, 700, false, 700, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the engine so that Start() below loads this case's keys instead of carrying on
        // with the profile of the case before.
        engine::Engine::Reset();
        EncryptedPrefs::SetInt("LocalGid", c.current);
        EncryptedPrefs::SetBool("AllClearedLevel", false);
        // Shorter than any of the levels used, so the load pads the lists to the current level.
        // Index 2 is level 3.
        EncryptedPrefs::SetString("LvS", "[0,0,5000]");
        EncryptedPrefs::SetString("LvP", "[0,0,2]");
        PlayerDataManager* p = Start();
        p->UpdateLevelScore(c.gid, c.score, c.stars);
        EXPECT_EQ(p->CurrentLevelNo, c.expectCurrent);
        EXPECT_EQ(p->AllLevelCleared, c.expectAllCleared);
        EXPECT_EQ(EncryptedPrefs::GetInt("LocalGid"), c.expectCurrent);
        EXPECT_EQ(EncryptedPrefs::GetBool("AllClearedLevel"), c.expectAllCleared);
        std::vector<int> scores = Stored("LvS");
        std::vector<int> stars = Stored("LvP");
        ASSERT_EQ(scores.size(), c.expectLength);
        ASSERT_EQ(stars.size(), c.expectLength);
        // For level 9 with only five entries there is nothing to compare, and reading index 8
        // would run past the end.
        if (static_cast<size_t>(c.gid) <= scores.size()) {
            EXPECT_EQ(scores[c.gid - 1], c.expectScore);
            EXPECT_EQ(stars[c.gid - 1], c.expectStars);
        }
        // A level without an entry answers 0 stars, as level 9 does here.
        EXPECT_EQ(p->GetStarNumByLevel(c.gid), c.expectStars);
        // A newly unlocked level starts at zero.
        if (c.expectCurrent > c.current) {
            EXPECT_EQ(scores[c.expectCurrent - 1], 0);
        }
        // An update of another level must leave the 5000 points of level 3 alone.
        EXPECT_EQ(scores[2], c.gid == 3 ? c.expectScore : 5000);
    }
}

// Only a coin or one of the five booster items changes the profile. The remaining values,
// including the raw number 5, must leave both coins and boosters as they were.
TEST_F(PlayerDataManagerTest, RewardServerItemOverEveryKind) {
    struct Case {
        I item;
        int coinsAfter;
        // Stock order, which differs from the order of the items above it in other places: hammer
        // 0, candy pack 1, shuffle 2, horizontal position 3 for HBomb and 4 for VBomb.
        std::array<int, 5> boostersAfter;
    };
    // From 100 coins and 1 of each booster, a grant of 2.
    const Case cases[] = {
        {I::None, 100, {1, 1, 1, 1, 1}},
        {I::Coin, 102, {1, 1, 1, 1, 1}},
        {I::BoosterHammer, 100, {3, 1, 1, 1, 1}},
        {I::BoosterCandyPack, 100, {1, 3, 1, 1, 1}},
        {I::BoosterShuffle, 100, {1, 1, 3, 1, 1}},
        {I::BoosterHBomb, 100, {1, 1, 1, 3, 1}},
        {I::BoosterVBomb, 100, {1, 1, 1, 1, 3}},
        {I::RedpackScore, 100, {1, 1, 1, 1, 1}},
        {I::Max, 100, {1, 1, 1, 1, 1}},
        {static_cast<I>(5), 100, {1, 1, 1, 1, 1}},
    };
    PlayerDataManager* p = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        p->SetCoin(100);
        p->BoosterCount = {1, 1, 1, 1, 1};
        // Assigning BoosterCount changes memory only. Without this save the stored counts would
        // still be those of the previous case; SetCoin() stores its value itself.
        p->SaveBoosterData();
        UIManager::holdOnUpdateCoin = false;
        p->RewardServerItem(c.item, 2, Earned::GuaGuaKa, -1, true);
        EXPECT_EQ(p->Coin(), c.coinsAfter);
        EXPECT_EQ(EncryptedPrefs::GetInt("CCC"), c.coinsAfter);
        EXPECT_EQ(p->BoosterCount, c.boostersAfter);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(EncryptedPrefs::GetInt("Booster_" + std::to_string(i)), c.boostersAfter[i]);
        // With the last argument true, a coin grant raises the hold flag and a booster grant does
        // not, which is why the flag is lowered before each case.
        EXPECT_EQ(UIManager::holdOnUpdateCoin, c.item == I::Coin);
    }
}

TEST_F(PlayerDataManagerTest, CoinsAndBoosterCounts) {
    PlayerDataManager* p = Start();
    p->IncreaseCoin(30);
    // A price above the balance is refused as a whole: 31 from 30 takes nothing, while exactly 30
    // is allowed.
    EXPECT_FALSE(p->DecreaseCoin(31));
    EXPECT_EQ(p->Coin(), 30);
    EXPECT_TRUE(p->DecreaseCoin(30));
    EXPECT_EQ(p->Coin(), 0);
    EXPECT_EQ(EncryptedPrefs::GetInt("CCC", -1), 0);
    p->SetCoin(2147483600);
    // 2147483600 + 1000 does not fit into an int, so the balance stops at 2147483647 instead of
    // wrapping to a negative number.
    p->IncreaseCoin(1000);
    EXPECT_EQ(p->Coin(), 2147483647);

    // 1 - 3 would be -2. The count stops at 0, and that 0 is also what gets stored.
    p->UpdateBoosterData(B::Hammer, -3);
    EXPECT_EQ(p->BoosterCount[0], 0);
    EXPECT_EQ(EncryptedPrefs::GetInt("Booster_0", -1), 0);
    p->IncreaseBoosterData(B::VBomb, -5, Earned::Other_Reward);
    EXPECT_EQ(p->BoosterCount[4], 0);
    // Kinds without a stock are refused.
    p->IncreaseBoosterData(B::NONE, 3, Earned::Other_Reward);
    p->UpdateBoosterData(B::Move5, 3);
    EXPECT_EQ(p->BoosterCount, (std::array<int, 5>{0, 1, 1, 1, 0}));

    // Adds one of every booster in memory only, so a new start would bring the old counts back.
    p->CheatGetMoreBooster();
    EXPECT_EQ(p->BoosterCount, (std::array<int, 5>{1, 2, 2, 2, 1}));
    EXPECT_EQ(EncryptedPrefs::GetInt("Booster_1"), 1);  // not saved

    // The place in the interface is not the stock index: Shuffle is 4 here but 2 in BoosterCount,
    // and HBomb is 2 here but 3 there. Move1 has a place only when the flag is true, otherwise the
    // answer is -1.
    EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(B::Shuffle, false), 4);
    EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(B::HBomb, false), 2);
    EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(B::Move1, false), -1);
    EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(B::Move1, true), 0);
    EXPECT_EQ(PlayerDataManager::GetRewardCountValue(I::Coin, 25), "x 25");
}

TEST_F(PlayerDataManagerTest, SoundOptions) {
    PlayerDataManager* p = Start();
    auto handle = engine::SoundManager::PlaySFX("any");
    p->IsOnSoundBGM = false;
    p->IsOnSoundEffect = false;
    // Changing the two members has no effect by itself. This call both stores them and applies
    // them to the sound manager.
    p->SaveOptionSound();
    EXPECT_EQ(PlayerPrefs::GetInt("SoundBGM", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEffect", -1), 0);
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 0.0f);
    EXPECT_FALSE(engine::SoundManager::EffectsOn());
    p->IsOnSoundEffect = true;
    p->SaveOptionSound();
    EXPECT_TRUE(engine::SoundManager::EffectsOn());
}

TEST_F(PlayerDataManagerTest, DailyBonusSessionsAndPurchases) {
    PlayerDataManager* p = Start();
    p->LoadLastDailyBonusDate();
    // With no date stored, the last bonus is taken to be one day before now.
    EXPECT_EQ(p->lastRecvDailyBonusDateTime.ToString(), "2024-03-06 10:00:00");
    // The clock steps add up over the test: 10:00 becomes 11:00 here and 12:00 at the next step.
    DateTime::OffsetClock(3600);
    p->SetDailyBonusReceived();
    EXPECT_EQ(EncryptedPrefs::GetString("LastDailyBonus"), "2024-03-07 11:00:00");
    DateTime::OffsetClock(3600);
    p->LoadLastDailyBonusDate();
    EXPECT_EQ(p->lastRecvDailyBonusDateTime.ToString(), "2024-03-07 11:00:00");
    // Unlike a missing key, unreadable text is read as the current time and not as a day earlier.
    EncryptedPrefs::SetString("LastDailyBonus", "garbage");
    p->LoadLastDailyBonusDate();
    EXPECT_EQ(p->lastRecvDailyBonusDateTime.ToString(), "2024-03-07 12:00:00");

    EXPECT_EQ(PlayerDataManager::GetSessionStartDateTimeString(), "");
    PlayerDataManager::SetSessionStartDateTimeString();
    PlayerDataManager::SetSessionEndDateTimeString();
    EXPECT_EQ(PlayerDataManager::GetSessionStartDateTimeString(), "2024-03-07 12:00:00");
    EXPECT_EQ(PlayerDataManager::GetSessionEndDateTimeString(), "2024-03-07 12:00:00");

    p->PayCount = 1;
    p->PayTotalDollar = 0.99f;
    p->LastPayUnixTimeStamp = 77;
    p->EnabledDoubleShopCoin = true;
    // Writes the four payment members to their "P_" keys, with the flag stored as 1.
    p->SavePayInfo();
    EXPECT_EQ(PlayerPrefs::GetInt("P_Count"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("P_Total"), 0.99f);
    EXPECT_EQ(PlayerPrefs::GetInt("P_Date"), 77);
    EXPECT_EQ(PlayerPrefs::GetInt("P_DoubleShop"), 1);
}

TEST_F(PlayerDataManagerTest, DeviceIdAndBackup) {
    PlayerPrefs::SetString("Device", "stored-device");
    EXPECT_EQ(PlayerDataManager::GetDeviceID(), "stored-device");
    PlayerPrefs::SetString("Device", "changed");
    EXPECT_EQ(PlayerDataManager::GetDeviceID(), "stored-device");  // cached

    // With both the cached id and the stored key gone, the next call makes a new id and stores it,
    // so that later runs get the same one.
    PlayerDataManager::deviceID.clear();
    PlayerPrefs::DeleteKey("Device");
    std::string made = PlayerDataManager::GetDeviceID();
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(PlayerPrefs::GetString("Device"), made);

    PlayerDataManager* p = Start();
    p->CurrentLevelNo = 4;
    p->BoosterCount = {5, 4, 3, 2, 1};
    // The text is built from the members, as the level and boosters set above were never saved.
    // Comparing whole text also fixes the order of the keys.
    EXPECT_EQ(p->GetJsonSaveDataForBackup(), "{\"Device\":\"" + made +
                                                 "\",\"LocalGid\":4,\"Booster_0\":5,\"Booster_1\":4,\"Booster_2\":3,"
                                                 "\"Booster_3\":2,\"Booster_4\":1}");
}

// From the defaults, 0 + 120 coins give 120 and 1 + 2 HBomb give 3. Winning levels 1 and 2 in turn
// moves the current level from 1 to 3.
TEST_F(PlayerDataManagerTest, ProgressSurvivesARestart) {
    {
        PlayerDataManager* p = Start();
        p->RewardServerItem(I::Coin, 120, Earned::Daily_Spin_Bonus, -1, false);
        p->RewardServerItem(I::BoosterHBomb, 2, Earned::Daily_Spin_Bonus, -1, false);
        p->UpdateLevelScore(1, 3400, 2);
        p->UpdateLevelScore(2, 5100, 3);
        p->IsOnSoundBGM = false;
        p->SaveOptionSound();
    }
    // The live profile goes while the stores stay. The pointer above ends with its block so that
    // it cannot be used after this.
    Restart();
    PlayerDataManager* p = Start();
    EXPECT_EQ(p->Coin(), 120);
    EXPECT_EQ(p->BoosterCount, (std::array<int, 5>{1, 1, 1, 3, 1}));
    EXPECT_EQ(p->CurrentLevelNo, 3);
    EXPECT_EQ(p->dicPlayedLevelScore, (std::map<int, int>{{1, 3400}, {2, 5100}, {3, 0}}));
    EXPECT_EQ(p->GetStarNumByLevel(2), 3);
    EXPECT_FALSE(p->IsOnSoundBGM);
    EXPECT_FALSE(p->IsFirstPlayer);
    EXPECT_FALSE(p->IsFirstAppInstall);
    EXPECT_EQ(p->lastLoginDateTime.ToString(), "2024-03-07 10:00:00");
    // Progress is kept enciphered: the plain store holds no "CCC".
    EXPECT_FALSE(PlayerPrefs::HasKey("CCC"));
}

TEST_F(PlayerDataManagerTest, MapToolStartLoadsNoTables) {
    // The scene type has to be set before the start, because the start decides by it whether to
    // load the tables.
    SceneControlManager::Instance()->CurrentSceneType = SceneType::MapTool;
    Start();
    EXPECT_TRUE(ServerDataTable::Instance()->m_dicTableCoin.empty());
}

}  // namespace
