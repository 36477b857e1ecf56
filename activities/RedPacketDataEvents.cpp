// The reward-server client's player events, task list, its lookups, the ticket tip, and the
// sign-in data and video-buff requests.
#include <cstdlib>
#include <memory>

#include "activities/PlayerEventOutbox.h"
#include "activities/SignData.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"

namespace {

// Turns what the player does into reward-server requests and folds the replies back into shared
// client state: balance, tickets, the task list and the sign-in slots. SendPlayerEventRequest
// either sends an event at once or leaves it with PlayerEventOutbox; the send with an outbox key
// and the one without apply their replies through the same TakePlayerEventReply. Task replies
// replace taskLisk as a whole, and the lookups then read it, answering null, 0 or false for a task
// it does not hold. Ordinary sign-in slots go to SignData, while the cash sign-in keeps its own in
// signList and raises SignRefresh.
constexpr int kFinishCount = RedPacketData::FINISH_COUNT;
constexpr int kLoginCount = RedPacketData::LOGIN_COUNT;
// An error reply with this status or the next one leaves a kept event unsettled, where another
// status drops it.
constexpr int kEventLoginAgain = -4;
constexpr int kEventMaintenance = -6;

// What every player-event reply carries back, in the order the client takes it.
void TakePlayerEventReply(RedPacketData& data, const ReplyMap& r, int targetType, int finshCountID) {
    // Only the login event goes to TakeBalance, which gets no change list. The others go through
    // UpdateScore, whose last argument is true just for finish-count events.
    if (targetType == kFinishCount && finshCountID == kLoginCount) {
        data.TakeBalance(r.Int("score"), r.Int("msgId"));
    } else {
        data.UpdateScore(r.Int("score"), r.Int("msgId"),
                         r.Has("changeScoreList") ? r.List("changeScoreList") : engine::Json::array(),
                         targetType == kFinishCount);
    }
    if (r.Has("redpacketList")) data.SetRedpacketData(r.List("redpacketList"));
    if (r.Has("taskList")) {
        // SetTaskList appends, so without this clear the old tasks would stay in front and the
        // lookups, which take the first match, would return stale counts.
        data.taskLisk.clear();
        data.SetTaskList(r.List("taskList"));
    }
    // The absolute ticket count is stored here; changeTicketList below only feeds the tip. A reply
    // without "ticket" leaves the stored count as it was.
    if (r.Has("ticket")) data._intPlayerTicket = r.Int("ticket");
    if (r.Has("changeTicketList")) data.UpdateTicket(r.List("changeTicketList"));
}

}  // namespace

// Static entry for callers that hold no client: with no live instance the event is dropped without
// being kept or sent.
void RedPacketData::SendPlayerEvent(int targetType, int finshCountID, int targetExtra, int finishCount) {
    if (RedPacketData* client = Instance.Get())
        client->SendPlayerEventRequest(targetType, finshCountID, targetExtra, finishCount);
}

std::string RedPacketData::BuildPlayerEventJson(const std::string& appId, const std::string& deviceId,
                                                const std::string& sid, int targetType, int targetId,
                                                int targetExtra, int finishCount, const std::string& outboxKey) {
    engine::Json fields = engine::Json::object({{"targetType", targetType},
                                                {"targetId", targetId},
                                                {"targetExtra", targetExtra},
                                                {"finishCount", finishCount}});
    // The key is added just for a send that has one, so a plain event's body has no "eventKey"
    // field at all.
    if (!outboxKey.empty()) fields["eventKey"] = outboxKey;
    return BuildSessionJson(appId, deviceId, sid, fields);
}

void RedPacketData::SendLoginEvent() {
    SendPlayerEventRequest(kFinishCount, kLoginCount, 0, 1);
}

void RedPacketData::SendPlayerEventRequest(int targetType, int finshCountID, int targetExtra, int finishCount) {
    // A reward must not be lost to a ban, maintenance or a lost reply: kept first, sent in
    // its turn.
    if (PlayerEventOutbox::Keeps(targetType, finshCountID, targetExtra)) {
        // Kept before SendKept runs, so the new event is already in the outbox when sending
        // starts. The return then skips the direct send below, which would report the same event a
        // second time.
        PlayerEventOutbox::Keep(targetType, finshCountID, targetExtra, finishCount);
        PlayerEventOutbox::SendKept(*this);
        return;
    }
    RequestHandlers on;
    on.handler = "RedPacketData player event";
    on.success = [this, targetType, finshCountID](const ReplyMap& r) {
        TakePlayerEventReply(*this, r, targetType, finshCountID);
    };
    SendRequest(EventUrl,
                BuildPlayerEventJson(AppID, deviceID, sid, targetType, finshCountID, targetExtra, finishCount),
                std::move(on));
}

