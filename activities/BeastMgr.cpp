/*
 * Keeps daily counters in PlayerPrefs, each paired with a date stamp that decides whether the
 * stored number still holds. The box counter runs down from its maximum and is also held in a
 * static between the read and the update, so GetBoxTimes has to come before UpdateBoxTimes. The
 * shake and firecracker counters run up from 0 and share two helpers that go to the store each
 * time.
 */
#include "activities/BeastMgr.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// The stamps are written in invariant forms that DateTime::Parse reads back.
constexpr const char* kBeastStampFormat = "yyyy-MM-dd";
constexpr const char* kBeastCountStampFormat = "yyyy-MM-dd HH:mm:ss";

const std::string& BeastBoxStampKey() {
    static const std::string key = std::string(BeastMgr::FLY_RES_BOX_KEY) + "LastLoginTime";
    return key;
}

std::optional<engine::DateTime> BeastReadStamp(const std::string& stamp) {
    if (stamp.empty()) return std::nullopt;
    return engine::DateTime::Parse(stamp);
}

// Today's count of a counter: 0 (stored, with today's stamp) when its stamp is not today.
int BeastTodayCount(const std::string& countKey) {
    const std::string stampKey = countKey + "_TIME";
    const engine::DateTime now = engine::DateTime::Now();
    if (BeastMgr::StampIsToday(engine::PlayerPrefs::GetString(stampKey, ""), now))
        return engine::PlayerPrefs::GetInt(countKey, 0);
    engine::PlayerPrefs::SetInt(countKey, 0);
    engine::PlayerPrefs::SetString(stampKey, now.ToString(kBeastCountStampFormat));
    return 0;
}

void BeastCountOne(const std::string& countKey) {
    // Going through BeastTodayCount first applies the daily reset, so the first count of a new day
    // stores 1 and not yesterday's total plus one.
    const int count = BeastTodayCount(countKey) + 1;
    engine::PlayerPrefs::SetInt(countKey, count);
    engine::PlayerPrefs::SetString(countKey + "_TIME", engine::DateTime::Now().ToString(kBeastCountStampFormat));
}

}  // namespace

bool BeastMgr::StampIsToday(const std::string& stamp, const engine::DateTime& now) {
    std::optional<engine::DateTime> t = BeastReadStamp(stamp);
    if (!t) return false;
    // An earlier date has at least one smaller part and fails: 31 January against 1 February of
    // the same year passes on the day but fails on the month.
    return t->Year() >= now.Year() && t->Month() >= now.Month() && t->Day() >= now.Day();
}

int BeastMgr::GetBoxTimes() {
    const engine::DateTime now = engine::DateTime::Now();
    FLY_RES_BOX_COUNT = engine::PlayerPrefs::GetInt(FLY_RES_BOX_KEY, BOX_MAX_COUNT);
    if (!StampIsToday(engine::PlayerPrefs::GetString(BeastBoxStampKey(), ""), now)) {
        FLY_RES_BOX_COUNT = BOX_MAX_COUNT;
        engine::PlayerPrefs::SetInt(FLY_RES_BOX_KEY, FLY_RES_BOX_COUNT);
    }
    // Written after the check above; stamping first would make the old count look like today's and
    // it would not reset.
    engine::PlayerPrefs::SetString(BeastBoxStampKey(), now.ToString(kBeastStampFormat));
    return FLY_RES_BOX_COUNT;
}

void BeastMgr::UpdateBoxTimes() {
    // Works on the static, which starts at 0: without a GetBoxTimes before it, this would store 0
    // boxes left.
    FLY_RES_BOX_COUNT = std::max(0, FLY_RES_BOX_COUNT - 1);
    engine::PlayerPrefs::SetInt(FLY_RES_BOX_KEY, FLY_RES_BOX_COUNT);
}

int BeastMgr::GetTodayClickShakeCount() { return BeastTodayCount(CLICK_SHAKE_COUNT); }
void BeastMgr::UpdateTodayClickShakeCount() { BeastCountOne(CLICK_SHAKE_COUNT); }
int BeastMgr::GetTodayReceiveFirecrackerCount() { return BeastTodayCount(TOTAL_CLICK_GET_FIRECRACKER); }
void BeastMgr::UpdateTodayReceiveFirecrackerCount() { BeastCountOne(TOTAL_CLICK_GET_FIRECRACKER); }
