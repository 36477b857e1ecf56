#pragma once
// What the two small-cash withdrawal views follow while shown: the task list's and the
// withdrawal's refreshes of the reward client, subscribed on enable and dropped on disable.
#include <functional>

#include "core/RedPacketData.h"
#include "engine/Event.h"

class SmallCashFollow {
public:
    void Start(std::function<void()> onTasks, std::function<void()> onWithdrawal) {
        if (RedPacketData* data = RedPacketData::Instance.Get()) {
            task_ = data->TaskRefresh.Add(std::move(onTasks));
            withdrawal_ = data->WithdrawalRefresh.Add(std::move(onWithdrawal));
        }
    }
    void Stop() {
        if (RedPacketData* data = RedPacketData::Instance.Get()) {
            data->TaskRefresh.Remove(task_);
            data->WithdrawalRefresh.Remove(withdrawal_);
        }
        task_ = {};
        withdrawal_ = {};
    }

private:
    engine::EventHandle task_;
    engine::EventHandle withdrawal_;
};
