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
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["deviceId"] = deviceId;
    body["sid"] = sid;
    body["targetType"] = targetType;
    body["targetId"] = targetId;
    body["targetExtra"] = targetExtra;
    body["finishCount"] = finishCount;
    return engine::WriteJson(body);
}

void RedPacketData::SendLoginEvent() {
    SendPlayerEventRequest(kFinishCount, kLoginCount, 0, 1);
}

void RedPacketData::SendPlayerEventRequest(int targetType, int finshCountID, int targetExtra, int finishCount) {
    if (isBanLogin || _bIsWebStatus) return;
    PostRequest(GetUrl(EventUrl),
                BuildPlayerEventJson(AppID, deviceID, sid, targetType, finshCountID, targetExtra, finishCount),
                [this, targetType, finshCountID](const std::string& text) {
                    PrintReply("jsonString:", text);
                    std::optional<ReplyMap> reply = ReplyMap::Parse(text);
                    if (!reply) {
                        LogRequestNone();
                        return;
                    }
                    ReplyMap::Handle("RedPacketData player event", *reply, [&](const ReplyMap& r) {
                        if (!r.Has("result")) return;
                        const std::string result = r.Text("result");
                        if (result == "error") {
                            RestartLogin(r);
                            return;
                        }
                        if (result != "success") return;
                        if (targetType == kFinishCount && finshCountID == kLoginCount) {
                            score = r.Int("score");
                            ScoreSessionIndex = r.Int("msgId");
                            ScoreEvent();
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
                    });
                });
}

void RedPacketData::SendGetTaskListRequest() {
    if (isBanLogin || _bIsWebStatus) return;
    PostRequest(GetUrl(UpdateEventUrl), BuildCommonJson(AppID, deviceID, sid), [this](const std::string& text) {
        PrintReply("jsonString:", text);
        std::optional<ReplyMap> reply = ReplyMap::Parse(text);
        if (!reply) {
            LogRequestNone();
            return;
        }
        ReplyMap::Handle("RedPacketData task list", *reply, [this](const ReplyMap& r) {
            if (!r.Has("result")) return;
            if (r.Text("result") != "success") {
                RestartLogin(r);
                return;
            }
            UpdateScore(r.Int("score"), r.Int("msgId"),
                        r.Has("changeScoreList") ? r.List("changeScoreList") : engine::Json::array(), true);
            if (r.Has("taskList")) {
                taskLisk.clear();
                SetTaskList(r.List("taskList"));
            }
        });
    });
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
    if (isBanLogin || _bIsWebStatus) return;
    PostRequest(GetUrl(SignDataUrl), BuildCommonJson(AppID, deviceID, sid), [this](const std::string& text) {
        PrintReply("请求签到数据 jsonString:", text);
        std::optional<ReplyMap> reply = ReplyMap::Parse(text);
        if (!reply) {
            LogRequestNone();
            return;
        }
        ReplyMap::Handle("RedPacketData sign-in data", *reply, [this](const ReplyMap& r) {
            if (!r.Has("result")) return;
            const std::string result = r.Text("result");
            if (result == "error") {
                engine::Log::Info("QueryBan Error");
                RestartLogin(r);
            } else if (result == "success" && r.Has("signList")) {
                SignRefresh.Raise();
            }
        });
    });
}
