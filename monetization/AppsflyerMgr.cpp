/*
 * Starts the attribution SDK and turns watched videos, return visits, passed levels and purchases
 * into its events. Initialize has to run first, because it fills installTime, which the later-day
 * checks compare with the present. TrackWatchAd drives the video events: it raises the stored
 * count and then lets TrackRetain and TrackLogin2Day send what is due. Markers in PlayerPrefs keep
 * the later-day events from being sent again in later runs.
 */
#include "monetization/AppsflyerMgr.h"

#include <charconv>

#include "engine/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "sdk/AttributionSdk.h"

namespace {
// Seconds from 0001-01-01 to 1970-01-01.
constexpr long long kEpochSeconds = 62135596800LL;
constexpr long long kTicksPerSecond = 10000000LL;
}  // namespace

// Counts 1 to 4 are not listed because TrackWatchAd builds those names itself. A count between two
// entries, such as 35, has no event.
const std::map<int, std::string> AppsflyerMgr::watchAdsEvents = {
    {5, "video5"},   {10, "video10"}, {15, "video15"}, {20, "video20"}, {25, "video25"},
    {30, "video30"}, {40, "video40"}, {50, "video50"}, {60, "video60"}, {70, "video70"},
    {80, "video80"}, {90, "video90"}, {100, "video100"}};

// Counts reported once the player is back on a later day. Unlike the table above, this list holds
// 1 to 4 and goes on to 120.
const std::vector<int> AppsflyerMgr::day2VideoCount = {1,  2,  3,  4,  5,  10, 15,  20,  25,
                                                       30, 50, 60, 70, 80, 90, 100, 110, 120};

long long AppsflyerMgr::ToTicks(const engine::DateTime& local) {
    // The local calendar fields are relabelled as UTC, so no time zone offset enters the count and
    // FromTicks gets the same fields back even if the device's zone has changed.
    engine::DateTime civil(local.Year(), local.Month(), local.Day(), local.Hour(), local.Minute(), local.Second(),
                           local.Millisecond(), engine::DateTimeKind::Utc);
    // A local time of 1970-01-01 00:00:00.250 gives 621355968000000000 + 2500000 =
    // 621355968002500000.
    return (civil.ToUnixSeconds() + kEpochSeconds) * kTicksPerSecond + local.Millisecond() * 10000LL;
}

engine::DateTime AppsflyerMgr::FromTicks(long long ticks) {
    // The integer division drops the fraction of a second, which the day comparison does not need.
    engine::DateTime civil = engine::DateTime::FromUnixSeconds(ticks / kTicksPerSecond - kEpochSeconds,
                                                               engine::DateTimeKind::Utc);
    return engine::DateTime(civil.Year(), civil.Month(), civil.Day(), civil.Hour(), civil.Minute(), civil.Second(), 0,
                            engine::DateTimeKind::Local);
}

void AppsflyerMgr::Initialize(const std::string& devKey) {
    sdk::AttributionSdk& sdk = sdk::AttributionSdk::Current();
    sdk.SetAppId(engine::Settings::GetString("device.appId"));
    // The name equals AppsFlyerTrackerCallbacks::ObjectName, under which that component registers
    // its receiver.
    sdk.Init(devKey, "AppsFlyerTrackerCallbacks");
    if (engine::PlayerPrefs::HasKey(InstallTimeKey)) {
        const std::string text = engine::PlayerPrefs::GetString(InstallTimeKey, "");
        long long ticks = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
        // Text that is not a whole number in range counts as tick 0, which is 1 January of year 1,
        // so any present date is then later than the install.
        if (ec != std::errc() || end != text.data() + text.size()) ticks = 0;
        installTime = FromTicks(ticks);
    } else {
        installTime = engine::DateTime::Now();
        engine::PlayerPrefs::SetString(InstallTimeKey, std::to_string(ToTicks(installTime)));
    }
}

// Each event is written to the log.
void AppsflyerMgr::TrackEvent(const std::string& eventName, const std::string& eventValues) {
    engine::Log::Info("AppsflyerMgr.TrackEvent " + eventName + " = " + eventValues);
    sdk::AttributionSdk::Current().TrackRichEvent(eventName, {{eventName, eventValues}});
}

bool AppsflyerMgr::IsLaterDayThanInstall() {
    const engine::DateTime now = engine::DateTime::Now();
    // The year test covers the turn of the year: after an install on 31 December (day 365), 1
    // January is day 1 but still a later day.
    return now.Year() > installTime.Year() || now.DayOfYear() > installTime.DayOfYear();
}

void AppsflyerMgr::TrackWatchAd() {
    TrackEvent("RewardedAdCompleted", "1");
    const int n = engine::PlayerPrefs::GetInt(WatchAdCountKey, 0) + 1;
    // Stored before TrackRetain runs, because that method reads the count back from PlayerPrefs.
    engine::PlayerPrefs::SetInt(WatchAdCountKey, n);
    if (auto it = watchAdsEvents.find(n); it != watchAdsEvents.end()) TrackEvent(it->second, "1");
    // The third video sends "RewardedAdCompleted" and "video3"; the tenth sends
    // "RewardedAdCompleted" and "video10" from the table.
    if (n <= 4) TrackEvent("video" + std::to_string(n), "1");
    TrackRetain();
    TrackLogin2Day();
}

void AppsflyerMgr::TrackRetain() {
    if (!IsLaterDayThanInstall()) return;
    // Walks down from the total, so milestones reached on the install day are caught up later.
    // With 12 videos watched, the counts 10, 5, 4, 3, 2 and 1 are tried in that order, and
    // TrackVideoCount skips those already sent.
    for (int c = engine::PlayerPrefs::GetInt(WatchAdCountKey, 0); c >= 1; --c)
        for (int milestone : day2VideoCount)
            if (milestone == c) TrackVideoCount(c);
}

void AppsflyerMgr::TrackVideoCount(int count) {
    // The event name is also the key of its sent marker, for example "_DAY_2_VIDEO10"; renaming
    // the event would make it go out again.
    const std::string key = Day2VideoKey + std::to_string(count);
    if (engine::PlayerPrefs::GetInt(key, 0) != 0) return;
    TrackEvent(key, "1");
    engine::PlayerPrefs::SetInt(key, 1);
}

void AppsflyerMgr::TrackLogin2Day() {
    // The marker is checked first, so after the one report the dates are no longer compared.
    if (engine::PlayerPrefs::GetInt(Day2Key, 0) == 1) return;
    if (!IsLaterDayThanInstall()) return;
    TrackEvent(Day2Key, "1");
    engine::PlayerPrefs::SetInt(Day2Key, 1);
}

void AppsflyerMgr::TrackStageLevelPassed(int level) {
    // Level 100 sends "LEVEL100"; level 101 sends nothing.
    if (level % 50 == 0) TrackEvent("LEVEL" + std::to_string(level), "1");
}

void AppsflyerMgr::Purchase(const std::string& productId, const std::string& revenue) {
    // Revenue is passed on as the caller's text, and the currency is fixed to USD, so the amount
    // has to be in dollars.
    sdk::AttributionSdk::Current().TrackRichEvent(
        "af_purchase",
        {{"af_revenue", revenue}, {"af_content_type", "category_a"}, {"af_content_id", productId}, {"af_currency", "USD"}});
}
