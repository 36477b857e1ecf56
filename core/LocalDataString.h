/*
 * Pairs an enum of key indices with a constant table of their names, so that callers name a key by
 * enumerator and get its text through GetString. The table is filled in the source file.
 */
#pragma once
// Plain-store key names of the analytics and life bookkeeping, by StringIndex.
#include <string>

#include "core/DictEnumKeyGenericVal.h"

// The number is the key into LocalDataString::table, so values must stay distinct, and a new
// enumerator needs its own entry in that table's list.
enum class StringIndex : int {
    OCCTokenCount = 0,
    OCCEnterDungeon = 1,
    OCCLastDungeonOpenTime = 2,
    OCCID = 3,
    OCCDidAnyBoosterUse = 4,
    OCCDidUseRetryChance = 5,
    OCCIsClearOneCoinChallenge = 6,
    OCCIsOpeningDungeon = 7,
    OCCCurrentLevel = 8,
    OCCDungeonOpenCount = 9,
    OCCFirstGetTokenTime = 10,
    OCCTokenCountSwitch = 11,
    OCCLevelCountForTokenTime = 12,
    OCCDungeonLevelFailCount = 13,
    OCCDungeonLevelPlayCount = 14,
    OCCClearCountPerDungeonLevel = 15,
    OCCFailCountPerDungeonLevel = 16,
    OCCMidRewardCountInDungeon = 17,
    OCCMidRewardCountInEvent = 18,
    OCCMidRewardFailedCount = 19,
    AbnormalTermination = 20,
    IsDecreasingLife = 21,
    IsResetOneCoinChallenge = 22,
    LastPlayedGid = 23,
    LastQuestResetTime = 24,
    HowManyTimesInAWeekResetQuest = 25,
    LastResetQuestCountTime = 26,
};

class LocalDataString {
public:
    static const DictEnumKeyGenericVal<std::string> table;

    static const std::string& GetString(StringIndex index) { return table.Get(index); }
};
