#include "activities/ChallengeMgr.h"

const ActivityItem& ChallengeMgr::GetActivityItem(ChallengeActivityStatus status, int tabIndex) {
    static const ActivityItem noMesActivityItem;
    for (const ActivityItem& item : activityItemList)
        if (item.activityStatus == static_cast<int>(status) && item.activityId % 100 == tabIndex) return item;
    return noMesActivityItem;
}
