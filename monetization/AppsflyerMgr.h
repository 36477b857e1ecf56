#pragma once
// Attribution: starts the SDK and sends named events, with the milestones of watched videos
// and of players who come back on a later day than the install.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"

class AppsflyerMgr {
public:
    static constexpr const char* InstallTimeKey = "_PLAYER_INSTALL_TIME_NEW";
    static constexpr const char* WatchAdCountKey = "_WATCH_AD_COUNT";
    static constexpr const char* Day2Key = "_DAY2";
    static constexpr const char* Day2VideoKey = "_DAY_2_VIDEO";

    static const std::map<int, std::string> watchAdsEvents;
    static const std::vector<int> day2VideoCount;
    static inline engine::DateTime installTime;

    // Starts the SDK with the developer key; loads the install time or stores now as it.
    static void Initialize(const std::string& devKey);
    // Sends the attribution event eventName with the single pair {eventName: eventValues}.
    static void TrackEvent(const std::string& eventName, const std::string& eventValues);
    // One rewarded video paid out.
    static void TrackWatchAd();
    static void TrackRetain();
    static void TrackLogin2Day();
    static void TrackVideoCount(int count);
    // Every fiftieth level passed: the event "LEVEL" + level with the value "1".
    static void TrackStageLevelPassed(int level);
    static void Purchase(const std::string& productId, const std::string& revenue);

    // Install times are stored as 100-nanosecond ticks since 1 January of year 1 (local).
    static long long ToTicks(const engine::DateTime& local);
    static engine::DateTime FromTicks(long long ticks);
    // Now lies on a later day than the install.
    static bool IsLaterDayThanInstall();
};
