/*
 * Turns server replies about challenges into the class-wide store that the views read. The reply
 * readers first parse into local values and then change the store, so a reply that fails to read
 * leaves it as it was. Task objects carry the player's part and are merged into the activity with
 * the same id, which means the activity list has to be in place before tasks are applied. Views
 * hear of changes through the hooks or ChallengeRefresh, and requests go out through RedPacketData
 * when an instance exists.
 */
#include "activities/ChallengeMgr.h"

#include <algorithm>

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"

namespace {

// The player's state in one challenge, as a task object carries it.
struct ChallengeTaskRead {
    int taskId = 0, signUpCount = 0, checkInCount = 0, finishSignUpCount = 0, finishCheckInCount = 0, prize = 0,
        status = 0, targetCount = 0, targetFinishCount = 0;
};

// Makes a value optional: an absent key reads as 0 instead of ending the reader.
int ChallengeIntOr0(const ReplyMap& r, const char* key) { return r.Has(key) ? r.Int(key) : 0; }

// The first object of "target"; an empty list reads as an empty map, so its first required
// value ends the reader.
ReplyMap ChallengeFirstTarget(const ReplyMap& r) {
    const engine::Json& list = r.List("target");
    return ReplyMap(list.empty() ? engine::Json() : list[0]);
}

// Builds a separate list and touches no shared state, so callers can finish all their reading
// before they apply anything. Something that is not an array gives an empty list.
std::vector<ChallengeTaskRead> ChallengeReadTasks(const engine::Json& objectList) {
    std::vector<ChallengeTaskRead> out;
    if (!objectList.is_array()) return out;
    for (const engine::Json& object : objectList) {
        const ReplyMap r(object);
        ChallengeTaskRead t;
        t.taskId = ChallengeIntOr0(r, "taskId");
        t.signUpCount = ChallengeIntOr0(r, "signUpCount");
        t.checkInCount = ChallengeIntOr0(r, "checkInCount");
        t.finishSignUpCount = ChallengeIntOr0(r, "finishSignUpCount");
        t.finishCheckInCount = ChallengeIntOr0(r, "finishCheckInCount");
        t.prize = ChallengeIntOr0(r, "prize");
        t.status = ChallengeIntOr0(r, "status");
        const ReplyMap target = ChallengeFirstTarget(r);
        // Unlike the counts above, the two target values are read without a fallback, so they must
        // be present.
        t.targetCount = target.Int("targetCount");
        t.targetFinishCount = target.Int("targetFinishCount");
        out.push_back(t);
    }
    return out;
}

void ChallengeApplyTasks(const std::vector<ChallengeTaskRead>& tasks, bool isJoinOperate) {
    for (const ChallengeTaskRead& t : tasks) {
        auto it = std::find_if(ChallengeMgr::activityItemList.begin(), ChallengeMgr::activityItemList.end(),
                               [&t](const ActivityItem& item) { return item.activityId == t.taskId; });
        if (it == ChallengeMgr::activityItemList.end()) continue;
        // Taken before SetStatus overwrites the flag. It keeps a repeated sign-up reply from
        // counting twice: a first one moves completedSignUpCount from 10 to 11, and the same reply
        // again finds the challenge signed and leaves 11.
        const bool wasSigned = it->isSign;
        it->SetStatus(t.status);
        if (t.status == static_cast<int>(ChallengeTaskStatus::PENDING) && isJoinOperate && !wasSigned)
            it->completedSignUpCount += 1;
        it->signUpCount = t.signUpCount;
        it->finishSignUpCount = t.finishSignUpCount;
        it->checkInCount = t.checkInCount;
        it->finishCheckInCount = t.finishCheckInCount;
        it->targetCount = t.targetCount;
        it->targetFinishCount = t.targetFinishCount;
        it->prize = t.prize;
    }
}

std::vector<ActivityItem> ChallengeReadActivities(const engine::Json& list) {
    std::vector<ActivityItem> out;
    if (!list.is_array()) return out;
    for (const engine::Json& object : list) out.push_back(ActivityItem::Read(ReplyMap(object)));
    return out;
}

// Returns a new list that replaces the old tickets; input that is not an array therefore empties
// them.
std::vector<ModelRedPacketItem> ChallengeReadTickets(const engine::Json& list) {
    std::vector<ModelRedPacketItem> items;
    if (list.is_array())
        for (const engine::Json& object : list) {
            const ReplyMap r(object);
            ModelRedPacketItem item;
            item.ID = r.Int("type");
            item.RMB = r.Double("amount");
            item.Count = r.Int("count");
            items.push_back(item);
        }
    return items;
}

}  // namespace

