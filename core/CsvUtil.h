#pragma once
// The two CSV configuration tables read at start-up, and their look-ups: the achievement
// tiers ("table/achievement": condition "type=goal", prizeId) and the month sign-in rewards
// ("table/DaySign": Days, Items "id=count"). Columns are found by name.
#include <string_view>
#include <vector>

#include "engine/platform/Csv.h"

struct AchievementConfig {
    int condition = 0;
    int conditionValue = 0;
    int prizeID = 0;
    bool operator==(const AchievementConfig&) const = default;
};

struct RewardConfig {
    int Key = 0;  // item id
    int Count = 0;
    bool operator==(const RewardConfig&) const = default;
};

class CsvUtil {
public:
    static inline engine::CsvTable achievementCsvTable;
    static inline engine::CsvTable monthSignCardCsvTable;

    // Loads both tables from their text resources (again on a second call).
    static void Init();
    // The table of a CSV text resource; an empty one (logged) when it is missing.
    static engine::CsvTable LoadTable(std::string_view resource);

    // Tiers of one achievement type, in row order.
    static std::vector<AchievementConfig> GetAchievementIdListByCondition(int condition);
    // The achievement type of a prize id, -1 when none.
    static int GetClaimCondition(int prizeID);
    // The reward of a day count (the last matching row); {1, 1} when none.
    static RewardConfig GetMonthDayRewardConfig(int days);
};
