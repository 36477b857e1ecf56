#pragma once
// The profit (dividend) store, one object for the run. Here: the average gain per point the
// lobby hub shows, and the refresh event its readers listen to.
#include "engine/Event.h"

class ProfitDataMgr {
public:
    static ProfitDataMgr& getInstance();

    float gainsPerPoint = 0;
    // Raised after a profit reply was applied.
    engine::Event<> ViewRefresh;
};