// Absent optional fields keep the struct's defaults. The player's status, prize and finished
// counts are not read here; they stay at their defaults until ChallengeApplyTasks fills them in.
ActivityItem ActivityItem::Read(const ReplyMap& r) {
    ActivityItem item;
    if (r.Has("activityId")) item.activityId = r.Int("activityId");
    if (r.Has("beginTime")) item.beginTime = r.Text("beginTime");
    if (r.Has("endTime")) item.endTime = r.Text("endTime");
    if (r.Has("activityStatus")) item.activityStatus = r.Int("activityStatus");
    if (r.Has("completedSignUpCount")) item.completedSignUpCount = r.Int("completedSignUpCount");
    if (r.Has("completedCheckInCount")) item.completedCheckInCount = r.Int("completedCheckInCount");
    if (r.Has("prizeRatio")) item.prizeRatio = r.Int("prizeRatio");
    if (r.Has("signUpCount")) item.signUpCount = r.Int("signUpCount");
    const ReplyMap target = ChallengeFirstTarget(r);
    item.targetCount = target.Int("targetCount");
    item.targetId = target.Int("targetId");
    return item;
}

void ActivityItem::SetStatus(int status) {
    // The flags are cumulative: status 3 sets isSign, isFinish and isFightCard but not isClaim,
    // while 5 is out of range and clears all four.
    const bool known = status >= 1 && status <= 4;
    isSign = known && status >= 1;
    isFinish = known && status >= 2;
    isFightCard = known && status >= 3;
    isClaim = known && status >= 4;
}

void ChallengeMgr::SetActivityItemList(std::vector<ActivityItem> list) {
    activityItemList = std::move(list);
    challengeEnabled = true;
    // An empty list leaves the previous TASK_ID in place.
    if (!activityItemList.empty()) TASK_ID = activityItemList.front().targetId;
}

void ChallengeMgr::SetBaseConfig(const ReplyMap& r) {
    // A key the reply lacks leaves its stored value unchanged.
    if (r.Has("amount")) amount = r.Float("amount");
    if (r.Has("requestClaimChallengePrize")) requestClaimChallengePrize = r.Bool("requestClaimChallengePrize");
    // Only a reply that asks for it now sends the claim.
    if (r.Has("requestClaimChallengePrize") && requestClaimChallengePrize)
        if (RedPacketData* client = RedPacketData::Instance.Get()) client->ClaimChallengeReward();
    if (r.Has("ticketList")) SetModelRedPacketItem(r.List("ticketList"));
    // Raised last, so listeners see the new amount and tickets.
    ChallengeRefresh.Raise();
}

void ChallengeMgr::SetModelRedPacketItem(const engine::Json& list) { modelAPItems = ChallengeReadTickets(list); }

void ChallengeMgr::UpdateSignState(const engine::Json& objectList, bool isJoinOperate) {
    ChallengeApplyTasks(ChallengeReadTasks(objectList), isJoinOperate);
}

void ChallengeMgr::SignUp(int activityId) {
    // Without a RedPacketData instance nothing is sent. The signUpPending flag is not set here.
    if (RedPacketData* client = RedPacketData::Instance.Get()) client->SendSignUpChallenge(activityId);
}

const ActivityItem& ChallengeMgr::GetActivityItem(ChallengeActivityStatus status, int tabIndex) {
    // Static because the result is returned by reference. A match points into activityItemList
    // instead, so that reference must not be kept past a call that replaces or clears the list.
    // Callers tell the empty record apart with Exists().
    static const ActivityItem noMesActivityItem;
    // The tab is the last two digits of the id: 203 belongs to tab 3.
    for (const ActivityItem& item : activityItemList)
        if (item.activityStatus == static_cast<int>(status) && item.activityId % 100 == tabIndex) return item;
    return noMesActivityItem;
}

void ChallengeMgr::CheckTaskFinish(int bigNumber) {
    if (bigNumber <= 0 || activityItemList.empty()) return;
    // Tries tab 3 first and falls back to 2 and 1 when a challenge is absent or already finished.
    // At most one challenge is reported per call.
    for (int tab = 3; tab >= 1; --tab) {
        const ActivityItem& item = GetActivityItem(ChallengeActivityStatus::INPROGRESS, tab);
        if (!item.Exists() || item.isFinish) continue;
        // The reported progress is capped at the target: 35 against a target of 20 sends 20.
        RedPacketData::SendPlayerEvent(RedPacketData::FINISH_COUNT, item.targetId, 0,
                                       std::min(item.targetCount, bigNumber));
        return;
    }
}

