/*
 * Keeps one integer per achievement in PlayerPrefs and holds no state of its own. Reads and writes
 * both build their store key in ProgressKey, so they meet on the same entry, and the finish test
 * compares that stored value with a threshold the caller supplies.
 */
#include "activities/AchievementMgr.h"

#include "engine/platform/PlayerPrefs.h"

std::string AchievementMgr::ProgressKey(AchievementEnum e) {
    const char* name = "";
    switch (e) {
        case AchievementEnum::PassLv: name = "PassLv"; break;
        case AchievementEnum::ClearGem: name = "ClearGem"; break;
        case AchievementEnum::UseItems: name = "UseItems"; break;
        case AchievementEnum::Spin: name = "Spin"; break;
        case AchievementEnum::GetScore: name = "GetScore"; break;
        case AchievementEnum::WatchAds: name = "WatchAds"; break;
        case AchievementEnum::LoginDays: name = "LoginDays"; break;
    }
    // A value outside the enum still gets a key of its own from its number: 108 gives
    // "AchievementEnum108".
    if (*name == '\0') return "AchievementEnum" + std::to_string(static_cast<int>(e));
    return std::string("AchievementEnum") + name;
}

int AchievementMgr::GetAchieveProgress(AchievementEnum e) { return engine::PlayerPrefs::GetInt(ProgressKey(e), 0); }

void AchievementMgr::UpdateAchieveProgress(AchievementEnum e, int num, bool isAdd) {
    int value = isAdd ? GetAchieveProgress(e) + num : num;
    engine::PlayerPrefs::SetInt(ProgressKey(e), value);
}

bool AchievementMgr::IsAchieveFinish(AchievementEnum e, int conditionNum) { return GetAchieveProgress(e) >= conditionNum; }
