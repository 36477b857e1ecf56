#pragma once
// Per-day counters in the key-value store, each beside a date stamp: here the flying reward
// boxes a player may still open today (50 a day).
class BeastMgr {
public:
    static constexpr int BOX_MAX_COUNT = 50;
    static constexpr const char* FLY_RES_BOX_KEY = "FLY_RES_BOX_KEY";

    // The count between GetBoxTimes and UpdateBoxTimes.
    static inline int FLY_RES_BOX_COUNT = 0;

    // Boxes left today: the stored count, back to 50 on the first read of a new day (or with
    // a stamp that does not read); the read stamps now.
    static int GetBoxTimes();
    // One box opened: the count read last, less one, stored.
    static void UpdateBoxTimes();
};