// Sends one outbox event and reports through done whether it is finished with. True means the
// event was accepted or refused for good; false means it still has to be delivered. The return
// value only says whether the request went out.
bool RedPacketData::SendKeptPlayerEvent(int targetType, int finshCountID, int targetExtra, int finishCount,
                                        const std::string& outboxKey, std::function<void(bool settled)> done) {
    RequestHandlers on;
    on.handler = "RedPacketData player event";
    // Shared between the readable and after handlers, which run once this method has returned. It
    // starts false, so an unreadable reply, or one without "result", counts as unsettled.
    auto settled = std::make_shared<bool>(false);
    on.readable = [settled, outboxKey](const ReplyMap& r) {
        if (!r.Has("result")) return;
        const std::string result = r.Text("result");
        // Success settles the event. For an error the status decides: -1 settles it, -4 or -6 does
        // not, and an error without a status does not either.
        if (result == "success") {
            *settled = true;
        } else if (result == "error" && r.Has("status") && r.Int("status") != kEventLoginAgain &&
                   r.Int("status") != kEventMaintenance) {
            // Refused for good (out of bounds, ...): a resend would be refused again and hold
            // back every event behind it.
            engine::Log::Warning("RedPacketData: the server refused the kept event " + outboxKey + " (status " +
                                 std::to_string(r.Int("status")) + "); it is dropped");
            *settled = true;
        }
    };
    on.success = [this, targetType, finshCountID](const ReplyMap& r) {
        TakePlayerEventReply(*this, r, targetType, finshCountID);
    };
    // Reports the verdict the readable handler reached, so that handler has to run before this
    // one.
    on.after = [settled, done = std::move(done)] {
        if (done) done(*settled);
    };
    return SendRequest(
        EventUrl,
        BuildPlayerEventJson(AppID, deviceID, sid, targetType, finshCountID, targetExtra, finishCount, outboxKey),
        std::move(on));
}

void RedPacketData::SendGetTaskListRequest(std::function<void()> done) {
    RequestHandlers on;
    // Copied, not moved, because the last line of the method still needs done when the request is
    // not sent.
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
    // A request that could not be sent still calls done, so a caller waiting for the task list is
    // not left hanging.
    if (!SendRequest(UpdateEventUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on)) && done) done();
}

// The pointer leads into taskLisk and dies when the list is next cleared or grown. Use it at once
// and do not hold it across a reply.
const RedPacketTaskModel* RedPacketData::GetTaskData(int taskId) const {
    for (const RedPacketTaskModel& task : taskLisk)
        if (task.taskId == taskId) return &task;
    return nullptr;
}

namespace {

// Matches on targetId alone and ignores targetType. If several tasks share a target, the first in
// server order wins.
const RedPacketTaskModel* FirstTaskOfTarget(const std::vector<RedPacketTaskModel>& tasks, int targetId) {
    for (const RedPacketTaskModel& task : tasks)
        if (task.target.targetId == targetId) return &task;
    return nullptr;
}

}  // namespace

// A result of 0 can mean a task without a prize or no such task in the list.
int RedPacketData::GetTaskPrize(int finshCountID) const {
    const RedPacketTaskModel* task = FirstTaskOfTarget(taskLisk, finshCountID);
    return task ? task->prize : 0;
}

// With taskCount 5, a taskFinishCount of 3 gives true and 5 gives false. A missing task also gives
// false, so false does not prove that the task was completed.
bool RedPacketData::IsTaskCountNotFinish(int finshCountID) const {
    const RedPacketTaskModel* task = FirstTaskOfTarget(taskLisk, finshCountID);
    return task && task->taskFinishCount < task->taskCount;
}

std::string RedPacketData::GetTaskName(int task, int type) {
    if (type != FINISH_COUNT) return "";
    switch (task) {
        case LOGIN_COUNT:
        case WATCH_VIDIO_COUNT:
        case SHARE_WXSHARELINK_COUNT:
        case USE_ITEM:
        case REACH_LEVEL:
        case REMOVE_GEM:
        case ONE_REDPACKET:
            // The text key is built from the task's number, so a new case here also needs a
            // localized "Task_" entry with that number.
            return LocalizeUtil::GetText("Task_" + std::to_string(task));
        default:
            return "";
    }
}

// Shows a tip for the first entry that is a whole positive number, then stops. From the texts "0",
// "5x", "3", "7" the tip shows 3: the first is not positive, the second has trailing characters,
// and the last is not reached.
void RedPacketData::UpdateTicket(const engine::Json& list) {
    if (!list.is_array()) return;
    for (const engine::Json& entry : list) {
        std::optional<std::string> text = ReplyMap::TextForm(entry);
        if (!text) continue;
        char* end = nullptr;
        const long n = std::strtol(text->c_str(), &end, 10);
        if (end == text->c_str() || *end != '\0' || n <= 0) continue;
        if (GetRedPacketEntry() && hooks.showAddCatchTip) hooks.showAddCatchTip(static_cast<int>(n));
        // Leaves after the first valid entry even if the entry check or an unset hook kept the tip
        // from showing.
        return;
    }
}

