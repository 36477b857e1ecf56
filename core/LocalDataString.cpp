/*
 * Builds the lookup from StringIndex to key name once, while the program's static objects are set
 * up, and leaves it constant from then on. GetString in the header reads this table, so static
 * initializers in other source files must not call it: the language does not fix which of them
 * runs first.
 */
#include "core/LocalDataString.h"

#include <utility>

// The lambda is called on the spot, which lets a const table be filled by a loop.
const DictEnumKeyGenericVal<std::string> LocalDataString::table = [] {
    DictEnumKeyGenericVal<std::string> keys;
    // These strings name stored values, so changing one would leave a value saved under the old
    // name unfound. Names starting with OCC have an underscore after it that the enumerator lacks;
    // the others match their enumerators.
    const std::pair<StringIndex, const char*> entries[] = {
        {StringIndex::OCCTokenCount, "OCC_TokenCount"},
        {StringIndex::OCCEnterDungeon, "OCC_EnterDungeon"},
        {StringIndex::OCCLastDungeonOpenTime, "OCC_LastDungeonOpenTime"},
        {StringIndex::OCCID, "OCC_ID"},
        {StringIndex::OCCDidAnyBoosterUse, "OCC_DidAnyBoosterUse"},
        {StringIndex::OCCDidUseRetryChance, "OCC_DidUseRetryChance"},
        {StringIndex::OCCIsClearOneCoinChallenge, "OCC_IsClearOneCoinChallenge"},
        {StringIndex::OCCIsOpeningDungeon, "OCC_IsOpeningDungeon"},
        {StringIndex::OCCCurrentLevel, "OCC_CurrentLevel"},
        {StringIndex::OCCDungeonOpenCount, "OCC_DungeonOpenCount"},
        {StringIndex::OCCFirstGetTokenTime, "OCC_FirstGetTokenTime"},
        {StringIndex::OCCTokenCountSwitch, "OCC_TokenCountSwitch"},
        {StringIndex::OCCLevelCountForTokenTime, "OCC_LevelCountForTokenTime"},
        {StringIndex::OCCDungeonLevelFailCount, "OCC_DungeonLevelFailCount"},
        {StringIndex::OCCDungeonLevelPlayCount, "OCC_DungeonLevelPlayCount"},
        {StringIndex::OCCClearCountPerDungeonLevel, "OCC_ClearCountPerDungeonLevel"},
        {StringIndex::OCCFailCountPerDungeonLevel, "OCC_FailCountPerDungeonLevel"},
        {StringIndex::OCCMidRewardCountInDungeon, "OCC_MidRewardCountInDungeon"},
        {StringIndex::OCCMidRewardCountInEvent, "OCC_MidRewardCountInEvent"},
        {StringIndex::OCCMidRewardFailedCount, "OCC_MidRewardFailedCount"},
        {StringIndex::AbnormalTermination, "AbnormalTermination"},
        {StringIndex::IsDecreasingLife, "IsDecreasingLife"},
        {StringIndex::IsResetOneCoinChallenge, "IsResetOneCoinChallenge"},
        {StringIndex::LastPlayedGid, "LastPlayedGid"},
        {StringIndex::LastQuestResetTime, "LastQuestResetTime"},
        {StringIndex::HowManyTimesInAWeekResetQuest, "HowManyTimesInAWeekResetQuest"},
        {StringIndex::LastResetQuestCountTime, "LastResetQuestCountTime"},
    };
    // The table is keyed by int, hence the cast from the enum.
    for (const auto& [index, key] : entries) keys.emplace(static_cast<int>(index), key);
    return keys;
}();
