#pragma once
// Attribution events.
#include <string>

class AppsflyerMgr {
public:
    // Sends the attribution event eventName with the single pair {eventName: eventValues}.
    static void TrackEvent(const std::string& eventName, const std::string& eventValues);
    // Every fiftieth level passed: the event "LEVEL" + level with the value "1".
    static void TrackStageLevelPassed(int level);
};
