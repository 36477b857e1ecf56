#pragma once
// Achievement progress, counted on the device: one plain-store int per achievement under
// "AchievementEnum" followed by the member name (0 when absent).
#include <string>

enum class AchievementEnum : int {
    PassLv = 101,
    ClearGem = 102,
    UseItems = 103,
    Spin = 104,
    GetScore = 105,
    WatchAds = 106,
    LoginDays = 107,
};

class AchievementMgr {
public:
    static int GetAchieveProgress(AchievementEnum e);
    // Stores progress + num when isAdd, else num.
    static void UpdateAchieveProgress(AchievementEnum e, int num, bool isAdd);
    // Whether the progress has reached conditionNum.
    static bool IsAchieveFinish(AchievementEnum e, int conditionNum);

    static std::string ProgressKey(AchievementEnum e);
};