void ChallengeMgr::AnalysisData(const ReplyMap& r) {
    // When the challenge is not enabled, the store keeps what it had and ChallengeRefresh is not
    // raised.
    if (!r.Bool("nationalChallengeEnabled")) return;
    // Everything is read before anything changes: a reply that cannot be read whole is not applied.
    std::vector<ActivityItem> list = ChallengeReadActivities(r.List("activityList"));
    const std::vector<ChallengeTaskRead> tasks =
        r.Has("challengeTaskList") ? ChallengeReadTasks(r.List("challengeTaskList")) : std::vector<ChallengeTaskRead>{};
    // These reads throw their results away and serve only to fail early. SetBaseConfig reads the
    // same keys after the list has been replaced, so a key added there needs a trial read here
    // too.
    if (r.Has("amount")) (void)r.Float("amount");
    if (r.Has("requestClaimChallengePrize")) (void)r.Bool("requestClaimChallengePrize");
    if (r.Has("ticketList")) (void)ChallengeReadTickets(r.List("ticketList"));
    SetActivityItemList(std::move(list));
    // Must follow the new list, whose items start with all four flags clear. Passing false keeps
    // the sign-up totals as the list gave them.
    ChallengeApplyTasks(tasks, false);
    SetBaseConfig(r);
}

void ChallengeMgr::AnalysisSignUp(const ReplyMap& r) {
    // Wraps the single task in a one-element array so it goes through the same reader as a full
    // list.
    const std::vector<ChallengeTaskRead> tasks = ChallengeReadTasks(engine::Json::array({r.Object("challengeTask").Raw()}));
    ChallengeApplyTasks(tasks, true);
    if (hooks.refreshMainView) hooks.refreshMainView();
}

void ChallengeMgr::AnalysisCheckIn(const ReplyMap& r) {
    const std::vector<ChallengeTaskRead> tasks = ChallengeReadTasks(engine::Json::array({r.Object("challengeTask").Raw()}));
    ChallengeApplyTasks(tasks, false);
    if (hooks.refreshMainView) hooks.refreshMainView();
    // The list was built from one object, so front() has an entry. With checkInCount 3 and
    // finishCheckInCount 1, left is 2 and the tip shows 2; at 0 or below no tip appears.
    const int left = tasks.front().checkInCount - tasks.front().finishCheckInCount;
    if (left > 0 && hooks.showTip) hooks.showTip(LocalizeUtil::GetText("need_time_card", std::to_string(left)));
}

void ChallengeMgr::AnalysisClaim(const ReplyMap& r) {
    const float newAmount = r.Float("amount");
    const int score = r.Int("score"), msgId = r.Int("msgId");
    // A reply without score changes passes an empty array, so the score update still runs.
    const engine::Json changes = r.Has("changeScoreList") ? r.List("changeScoreList") : engine::Json::array();
    const std::vector<ChallengeTaskRead> tasks =
        r.Has("challengeTaskList") ? ChallengeReadTasks(r.List("challengeTaskList")) : std::vector<ChallengeTaskRead>{};
    // Changes start here, once each value above has been read.
    amount = newAmount;
    if (RedPacketData* client = RedPacketData::Instance.Get()) client->UpdateScore(score, msgId, changes, true);
    ChallengeApplyTasks(tasks, false);
}

void ChallengeMgr::AnalysisExchange(const ReplyMap& r) {
    const float newAmount = r.Float("amount");
    // The ticket list is built whole before it is assigned, and amount is set only afterwards, so
    // a bad ticket leaves both the old tickets and the old amount.
    if (r.Has("ticketList")) SetModelRedPacketItem(r.List("ticketList"));
    amount = newAmount;
    if (hooks.refreshWithdrawalView) hooks.refreshWithdrawalView();
    if (RedPacketData* client = RedPacketData::Instance.Get()) client->SendChallengeExchangeRecord();
}

void ChallengeMgr::AnalysisRecord(const ReplyMap& r) {
    std::vector<RecordItem> list;
    const engine::Json& records = r.List("recordList");
    for (const engine::Json& object : records) {
        const ReplyMap row(object);
        RecordItem item;
        if (row.Has("payTime")) item.time = row.Text("payTime");
        if (row.Has("amount")) item.amount = row.Float("amount");
        if (row.Has("resultCode")) item.resultCode = row.Text("resultCode");
        list.push_back(item);
    }
    // Replaces the earlier records rather than adding to them, and only after each row has been
    // read.
    exchangeRecordList = std::move(list);
}

// Resets the data and the pending flags, but leaves the hooks and the ChallengeRefresh listeners
// in place, so views need not register again.
void ChallengeMgr::Clear() {
    activityItemList.clear();
    challengeEnabled = false;
    TASK_ID = 0;
    amount = 0;
    requestClaimChallengePrize = false;
    modelAPItems.clear();
    exchangeRecordList.clear();
    signUpPending = checkInPending = claimPending = false;
}
