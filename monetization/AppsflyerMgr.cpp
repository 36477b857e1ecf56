#include "monetization/AppsflyerMgr.h"

#include "engine/Log.h"
#include "sdk/AttributionSdk.h"

// Each event is written to the log.
void AppsflyerMgr::TrackEvent(const std::string& eventName, const std::string& eventValues) {
    engine::Log::Info("AppsflyerMgr.TrackEvent " + eventName + " = " + eventValues);
    sdk::AttributionSdk::Current().TrackRichEvent(eventName, {{eventName, eventValues}});
}

void AppsflyerMgr::TrackStageLevelPassed(int level) {
    if (level % 50 == 0) TrackEvent("LEVEL" + std::to_string(level), "1");
}
