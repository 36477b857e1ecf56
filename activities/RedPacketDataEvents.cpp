// The reward-server client's player events, task list and sign-in data requests.
#include "core/RedPacketData.h"
#include "engine/Log.h"

namespace {

constexpr int kFinishCount = 100;
constexpr int kLoginCount = 1000;

}  // namespace

void RedPacketData::SendPlayerEvent(int targetType, int finshCountID, int targetExtra, int finishCount) {
    if (RedPacketData* client = Instance.Get())
        client->SendPlayerEventRequest(targetType, finshCountID, targetExtra, finishCount);
}

std::string RedPacketData::BuildPlayerEventJson(const std::string& appId, const std::string& deviceId,
                                                const std::string& sid, int targetType, int targetId,
                                                int targetExtra, int finishCount) {
    return BuildSessionJson(appId, deviceId, sid,
                            engine::Json::object({{"targetType", targetType},
                                                  {"targetId", targetId},
                                                  {"targetExtra", targetExtra},
                                                  {"finishCount", finishCount}}));
}

void RedPacketData::SendLoginEvent() {
    SendPlayerEventRequest(kFinishCount, kLoginCount, 0, 1);
}

void RedPacketData::SendPlayerEventRequest(int targetType, int finshCountID, int targetExtra, int finishCount) {
    RequestHandlers on;
    on.handler = "RedPacketData player event";
    on.success = [this, targetType, finshCountID](const ReplyMap& r) {
        if (targetType == kFinishCount && finshCountID == kLoginCount) {
            TakeBalance(r.Int("score"), r.Int("msgId"));
        } else {
            UpdateScore(r.Int("score"), r.Int("msgId"),
                        r.Has("changeScoreList") ? r.List("changeScoreList") : engine::Json::array(),
                        targetType == kFinishCount);
        }
        if (r.Has("redpacketList")) SetRedpacketData(r.List("redpacketList"));
        if (r.Has("taskList")) {
            taskLisk.clear();
            SetTaskList(r.List("taskList"));
        }
        if (r.Has("ticket")) _intPlayerTicket = r.Int("ticket");
    };
    SendRequest(EventUrl,
                BuildPlayerEventJson(AppID, deviceID, sid, targetType, finshCountID, targetExtra, finishCount),
                std::move(on));
}

void RedPacketData::SendGetTaskListRequest(std::function<void()> done) {
    RequestHandlers on;
    on.after = done;
    on.handler = "RedPacketData task list";
    on.recoverEveryFailure = true;
    on.success = [this](const ReplyMap& r) {
        UpdateScore(r.Int("score"), r.Int("msgId"),
                    r.Has("changeScoreList") ? r.List("changeScoreList") : engine::Json::array(), true);
        if (r.Has("taskList")) {
            taskLisk.clear();
            SetTaskList(r.List("taskList"));
        }
    };
    if (!SendRequest(UpdateEventUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on)) && done) done();
}

const RedPacketTaskModel* RedPacketData::GetTaskData(int taskId) const {
    for (const RedPacketTaskModel& task : taskLisk)
        if (task.taskId == taskId) return &task;
    return nullptr;
}

void RedPacketData::SetTaskList(const engine::Json& taskData) {
    if (taskData.is_array()) {
        for (const engine::Json& entry : taskData) {
            ReplyMap task(entry);
            RedPacketTaskModel model;
            const engine::Json& targets = task.List("target");
            if (!targets.empty()) {
                ReplyMap t(targets.front());
                model.target.targetType = t.Int("targetType");
                model.target.targetId = t.Int("targetId");
                model.target.targetExtra = t.Int("targetExtra");
                model.target.targetCount = t.Int("targetCount");
                model.target.targetFinishCount = t.Int("targetFinishCount");
                model.target.leftFinishCount = t.Int("leftFinishCount");
            }
            model.taskId = task.Int("taskId");
            model.preTaskId = task.Int("preTaskId");
            model.prize = task.Int("prize");
            model.taskCount = task.Int("taskCount");
            model.taskFinishCount = task.Int("taskFinishCount");
            model.status = task.Int("status");
            model.taskDes = task.Text("des");
            taskLisk.push_back(model);
        }
    }
    IsTaskDataRec = true;
    TaskRefresh.Raise();
}

void RedPacketData::SendSignDataRequest(bool /*bIsUpdate*/) {
    RequestHandlers on;
    on.prefix = "请求签到数据 jsonString:";
    on.handler = "RedPacketData sign-in data";
    on.error = [](const ReplyMap&) { engine::Log::Info("QueryBan Error"); };
    on.success = [this](const ReplyMap& r) {
        if (r.Has("signList")) SignRefresh.Raise();
    };
    SendRequest(SignDataUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}
