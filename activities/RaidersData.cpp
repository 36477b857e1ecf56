#include "activities/RaidersData.h"

#include "engine/Engine.h"

namespace {
const int kRaidersDataResetHook = engine::Engine::AddResetHook([] {
    RaidersData::activityStatus = 0;
    RaidersData::allPlayersCatchCount = 0;
    RaidersData::catchNumberLimit = 0;
});
}  // namespace
