#pragma once
// One reward-server task and the player event that advances it.
#include <string>

struct RedPacketGameTarget {
    int targetType = 0;
    int targetId = 0;
    int targetExtra = 0;
    int targetCount = 0;
    int targetFinishCount = 0;
    int leftFinishCount = 0;
};

struct RedPacketTaskModel {
    int taskId = 0;
    int preTaskId = 0;
    int prize = 0;
    int taskCount = 0;
    int taskFinishCount = 0;
    int status = 0;
    int prizeTotal = 0;
    std::string taskDes;
    RedPacketGameTarget target;
};
