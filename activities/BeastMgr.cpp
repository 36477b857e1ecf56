#include "activities/BeastMgr.h"

#include <optional>
#include <string>

#include "core/PlayerDataManager.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

const std::string& BeastBoxStampKey() {
    static const std::string key = std::string(BeastMgr::FLY_RES_BOX_KEY) + "LastLoginTime";
    return key;
}

// A stamp counts as today when its year, month and day are each at least today's.
bool BeastStampIsToday(const std::string& stamp) {
    if (stamp.empty()) return false;
    std::optional<engine::DateTime> t = engine::DateTime::Parse(stamp);
    if (!t) return false;
    const engine::DateTime now = engine::DateTime::Now();
    return t->Year() >= now.Year() && t->Month() >= now.Month() && t->Day() >= now.Day();
}

}  // namespace

int BeastMgr::GetBoxTimes() {
    FLY_RES_BOX_COUNT = engine::PlayerPrefs::GetInt(FLY_RES_BOX_KEY, BOX_MAX_COUNT);
    if (!BeastStampIsToday(engine::PlayerPrefs::GetString(BeastBoxStampKey(), ""))) {
        FLY_RES_BOX_COUNT = BOX_MAX_COUNT;
        engine::PlayerPrefs::SetInt(FLY_RES_BOX_KEY, FLY_RES_BOX_COUNT);
    }
    engine::PlayerPrefs::SetString(BeastBoxStampKey(), PlayerDataManager::DateText(engine::DateTime::Now()));
    return FLY_RES_BOX_COUNT;
}

void BeastMgr::UpdateBoxTimes() {
    --FLY_RES_BOX_COUNT;
    engine::PlayerPrefs::SetInt(FLY_RES_BOX_KEY, FLY_RES_BOX_COUNT);
}
