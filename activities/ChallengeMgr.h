#pragma once
// The people challenge's store: the challenges of the last data reply (for each of the three
// goal tabs, tomorrow's open for sign-up, today's for check-in, yesterday's settled), the
// player's state in each, the challenge cash and its withdrawal tickets. Class-wide, for the
// whole run; nothing is saved, the server's data reply brings it all back.
//
// Readers take a reply whole or not at all: a challenge or task object without its "target"
// list (or a required value) ends the reader before anything changes, with one log line.
#include <functional>
#include <string>
#include <vector>

#include "core/model/ModelRedPacketItem.h"
#include "core/model/RecordItem.h"
#include "engine/Event.h"
#include "engine/platform/Json.h"

class ReplyMap;

// The activity's day.
enum class ChallengeActivityStatus : int { INITIALSTATUS = 0, INPROGRESS = 1, OPENINGAWARD = 2, COMPLETEDSTATUS = 3 };
// The player's task "status".
enum class ChallengeTaskStatus : int { LOCKED = 0, PENDING = 1, COMPLETED = 2, CHECKIN = 3, CLAIMED = 4 };

// One challenge; activityId % 100 is its tab (1, 2, 3). An empty beginTime means none.
struct ActivityItem {
    int activityId = 0;
    std::string beginTime;
    std::string endTime;
    int activityStatus = 0;
    int completedSignUpCount = 0;
    int completedCheckInCount = 0;
    // Pool money per sign-up and the player's share, both in hundredths.
    int prizeRatio = 0;
    int prize = 0;
    int signUpCount = 0;
    int finishSignUpCount = 0;
    int checkInCount = 0;
    int finishCheckInCount = 0;
    int targetCount = 0;
    int targetFinishCount = 0;
    int targetId = 0;
    bool isSign = false, isFinish = false, isFightCard = false, isClaim = false;

    // One object of "activityList"; a missing or empty "target" list ends the reader.
    static ActivityItem Read(const ReplyMap& itemData);
    // The four flags of a task status: each status includes the ones before it; 0 and
    // anything above 4 clear them all.
    void SetStatus(int status);
    // Pool, per-person estimate (pool / max(1, check-ins)) and the player's prize, in money.
    float Pool() const { return static_cast<float>(prizeRatio) * static_cast<float>(completedSignUpCount) / 100.0f; }
    float Estimate() const { return Pool() / static_cast<float>(completedCheckInCount > 1 ? completedCheckInCount : 1); }
    float PrizeMoney() const { return static_cast<float>(prize) / 100.0f; }
    bool Exists() const { return !beginTime.empty(); }
};

// What the store needs of the views above it (the game installs these; unset, nothing).
struct ChallengeHooks {
    // ViewContoller.RefreshView of the main view (52) and of the withdrawal view (54).
    std::function<void()> refreshMainView;
    std::function<void()> refreshWithdrawalView;
    // MoneyPopTip.ShowAddMoney with a text.
    std::function<void(const std::string& text)> showTip;
};

class ChallengeMgr {
public:
    static inline ChallengeHooks hooks;
    static inline std::vector<ActivityItem> activityItemList;
    // Set by the first data reply that says the challenge is open; never cleared.
    static inline bool challengeEnabled = false;
    // The first challenge's targetId; kept, not read.
    static inline int TASK_ID = 0;
    // The challenge cash in money units, and whether the server asks for the prize claim.
    static inline float amount = 0;
    static inline bool requestClaimChallengePrize = false;
    // The withdrawal tickets and records of the challenge cash.
    static inline std::vector<ModelRedPacketItem> modelAPItems;
    static inline std::vector<RecordItem> exchangeRecordList;
    // Raised at the end of every data reply that is applied.
    static inline engine::Event<> ChallengeRefresh;

    // From the send of a sign-up, a check-in or a claim until its reply (whatever it held,
    // a lost one included): the view's buttons are inert meanwhile and a second is not sent.
    static inline bool signUpPending = false;
    static inline bool checkInPending = false;
    static inline bool claimPending = false;

    static void SetActivityItemList(std::vector<ActivityItem> list);
    // "amount", "requestClaimChallengePrize" (the claim is sent at once when it is true),
    // "ticketList"; then ChallengeRefresh.
    static void SetBaseConfig(const ReplyMap& resultDict);
    static void SetModelRedPacketItem(const engine::Json& list);
    // Task objects applied to the challenges of the same activityId, in order; unknown ids
    // are skipped. A sign-up (isJoinOperate) that makes a challenge signed counts the
    // player among its sign-ups.
    static void UpdateSignState(const engine::Json& objectList, bool isJoinOperate);
    static void SignUp(int activityId);
    // The first challenge of that status and tab, else the shared empty record.
    static const ActivityItem& GetActivityItem(ChallengeActivityStatus status, int tabIndex);
    static const ActivityItem& GetActivityItem(int status, int tabIndex) {
        return GetActivityItem(static_cast<ChallengeActivityStatus>(status), tabIndex);
    }
    // Today's first open goal of tab 3, 2, 1 gets the progress reported (nothing calls it).
    static void CheckTaskFinish(int bigNumber);
    static void SetRecordList(std::vector<RecordItem> list) { exchangeRecordList = std::move(list); }
    static void SetAmount(float value) { amount = value; }
    static float GetAmount() { return amount; }

    // The readers of the replies ("success"); RedPacketData's senders call them.
    static void AnalysisData(const ReplyMap& reply);
    static void AnalysisSignUp(const ReplyMap& reply);
    static void AnalysisCheckIn(const ReplyMap& reply);
    static void AnalysisClaim(const ReplyMap& reply);
    static void AnalysisExchange(const ReplyMap& reply);
    static void AnalysisRecord(const ReplyMap& reply);

    // Everything back to the start of a run.
    static void Clear();
};
