/*
 * Resets, counts and reloads the values that later analytics events report. InitGamePlay clears
 * the per-level counts but leaves the session counts and the fail streak, which run on from level
 * to level. The streak outlives the run because RecordLevelResult stores it and
 * LoadPersistentFlags reads it back.
 */
#include "monetization/AppEventTempBox.h"

#include "engine/platform/PlayerPrefs.h"

void AppEventTempBox::InitGamePlay() {
    dateTimeGameStart = engine::DateTime::Now();
    listUsedBoosterOrder.clear();
    totalCollectCount = 0;
    gameContinueCount = 0;
    NumOfItemsAlreadyUsedInLevel = 0;
    howManyMakeBlock2x2 = howManyMakeBlock3x3 = howManyMakeBlock4x1 = howManyMakeBlock5x1 = 0;
    GameUnMatchedMoveBlockCount = 0;
    UsedMoveCount = 0;
    itemTypeUsedRightBefore = BoosterType::NONE;
}

void AppEventTempBox::SetTotalCollectCount(const std::vector<int>& countOfEachTargetCount) {
    int sum = 0;
    for (int c : countOfEachTargetCount) sum += c;
    totalCollectCount = sum;
}

void AppEventTempBox::RecordLevelResult(bool won) {
    // From a streak of 1, two losses give 3 and a win then gives 0.
    countFailStreak = won ? 0 : countFailStreak + 1;
    engine::PlayerPrefs::SetInt(CountFailStreakKey, countFailStreak);
    didClearLastPlayedLevel = won ? 1 : 0;
    if (won)
        ++sessionGameClearCount;
    else
        ++sessionGameFailCount;
}

void AppEventTempBox::RecordLevelQuit() {
    ++sessionGameFailCount;
    didClearLastPlayedLevel = 0;
}

void AppEventTempBox::LoadPersistentFlags() {
    // Just a stored 1 sets the flag; a missing key reads as false.
    IsFirstLevelFail = engine::PlayerPrefs::GetInt(FirstLevelFailKey, 0) == 1;
    IsFirstLifeZero = engine::PlayerPrefs::GetInt(FirstLifeZeroKey, 0) == 1;
    countFailStreak = engine::PlayerPrefs::GetInt(CountFailStreakKey, 0);
}