// Appends to taskLisk, so callers clear it first to replace the list.
void RedPacketData::SetTaskList(const engine::Json& taskData) {
    if (taskData.is_array()) {
        for (const engine::Json& entry : taskData) {
            ReplyMap task(entry);
            RedPacketTaskModel model;
            // Just the first target of a task is used. With an empty list the model keeps its
            // default target.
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
    // Reached for data that is not an array too, so listeners learn that an answer came. The event
    // is raised last, when the list and the flag are both ready to read.
    IsTaskDataRec = true;
    TaskRefresh.Raise();
}

void RedPacketData::SendSignDataRequest(bool /*bIsUpdate*/) {
    RequestHandlers on;
    on.prefix = "请求签到数据 jsonString:";
    on.handler = "RedPacketData sign-in data";
    on.error = [](const ReplyMap&) { engine::Log::Info("QueryBan Error"); };
    // The slots go to the sign store; SignRefresh is the cash sign-in's event.
    on.success = [](const ReplyMap& r) {
        if (r.Has("signList")) SignData::UpdateSignData(r.List("signList"));
    };
    SendRequest(SignDataUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

std::string RedPacketData::BuildSignJson(const std::string& appId, const std::string& deviceId,
                                         const std::string& sessionid, int signid, int module) {
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["deviceId"] = deviceId;
    body["sid"] = sessionid;
    body["signId"] = signid;
    // The parameter called module travels as "mode", the field name the request uses.
    body["mode"] = module;
    return engine::WriteJson(body);
}

void RedPacketData::SendSignRequest(int signid, int module) {
    RequestHandlers on;
    on.prefix = "请求签到 jsonString:";
    on.handler = "RedPacketData sign";
    on.error = [](const ReplyMap&) { engine::Log::Info("QueryBan Error"); };
    // Score and slots are handled independently, as a reply may carry either. The main view is
    // refreshed with a new score, the sign view only when a REPLACEMENT sign-in brought slots
    // back.
    on.success = [this, module](const ReplyMap& r) {
        if (r.Has("score")) {
            UpdateScore(r.Int("score"), r.Int("msgId"),
                        r.Has("changeScoreList") ? r.List("changeScoreList") : engine::Json::array(), true);
            if (SignData::refreshMainView) SignData::refreshMainView();
        }
        if (r.Has("signList")) {
            SignData::ReqSignRsp(r.List("signList"));
            if (module == static_cast<int>(SignMode::REPLACEMENT) && SignData::refreshView) SignData::refreshView();
        }
    };
    on.after = [] { SignData::inFlight = false; };
    // Takes the send's result, so a request that did not go out leaves the flag down. After a
    // send, the after handler lowers it.
    SignData::inFlight = SendRequest(SignUrl, BuildSignJson(AppID, deviceID, sid, signid, module), std::move(on));
}

void RedPacketData::SendCashSignDataRequest() {
    if (isBanLogin) return;
    HttpRequest(CashSignDataUrl, BuildLoginJson(engine::Json()), [this](const ReplyMap& r) { AnalysisSignData(r); },
                nullptr);
}

void RedPacketData::SendCashSignRequest(int signID) {
    if (isBanLogin) return;
    HttpRequest(CashSignUrl, BuildLoginJson(engine::Json{{"signId", signID}}),
                [this](const ReplyMap& r) { AnalysisSignData(r); }, nullptr);
}

// Shared by the cash data and cash sign replies. A result other than success changes nothing and
// raises no event; on success, a field left out keeps its earlier value.
void RedPacketData::AnalysisSignData(const ReplyMap& r) {
    if (r.Text("result") != "success") return;
    if (r.Has("isTodaySigned")) isTodaySigned = r.Bool("isTodaySigned");
    if (r.Has("signList")) {
        // Cleared so that slots the server no longer lists disappear. If a signId comes twice, the
        // later entry wins.
        signList.clear();
        for (const engine::Json& entry : r.List("signList")) {
            ReplyMap slot(entry);
            SignInfo info{slot.Int("signId"), slot.Int("finishSignCount"), slot.Int("signCount")};
            signList[info.signId] = info;
        }
    }
    SignRefresh.Raise();
}

// Null for an unknown id. The pointer is good only until the next cash sign-in reply rebuilds
// signList.
const SignInfo* RedPacketData::GetSignInfoByID(int signId) const {
    auto it = signList.find(signId);
    return it == signList.end() ? nullptr : &it->second;
}

void RedPacketData::SendGetVideoBuffRequest(bool /*isInbuff*/) {
    RequestHandlers on;
    on.prefix = "获得视频buff jsonString:";
    on.handler = "RedPacketData video buff";
    on.success = [](const ReplyMap& r) {
        // Read as the protocol has it; what the client would do with a buff is not settled.
        const int status = r.Int("buffStatus");
        if (status == static_cast<int>(VideoBuffStatus::INBUFF)) {
            const int64_t begin = r.Long("beginTime"), end = r.Long("endTime");
            engine::Log::Info("RedPacketData: in the video buff from " + std::to_string(begin) + " to " +
                              std::to_string(end));
        }
    };
    SendRequest(GetVideoBuffUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}
