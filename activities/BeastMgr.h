#pragma once
// Per-day counters in the key-value store, each beside a date stamp: the flying reward boxes a
// player may still open today (50 a day), the shake presses and the firecracker clicks of today.
// A counter resets on its first read on a later day; a stamp that does not read counts as a
// new day once and is written again.
#include <string>

#include "engine/platform/DateTime.h"

class BeastMgr {
public:
    static constexpr int BOX_MAX_COUNT = 50;
    static constexpr const char* FLY_RES_BOX_KEY = "FLY_RES_BOX_KEY";
    static constexpr const char* CLICK_SHAKE_COUNT = "CLICK_SHAKE_COUNT";
    static constexpr const char* TOTAL_CLICK_GET_FIRECRACKER = "TOTAL_CLICK_GET_FIRECRACKER";

    // The count between GetBoxTimes and UpdateBoxTimes.
    static inline int FLY_RES_BOX_COUNT = 0;

    // Boxes left today: the stored count, back to 50 on the first read of a new day (or with
    // a stamp that does not read); the read stamps today.
    static int GetBoxTimes();
    // One box opened: the count read last, less one, stored; never below 0.
    static void UpdateBoxTimes();

    static int GetTodayClickShakeCount();
    static void UpdateTodayClickShakeCount();
    static int GetTodayReceiveFirecrackerCount();
    static void UpdateTodayReceiveFirecrackerCount();

    // A stamp counts as today when its year, month and day are each at least today's.
    static bool StampIsToday(const std::string& stamp, const engine::DateTime& now);
};
