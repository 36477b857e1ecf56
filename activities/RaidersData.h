#pragma once
// The number lottery's store, as far as the points centre reads it: the activity's state,
// the tickets all players hold and the tickets a round takes. Nothing is asked of the server
// yet; the state stays 0 (not running).
class RaidersData {
public:
    static inline int activityStatus = 0;
    static inline int allPlayersCatchCount = 0;
    static inline int catchNumberLimit = 0;

    static void SendGetTreasureDataRequest() {}
};
