#pragma once
// The people challenge's store: the challenges of the last data reply and whether the
// challenge is open. Here: what the lobby's challenge button reads; the data request and
// the challenge views fill the rest.
#include <string>
#include <vector>

#include "engine/Event.h"

// The activity's day.
enum class ChallengeActivityStatus : int { INITIALSTATUS = 0, INPROGRESS = 1, OPENINGAWARD = 2, COMPLETEDSTATUS = 3 };

// One challenge; activityId % 100 is its tab (1, 2, 3). An empty beginTime means none.
struct ActivityItem {
    int activityId = 0;
    std::string beginTime;
    std::string endTime;
    int activityStatus = 0;
};

class ChallengeMgr {
public:
    static inline std::vector<ActivityItem> activityItemList;
    // Set by the first data reply that says the challenge is open; never cleared.
    static inline bool challengeEnabled = false;
    // Raised at the end of every data reply that is applied.
    static inline engine::Event<> ChallengeRefresh;

    // The first challenge of that status and tab, else the shared empty record.
    static const ActivityItem& GetActivityItem(ChallengeActivityStatus status, int tabIndex);
};
