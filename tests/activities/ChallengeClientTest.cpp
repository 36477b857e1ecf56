// The people challenge's store and its six requests against the local reward server: how
// each reply is read, the error replies' shared recovery, the server's rounds, and that every
// sign-up, check-in and prize is counted or paid exactly once whatever happens to its reply.
#include <gtest/gtest.h>

#include "tests/activities/ChallengeFixture.h"

namespace {

using nlohmann::json;
using Status = ChallengeActivityStatus;

class ChallengeClientTest : public ChallengeServerTest {};

// The inner braces become one object and json::array wraps it, so a target is an array with a
// single entry. Its id 2002 is the value the tests later expect in ChallengeMgr::TASK_ID.
json Target(int count, int finish) { return json::array({{{"targetCount", count}, {"targetFinishCount", finish}, {"targetId", 2002}}}); }

// A round as the data reply lists it, with counts over all players. The player's own part comes
// from Task, matched by the same id.
json Activity(int id, int status, int signUps = 0, const char* begin = "2026-12-29 00:00:00") {
    return {{"activityId", id}, {"beginTime", begin}, {"endTime", ""}, {"activityStatus", status},
            {"completedSignUpCount", signUps}, {"completedCheckInCount", 0}, {"prizeRatio", 8},
            {"signUpCount", 1}, {"target", Target(30, 0)}};
}

// finishSignUpCount follows the status, so a signed-up task also has its one video counted. The
// target stays at 12 of 30 whatever the status is: a Task with status 2 or more therefore shows
// that the flags come from the status and not from the progress.
json Task(int id, int status, int checkIns = 1, int finishCheckIns = 0) {
    return {{"taskId", id}, {"signUpCount", 1}, {"checkInCount", checkIns}, {"finishSignUpCount", status > 0 ? 1 : 0},
            {"finishCheckInCount", finishCheckIns}, {"prize", 0}, {"status", status}, {"target", Target(30, 12)}};
}

// The calls in these tests leave claim at false, so a scripted data reply does not ask for a prize
// claim, and claims are tested against the server's own replies instead.
json DataReply(json activities, json tasks, bool claim = false) {
    return {{"result", "success"}, {"nationalChallengeEnabled", true}, {"activityList", std::move(activities)},
            {"challengeTaskList", std::move(tasks)}, {"amount", 1.5}, {"requestClaimChallengePrize", claim},
            {"ticketList", json::array({{{"type", 1}, {"amount", 0.3}, {"count", 1}}})}};
}

TEST_F(ChallengeClientTest, ATaskStatusSetsTheFlagsThatIncludeTheOnesBeforeIt) {
    struct Case {
        int status;
        bool sign, finish, fightCard, claim;
    };
    for (Case c : {Case{0, false, false, false, false}, Case{1, true, false, false, false}, Case{2, true, true, false, false},
                   Case{3, true, true, true, false}, Case{4, true, true, true, true}, Case{5, false, false, false, false},
                   Case{-1, false, false, false, false}}) {
        ActivityItem item;
        // Status 4 raises all four flags first, so the second call has to clear flags as well as
        // set them. Status 2 must leave isSign and isFinish up and take the other two down; 5 and
        // -1 lie outside the known range and must clear everything.
        item.SetStatus(4);
        item.SetStatus(c.status);
        EXPECT_EQ(item.isSign, c.sign) << c.status;
        EXPECT_EQ(item.isFinish, c.finish) << c.status;
        EXPECT_EQ(item.isFightCard, c.fightCard) << c.status;
        EXPECT_EQ(item.isClaim, c.claim) << c.status;
    }
}

TEST_F(ChallengeClientTest, TheSignUpReplyCountsThePlayerOnceTheDataReplyNever) {
    RedPacketData* client = LoggedIn();
    // Task 202 belongs to the second round and signs the player up there. Task 999 has no round in
    // the list, so it must be skipped without adding an entry: the list keeps its two rounds.
    Answer("getchallengedata.php", DataReply(json::array({Activity(101, 0, 250), Activity(202, 0, 9)}),
                                             json::array({Task(202, 1), Task(999, 3)})));
    Data(client);
    ASSERT_EQ(ChallengeMgr::activityItemList.size(), 2u);
    const ActivityItem& signedByData = ChallengeMgr::activityItemList[1];
    EXPECT_TRUE(signedByData.isSign);
    EXPECT_EQ(signedByData.completedSignUpCount, 9) << "the data reply keeps the server's count";
    EXPECT_TRUE(ChallengeMgr::challengeEnabled);
    EXPECT_EQ(ChallengeMgr::TASK_ID, 2002);
    EXPECT_FLOAT_EQ(ChallengeMgr::amount, 1.5f);
    ASSERT_EQ(ChallengeMgr::modelAPItems.size(), 1u);

    Answer("signupchallenge.php", {{"result", "success"}, {"challengeTask", Task(101, 1)}});
    // Settle delivers the reply before the next press, so both requests really go out. The first
    // reply turns isSign on and raises 250 to 251; the second finds the player already signed up
    // and must leave 251 alone.
    for (int press = 0; press < 2; ++press) {
        EXPECT_TRUE(client->SendSignUpChallenge(101));
        Settle();
    }
    const ActivityItem& tomorrow = Round(Status::INITIALSTATUS, 1);
    EXPECT_TRUE(tomorrow.isSign);
    EXPECT_EQ(tomorrow.completedSignUpCount, 251) << "raised once, by the reply that signed the player up";
    EXPECT_EQ(tomorrow.finishSignUpCount, 1);
}

TEST_F(ChallengeClientTest, AChallengeIsFoundByStatusAndTabElseTheEmptyRecord) {
    // A miss gives back an empty record and not a null, so callers can read its fields freely and
    // have to ask Exists() to tell a miss from a real round.
    EXPECT_TRUE(ChallengeMgr::GetActivityItem(1, 2).beginTime.empty()) << "before any data";
    ChallengeMgr::activityItemList = {ActivityItem{10101, "2026-12-28", "", 1}, ActivityItem{10102, "2026-12-28", "", 1},
                                      ActivityItem{10202, "2026-12-28", "", 1}};
    // 10101 and 10102 differ only in the last digit, so that digit decides the tab. 10202 also
    // matches status 1 and tab 2, and the entry earlier in the list is the one returned.
    EXPECT_EQ(ChallengeMgr::GetActivityItem(1, 2).activityId, 10102);
    const ActivityItem& none = ChallengeMgr::GetActivityItem(0, 2);
    EXPECT_EQ(none.activityId, 0);
    EXPECT_TRUE(none.beginTime.empty());
    EXPECT_FALSE(none.Exists());
    // Comparing addresses shows that two different misses share one object. Anything written into
    // it would turn up in every later miss.
    EXPECT_EQ(&none, &ChallengeMgr::GetActivityItem(3, 1)) << "one shared empty record";
}

TEST_F(ChallengeClientTest, ACheckInWithVideosLeftSaysHowManyAndAReplyWithoutTargetsIsNotApplied) {
    RedPacketData* client = LoggedIn();
    Answer("getchallengedata.php", DataReply(json::array({Activity(101, 1)}), json::array({Task(101, 2, 3, 0)})));
    Data(client);
    // The reply counts one of the three videos, so the tip says 3 - 1 = 2. The check-in is not
    // complete yet, only its counter moves.
    Answer("checkinchallenge.php", {{"result", "success"}, {"challengeTask", Task(101, 2, 3, 1)}});
    EXPECT_TRUE(client->FightCardChallenge(101));
    Settle();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Watch 2 more videos to check in");
    EXPECT_EQ(Round(Status::INPROGRESS, 1).finishCheckInCount, 1);

    // Status 4 would raise isClaim if the task were applied. With the target gone, the whole task
    // has to be dropped, not just the target part.
    json noTarget = Task(101, 4);
    noTarget.erase("target");
    Answer("checkinchallenge.php", {{"result", "success"}, {"challengeTask", noTarget}});
    client->FightCardChallenge(101);
    Settle();
    EXPECT_FALSE(Round(Status::INPROGRESS, 1).isClaim) << "nothing of it applied";
    // An empty target array is as unusable as a missing one. The first round of this reply is well
    // formed, yet the failure in the second one rejects the reply, and the log names the field
    // that could not be read.
    json emptyTarget = Activity(103, 0);
    emptyTarget["target"] = json::array();
    Answer("getchallengedata.php", DataReply(json::array({Activity(102, 0), emptyTarget}), json::array()));
    Data(client);
    EXPECT_EQ(ChallengeMgr::activityItemList.size(), 1u) << "the list of the reply before stays";
    EXPECT_TRUE(AnyLineWith("targetCount"));
}

TEST_F(ChallengeClientTest, EveryRequestsErrorGoesThroughTheSharedRecovery) {
    struct Send {
        const char* endpoint;
        std::function<void(RedPacketData*)> send;
    };
    // Each entry takes the client as an argument because every pass of the loop below logs in with
    // one of its own.
    const Send sends[] = {
        {"signupchallenge.php", [](RedPacketData* c) { c->SendSignUpChallenge(101); }},
        {"checkinchallenge.php", [](RedPacketData* c) { c->FightCardChallenge(101); }},
        {"claimchallengeprize.php", [](RedPacketData* c) { c->ClaimChallengeReward(); }},
        {"redeemchallenge.php", [](RedPacketData* c) { c->SendExchangeChallengeRewardUrl(1); }},
        {"getredeemchallengerecord.php", [](RedPacketData* c) { c->SendChallengeExchangeRecord(); }},
        // Last: its scripted errors also answer the data request every later login sends.
        {"getchallengedata.php", [](RedPacketData* c) { c->SendGetChallengeData(); }},
    };
    std::vector<std::string> messages;
    // The hook holds a reference to the local vector, so the standard hooks have to be installed
    // again before the test returns; otherwise a later message would be written into a vector that
    // no longer exists.
    RedPacketData::hooks.showMessageUI = [&messages](const std::string&, const std::string& text) { messages.push_back(text); };
    for (const Send& s : sends) {
        SCOPED_TRACE(s.endpoint);
        RedPacketData* client = LoggedIn();
        // Taken after LoggedIn, so the login of this pass is already in the number and the checks
        // below see only logins caused by the recovery.
        const int logins = Count("login.php");
        messages.clear();
        // Errors without a status the recovery knows, twice: no new login, no message.
        Answer(s.endpoint, {{"result", "error"}, {"status", "-3"}, {"retMsg", "busy"}});
        s.send(client);
        Settle();
        // For the requests that have a pending flag, the second send can leave only if the error
        // reply to the first one took the flag down.
        s.send(client);
        Settle();
        EXPECT_EQ(Count("login.php"), logins);
        EXPECT_TRUE(messages.empty());
        // Status -5 shows the server's text and stays with the current login, whereas -4 below
        // logs in again. The statuses are sent partly as numbers and partly as text, and both
        // forms have to be understood.
        Answer(s.endpoint, {{"result", "error"}, {"status", -5}, {"retMsg", "Come back tomorrow."}});
        s.send(client);
        Settle();
        EXPECT_EQ(messages, std::vector<std::string>{"Come back tomorrow."});
        EXPECT_EQ(Count("login.php"), logins);
        Answer(s.endpoint, {{"result", "error"}, {"status", "-4"}});
        s.send(client);
        Settle();
        EXPECT_EQ(Count("login.php"), logins + 1) << "the status read as a number, the text \"-4\" included";
        // Status -6 puts the client into maintenance, which stops its later requests. It comes
        // last in the pass because no further reply could be tested on this client.
        Answer(s.endpoint, {{"result", "error"}, {"status", -6}});
        s.send(client);
        Settle();
        EXPECT_TRUE(client->WebMaintenanceStatus());
        const int sent = Count(s.endpoint);
        s.send(client);
        Settle();
        EXPECT_EQ(Count(s.endpoint), sent) << "nothing is sent in maintenance";
        // The flags are static and outlive the client. One left up here would silently block the
        // same request for the client of the next pass.
        EXPECT_FALSE(ChallengeMgr::signUpPending || ChallengeMgr::checkInPending || ChallengeMgr::claimPending);
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
    InstallRedPacketDataHooks();
}

TEST_F(ChallengeClientTest, TheLoginAsksForTheChallengeDataOnce) {
    RedPacketData* client = LoggedIn();
    EXPECT_EQ(Count("getchallengedata.php"), 1);
    EXPECT_TRUE(ChallengeMgr::challengeEnabled) << "the hub's button has its data";
    EXPECT_EQ(ChallengeMgr::activityItemList.size(), 9u) << "three tabs, three days each";
    Advance(370);  // a heartbeat runs
    EXPECT_EQ(Count("getchallengedata.php"), 1);
    // A second login on the same client, without a restart, asks for the data again: the request
    // belongs to the login and not to the creation of the client.
    client->InitLogin(false);
    Settle();
    EXPECT_EQ(Count("getchallengedata.php"), 2) << "once per login";
}

TEST_F(ChallengeClientTest, TheServerSignsUpAfterTheVideosAndARepeatCountsNothing) {
    RedPacketData* client = LoggedIn();
    const ActivityItem& tab2 = Round(Status::INITIALSTATUS, 2);
    ASSERT_TRUE(tab2.Exists());
    EXPECT_EQ(tab2.signUpCount, 2);
    // The id and the shown count are copied now, because tab2 refers to the stored record and a
    // sign-up reply changes that record. The checks below look the round up again for the same
    // reason.
    const int id = tab2.activityId;
    // This counter holds players, not videos. Tab 2 asks for two videos, so the first request
    // moves only the player's own finishSignUpCount to 1 and the second one raises the counter by
    // 1.
    const int64_t allBefore = server_->Store()->Counter("challengeSignUps:" + std::to_string(id));
    const int shown = tab2.completedSignUpCount;
    ASSERT_TRUE(client->SendSignUpChallenge(id));
    Settle();
    EXPECT_FALSE(Round(Status::INITIALSTATUS, 2).isSign);
    EXPECT_EQ(Round(Status::INITIALSTATUS, 2).finishSignUpCount, 1);
    ASSERT_TRUE(client->SendSignUpChallenge(id));
    Settle();
    EXPECT_TRUE(Round(Status::INITIALSTATUS, 2).isSign);
    EXPECT_EQ(Round(Status::INITIALSTATUS, 2).completedSignUpCount, shown + 1);
    EXPECT_EQ(server_->Store()->Counter("challengeSignUps:" + std::to_string(id)), allBefore + 1);
    // The client still sends for a player who is already signed up, so it is the server that must
    // recognise the repeat, and the client that must not raise its shown count again.
    ASSERT_TRUE(client->SendSignUpChallenge(id));
    Settle();
    EXPECT_EQ(server_->Store()->Counter("challengeSignUps:" + std::to_string(id)), allBefore + 1);
    EXPECT_EQ(Round(Status::INITIALSTATUS, 2).completedSignUpCount, shown + 1);
    // Today's round takes no sign-up: refused with the server's message.
    std::vector<std::string> messages;
    RedPacketData::hooks.showMessageUI = [&messages](const std::string&, const std::string& text) { messages.push_back(text); };
    client->SendSignUpChallenge(Round(Status::INPROGRESS, 2).activityId);
    Settle();
    EXPECT_EQ(messages.size(), 1u);
    InstallRedPacketDataHooks();
}

TEST_F(ChallengeClientTest, ACheckInNeedsTheSignUpAndTheGoal) {
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    const int round = Round(Status::INPROGRESS, 1).activityId;
    const std::string key = "challenge:" + std::to_string(round);
    client->FightCardChallenge(round);
    Settle();
    EXPECT_EQ(Value(device, key), "none") << "not signed up";
    // The state is written straight into the store because today's round no longer accepts a
    // sign-up request. Status 1 with no check-in is what a player who signed up the day before
    // would have.
    server_->Store()->SetValue(PlayerOf(device), key, R"({"signUp":1,"checkIn":0,"status":1,"progress":0})");
    // One short of the goal of 30: the sign-up is recognised but isFinish stays down, and the
    // check-in that follows must be refused.
    GemsToday(device, 29);
    Data(client);
    EXPECT_TRUE(Round(Status::INPROGRESS, 1).isSign);
    EXPECT_FALSE(Round(Status::INPROGRESS, 1).isFinish);
    EXPECT_EQ(Round(Status::INPROGRESS, 1).targetFinishCount, 29);
    client->FightCardChallenge(round);
    Settle();
    EXPECT_FALSE(Round(Status::INPROGRESS, 1).isFightCard);
    GemsToday(device, 40);
    Data(client);
    EXPECT_TRUE(Round(Status::INPROGRESS, 1).isFinish);
    EXPECT_EQ(Round(Status::INPROGRESS, 1).targetFinishCount, 30) << "capped at the goal";
    // Read after the two refused attempts, so the final comparison covers just the accepted
    // check-in and its repeat, which together may add 1.
    const int64_t before = server_->Store()->Counter("challengeCheckIns:" + std::to_string(round));
    client->FightCardChallenge(round);
    Settle();
    EXPECT_TRUE(Round(Status::INPROGRESS, 1).isFightCard);
    client->FightCardChallenge(round);
    Settle();
    EXPECT_EQ(server_->Store()->Counter("challengeCheckIns:" + std::to_string(round)), before + 1);
    EXPECT_TRUE(tips.empty()) << "one video was all tab 1 asks";
}

TEST_F(ChallengeClientTest, ASettledRoundIsClaimedByTheDataReplyAndPaidOnce) {
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    const int round = Round(Status::COMPLETEDSTATUS, 1).activityId;
    CheckedInYesterday(device, round, 250, 40);
    const int64_t signUps = server_->Store()->Counter("challengeSignUps:" + std::to_string(round));
    const int64_t checkIns = server_->Store()->Counter("challengeCheckIns:" + std::to_string(round));
    // Multiplying before dividing loses less to rounding: with 250 sign-ups and 40 check-ins, 8 *
    // 250 / 40 is 50, while 250 / 40 first would give 6 and then 48. The counters are read from
    // the server so that the share fits whatever they hold. The score grows by share * 100, here
    // 5000, while the round's prize field keeps the plain share.
    const int64_t share = 8 * signUps / checkIns;
    const int64_t before = ServerScore(device);
    // No claim is sent by the test itself. The data reply reports the settled round, and the
    // client answers it with the claim request counted on the next line.
    Data(client);
    EXPECT_EQ(Count("claimchallengeprize.php"), 1);
    EXPECT_EQ(ServerScore(device), before + share * 100);
    EXPECT_EQ(client->score, ServerScore(device));
    const ActivityItem& yesterday = Round(Status::COMPLETEDSTATUS, 1);
    EXPECT_TRUE(yesterday.isClaim);
    EXPECT_EQ(yesterday.prize, share);
    Data(client);
    EXPECT_EQ(Count("claimchallengeprize.php"), 1) << "the next data reply asks for no claim";
    client->ClaimChallengeReward();
    Settle();
    EXPECT_EQ(ServerScore(device), before + share * 100) << "a repeated claim pays nothing";
}

// Each money request under a lost reply, a reply lost after the server applied it, and a
// restart: counted or paid exactly once, the repeat answered with success and no error. The
// device stays the same from case to case, so each case takes a tab of its own.
TEST_F(ChallengeClientTest, SignUpCheckInAndClaimAreCountedAndPaidOnceWhateverHappensToTheReply) {
    int tab = 0;
    for (const char* how : {"failNext", "applyThenFail", "restart"}) {
        SCOPED_TRACE(how);
        ++tab;
        std::vector<std::string> messages;
        RedPacketData::hooks.showMessageUI = [&messages](const std::string&, const std::string& t) { messages.push_back(t); };
        RedPacketData* client = LoggedIn();
        const std::string device = client->deviceID;
        const int tomorrow = Round(Status::INITIALSTATUS, tab).activityId;
        const int today = Round(Status::INPROGRESS, tab).activityId;
        const int yesterday = Round(Status::COMPLETEDSTATUS, tab).activityId;
        ASSERT_EQ(Round(Status::INITIALSTATUS, tab).signUpCount, tab) << "tab t asks t videos";
        // With failNext the request is lost before the server acts on it; with applyThenFail the
        // server acts and only the reply is lost. The restart case loses the request too, and
        // differs in how it recovers.
        auto arm = [&] {
            if (std::string(how) == "applyThenFail") server_->Switches().ApplyThenFailNext(1);
            else server_->Switches().FailNext(1);
        };
        // client is captured by reference, so after a restart the remaining steps use the new
        // client. In the other cases a fresh data reply is enough to show the client what the
        // server really recorded.
        auto recover = [&] {
            if (std::string(how) == "restart") client = Restart(client);
            else Data(client);
        };
        // Sign-up: the first video's reply is lost, the player watches on until signed up.
        const std::string signKey = "challengeSignUps:" + std::to_string(tomorrow);
        const int64_t signUps = server_->Store()->Counter(signKey);
        arm();
        ASSERT_TRUE(client->SendSignUpChallenge(tomorrow));
        Settle();
        EXPECT_FALSE(ChallengeMgr::signUpPending) << "a lost reply frees the button";
        recover();
        // A lost request counts no video, so tab 1 needs one more and tab 3, after the restart,
        // three more. In the applyThenFail case on tab 2 the first video did count and one more is
        // enough. The limit of 4 lies above all of these and ends the loop if the sign-up never
        // comes.
        for (int video = 0; video < 4 && !Round(Status::INITIALSTATUS, tab).isSign; ++video) {
            client->SendSignUpChallenge(tomorrow);
            Settle();
        }
        EXPECT_TRUE(Round(Status::INITIALSTATUS, tab).isSign);
        client->SendSignUpChallenge(tomorrow);  // one more: a repeat
        Settle();
        EXPECT_EQ(server_->Store()->Counter(signKey), signUps + 1);
        // After the extra request the stored number of videos must still equal the tab's target,
        // so a repeat does not push it beyond what was asked.
        const std::string state = Value(device, "challenge:" + std::to_string(tomorrow));
        EXPECT_NE(state.find("\"signUp\":" + std::to_string(tab)), std::string::npos) << "videos within the target: " << state;

        // Check-in of today's round, signed up the day before, the goal reached.
        server_->Store()->SetValue(PlayerOf(device), "challenge:" + std::to_string(today),
                                   R"({"signUp":1,"checkIn":0,"status":1,"progress":0})");
        GemsToday(device, 100);
        Data(client);
        const std::string checkKey = "challengeCheckIns:" + std::to_string(today);
        const int64_t checkIns = server_->Store()->Counter(checkKey);
        arm();
        client->FightCardChallenge(today);
        Settle();
        recover();
        // If the server had already completed the check-in behind the lost reply, the data from
        // recover() shows it and this loop sends nothing.
        for (int video = 0; video < 4 && !Round(Status::INPROGRESS, tab).isFightCard; ++video) {
            client->FightCardChallenge(today);
            Settle();
        }
        EXPECT_TRUE(Round(Status::INPROGRESS, tab).isFightCard);
        client->FightCardChallenge(today);
        Settle();
        EXPECT_EQ(server_->Store()->Counter(checkKey), checkIns + 1);

        // The claim of yesterday's settled round.
        CheckedInYesterday(device, yesterday, 100, 4);
        // The prize ratios by tab, which have to agree with the ones the server uses. For tab 2
        // with 100 sign-ups and 4 check-ins the share is 10 * 100 / 4 = 250.
        const int ratios[] = {8, 10, 15};
        const int64_t share = ratios[tab - 1] * server_->Store()->Counter("challengeSignUps:" + std::to_string(yesterday)) /
                              server_->Store()->Counter("challengeCheckIns:" + std::to_string(yesterday));
        const int64_t before = ServerScore(device);
        const int claims = Count("claimchallengeprize.php");
        // No data reply has arrived since yesterday's round was prepared, so its claim is still
        // open. A Data call before this line would already have claimed it, and the trouble would
        // miss the claim.
        arm();
        ASSERT_TRUE(client->ClaimChallengeReward());
        Settle();
        EXPECT_FALSE(ChallengeMgr::claimPending);
        recover();  // the data reply of the new state: a claim only when the server did not pay
        // Count leaves out a request lost before the server handled it. In the failNext and
        // restart cases the handled claim is the one the new data reply triggers; with
        // applyThenFail it is the first one, and the data reply asks for no other. Either way the
        // number grows by 1.
        EXPECT_EQ(Count("claimchallengeprize.php"), claims + 1) << "the claim that reached the server, once";
        EXPECT_TRUE(Round(Status::COMPLETEDSTATUS, tab).isClaim);
        EXPECT_EQ(ServerScore(device), before + share * 100);
        client->ClaimChallengeReward();
        Settle();
        EXPECT_EQ(ServerScore(device), before + share * 100) << "a repeated claim pays nothing";
        EXPECT_EQ(client->score, ServerScore(device));
        EXPECT_TRUE(messages.empty()) << "no error shown";
        // Clears the switches so that no trouble carries over into the login of the next case.
        server_->Switches().Reset();
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
    InstallRedPacketDataHooks();
}

TEST_F(ChallengeClientTest, NothingIsSentWhileTheLoginIsBannedAndOneOfEachIsOnItsWay) {
    RedPacketData* client = LoggedIn();
    const int tomorrow = Round(Status::INITIALSTATUS, 1).activityId;
    client->isBanLogin = true;
    EXPECT_FALSE(client->SendSignUpChallenge(tomorrow));
    EXPECT_FALSE(client->ClaimChallengeReward());
    // A refused send must not raise the flag: no reply would come to take it down, and the button
    // would stay blocked after the ban.
    EXPECT_FALSE(ChallengeMgr::signUpPending);
    Settle();
    EXPECT_EQ(Count("signupchallenge.php"), 0);
    client->isBanLogin = false;
    EXPECT_TRUE(client->SendSignUpChallenge(tomorrow));
    EXPECT_TRUE(ChallengeMgr::signUpPending);
    // Sent before Settle, while the first request is still without a reply. The return value false
    // tells the caller that nothing left, and the count of 1 below confirms it.
    EXPECT_FALSE(client->SendSignUpChallenge(tomorrow)) << "one at a time";
    Settle();
    EXPECT_FALSE(ChallengeMgr::signUpPending);
    EXPECT_EQ(Count("signupchallenge.php"), 1);
}

// Maintenance that begins while the player is in the challenge, and a ban at the next login:
// the server counts and pays nothing meanwhile, and once it is over the sign-up counts and
// the claim pays exactly once.
TEST_F(ChallengeClientTest, MaintenanceAndABanCountAndPayNothingAndAfterwardsOnce) {
    int tab = 0;
    for (const char* how : {"maintenance", "ban"}) {
        SCOPED_TRACE(how);
        ++tab;  // a tab of its own: the device signed up for the first one already
        const bool maintenance = std::string(how) == "maintenance";
        RedPacketData* client = LoggedIn();
        const std::string device = client->deviceID;
        const int tomorrow = Round(Status::INITIALSTATUS, tab).activityId;
        const int yesterday = Round(Status::COMPLETEDSTATUS, tab).activityId;
        CheckedInYesterday(device, yesterday, 100, 4);
        const std::string signKey = "challengeSignUps:" + std::to_string(tomorrow);
        const int64_t signUps = server_->Store()->Counter(signKey);
        const int64_t before = ServerScore(device);

        // Maintenance is learned from a reply, so the first request still goes out and returns
        // true. A ban is learned at the login, so this branch needs a restart before the client
        // knows of it.
        if (maintenance) {
            server_->Switches().SetMaintenance(true, false);
            EXPECT_TRUE(client->SendSignUpChallenge(tomorrow));
            Settle();
            EXPECT_TRUE(client->WebMaintenanceStatus());
        } else {
            server_->Switches().SetBan(true);
            client = Restart(client);
            EXPECT_TRUE(client->isBanLogin);
        }
        EXPECT_FALSE(ChallengeMgr::signUpPending);
        EXPECT_FALSE(client->SendSignUpChallenge(tomorrow)) << "silent until it is over";
        EXPECT_FALSE(client->ClaimChallengeReward());
        Settle();
        EXPECT_EQ(server_->Store()->Counter(signKey), signUps);
        EXPECT_EQ(ServerScore(device), before);

        server_->Switches().Reset();
        client = Restart(client);  // the next start logs in again and asks for the data
        for (int video = 0; video < 4 && !Round(Status::INITIALSTATUS, tab).isSign; ++video) {
            client->SendSignUpChallenge(tomorrow);
            Settle();
        }
        EXPECT_TRUE(Round(Status::INITIALSTATUS, tab).isSign);
        EXPECT_TRUE(Round(Status::COMPLETEDSTATUS, tab).isClaim) << "the data reply after the login claimed it";
        // Read once the login's data reply has claimed yesterday's prize, so that the repeated
        // claim below is compared with the score already paid.
        const int64_t paid = ServerScore(device);
        EXPECT_GT(paid, before);
        // The two requests can be on their way together, since each has its own pending flag.
        client->SendSignUpChallenge(tomorrow);
        client->ClaimChallengeReward();
        Settle();
        EXPECT_EQ(server_->Store()->Counter(signKey), signUps + 1);
        EXPECT_EQ(ServerScore(device), paid) << "a repeated claim pays nothing";
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
}

TEST_F(ChallengeClientTest, AWithdrawalTakesATicketFromTheHeldCashAndKeepsARecord) {
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    std::vector<std::string> messages;
    RedPacketData::hooks.showMessageUI = [&messages](const std::string&, const std::string& t) { messages.push_back(t); };
    client->SendExchangeChallengeRewardUrl(2);
    Settle();
    EXPECT_EQ(messages.size(), 1u) << "no cash held";
    // The store keeps the cash in hundredths: 150 is 1.50. Ticket 2 takes 1.00, which leaves 50 in
    // the store and 0.5 on the client, and the record shows 1.0.
    server_->Store()->SetValue(PlayerOf(device), "challenge:amount", "150");
    client->SendExchangeChallengeRewardUrl(2);
    Settle();
    EXPECT_FLOAT_EQ(ChallengeMgr::amount, 0.5f);
    ASSERT_EQ(ChallengeMgr::modelAPItems.size(), 3u);
    EXPECT_EQ(ChallengeMgr::modelAPItems[1].Count, 2);
    EXPECT_EQ(Count("getredeemchallengerecord.php"), 1) << "the withdrawal asks for the records";
    ASSERT_EQ(ChallengeMgr::exchangeRecordList.size(), 1u);
    EXPECT_FLOAT_EQ(ChallengeMgr::exchangeRecordList[0].amount, 1.0f);
    EXPECT_EQ(ChallengeMgr::exchangeRecordList[0].resultCode, "SUCCESS");
    EXPECT_EQ(Value(device, "challenge:amount"), "50");
    InstallRedPacketDataHooks();
}

TEST(ChallengeSettings, TheChallengesSettingIsReadOrRefusedWhole) {
    std::vector<rewardserver::ChallengeConfig> out;
    std::string error;
    ASSERT_TRUE(rewardserver::ReadChallengeSettings(
        json::parse(R"({"rewardServer": {"challenges": [{"activityId": 202, "signUpCount": 2, "checkInCount": 1,
                     "targetCount": 40, "prizeRatio": 5}]}})"),
        out, error))
        << error;
    ASSERT_EQ(out.size(), 1u);
    // The setting above gives no targetId, so the reader fills in 2002.
    EXPECT_EQ(out[0].targetId, 2002);
    // Each entry breaks one rule: an id ending in 4 when the tabs end at 3, a sign-up count of 0,
    // two challenges for the same tab (101 and 201), and an object where a list is expected.
    for (const char* bad : {R"([{"activityId": 104, "signUpCount": 1, "checkInCount": 1, "targetCount": 1, "prizeRatio": 1}])",
                            R"([{"activityId": 101, "signUpCount": 0, "checkInCount": 1, "targetCount": 1, "prizeRatio": 1}])",
                            R"([{"activityId": 101, "signUpCount": 1, "checkInCount": 1, "targetCount": 1, "prizeRatio": 1},
                                {"activityId": 201, "signUpCount": 1, "checkInCount": 1, "targetCount": 1, "prizeRatio": 1}])",
                            R"({"activityId": 101})"}) {
        // Starts from the three defaults, so a refused setting can be seen to leave the caller's
        // list as it was.
        std::vector<rewardserver::ChallengeConfig> kept = rewardserver::DefaultChallenges();
        // Here the setting stands under one dotted key, while the accepted example nests it in
        // objects. The reader looks at both forms.
        EXPECT_FALSE(rewardserver::ReadChallengeSettings(json{{"rewardServer.challenges", json::parse(bad)}}, kept, error))
            << bad;
        EXPECT_EQ(kept.size(), 3u) << "the defaults stay";
    }
}

}  // namespace
