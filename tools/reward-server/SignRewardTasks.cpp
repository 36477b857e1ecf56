// The seven-day sign-in's money page is a reward of a lifetime: its task (target 2008) is
// paid by the first report of the device and stays finished on every later day, while the
// day's other tasks start again at midnight.
#include <cstdlib>

#include "tools/reward-server/PlayerTasks.h"

namespace rewardserver {
namespace {

constexpr int kSignRewardMoneyPage = 2008;
constexpr int kSignRewardFinished = 1;

}  // namespace

void KeepLifetimeTasksFinished(EndpointCall& call, std::vector<PlayerTask>& tasks) {
    std::optional<std::string> reported =
        call.store.GetValue(call.player->playerId, "eventCount:100:" + std::to_string(kSignRewardMoneyPage));
    if (!reported || std::strtoll(reported->c_str(), nullptr, 10) < 1) return;
    for (PlayerTask& t : tasks)
        if (t.config.targetType == 100 && t.config.targetId == kSignRewardMoneyPage) {
            t.taskFinishCount = t.config.taskCount;
            t.targetFinishCount = t.config.targetCount;
            t.status = kSignRewardFinished;
        }
}

}  // namespace rewardserver
