// The reward events' outbox against the local server: a reward event lost to a ban,
// maintenance, a failed transfer, a lost reply or a restart is kept, sent again after the next
// login and credited exactly once; pending events keep their order; a refusal leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskServerFixture.h"

namespace {

// Drives a real client against the local test server and breaks the path of a reward event at
// different points. A test reads the server's score first, calls SendPlayerEvent, lets traffic
// finish with Settle, then compares three views: the outbox's kept list, the count and score
// stored by the server, and the requests it received. A following login, by InitLogin, Restart or
// a new client, is what gets the kept events sent. The baseline must be read before the event goes
// out, since the checks are on the difference.
constexpr int kSurprise = 800;  // within the surprise pack's bound

class PlayerEventOutboxTest : public TaskServerTest {
protected:
    // Credited exactly once: counted once, paid once, nothing left to send.
    void ExpectCreditedOnce(const std::string& device, int64_t before, const char* what) {
        // The count is a running total for type 100 and target 2005, so a second crediting would
        // show "2" here as well as another 800 in the score. The helper therefore fits just one
        // event of kSurprise points, with `before` read ahead of it.
        EXPECT_EQ(ServerValue(device, "eventCount:100:2005"), "1") << what;
        EXPECT_EQ(ServerScore(device), before + kSurprise) << what;
        EXPECT_TRUE(PlayerEventOutbox::Kept().empty()) << what;
    }
};

TEST_F(PlayerEventOutboxTest, AnEventThatCameThroughLeavesTheOutboxAndCarriesItsKeyLast) {
    RedPacketData* client = LoggedIn();
    const int64_t before = ServerScore(client->deviceID);
    // The arguments are type, target, extra and finish count. For this target the extra is the
    // amount of points, which is why the score is expected to rise by 800.
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    // Checked ahead of Settle: the event has to be in the outbox before any answer, or a client
    // lost in between would lose it. It also guards the index on the next line.
    ASSERT_EQ(PlayerEventOutbox::Kept().size(), 1u) << "kept before the reply";
    const std::string key = PlayerEventOutbox::Kept()[0].eventKey;
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    Settle();
    ExpectCreditedOnce(client->deviceID, before, "answered");
    EXPECT_EQ(client->score, ServerScore(client->deviceID));
    std::vector<Received> events = ReceivedOf("event.php");
    ASSERT_FALSE(events.empty());
    // The last request is the one of interest, as others may have come before it. A body without
    // the field yields an empty text and so fails the comparison.
    EXPECT_EQ(events.back().body.value("eventKey", ""), key);
    EXPECT_NE(PlayerEventOutbox::NewEventKey(), PlayerEventOutbox::NewEventKey());
}

TEST_F(PlayerEventOutboxTest, UnderABanTheEventWaitsForTheNextLogin) {
    // The ban is set before the first login, so that login itself is refused and the client has no
    // session when the event is raised.
    server_->Switches().SetBan(true);
    RedPacketData* client = LoggedIn();
    ASSERT_FALSE(client->IsLogin());
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    Settle();
    EXPECT_EQ(Count("event.php"), 0);
    EXPECT_EQ(PlayerEventOutbox::Kept().size(), 1u);

    server_->Switches().SetBan(false);
    RedPacketData* again = Restart(client);
    ASSERT_TRUE(again->IsLogin());
    // The first login was refused and paid nothing, so the baseline is the prize of the login that
    // has just succeeded, not a score read earlier.
    ExpectCreditedOnce(again->deviceID, LoginPrize(), "after the ban");
}

TEST_F(PlayerEventOutboxTest, UnderMaintenanceTheEventWaitsForTheNextLogin) {
    RedPacketData* client = LoggedIn();
    const int64_t before = ServerScore(client->deviceID);
    server_->Switches().SetMaintenance(true, false);
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    Settle();
    EXPECT_TRUE(client->WebMaintenanceStatus());
    EXPECT_EQ(PlayerEventOutbox::Kept().size(), 1u) << "refused with -6: kept";
    // The first event learns of the maintenance from the server's refusal; this one is raised when
    // the client already knows. Both ways have to end in the outbox.
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    Settle();
    EXPECT_EQ(PlayerEventOutbox::Kept().size(), 2u) << "silent during maintenance, kept too";

    server_->Switches().SetMaintenance(false, false);
    RedPacketData* again = Restart(client);
    ASSERT_TRUE(again->IsLogin());
    // Same target and same points, yet two separate events: both must count, giving 2 and 2 * 800
    // = 1600 points. Merging kept events by target would lose one.
    EXPECT_EQ(ServerValue(again->deviceID, "eventCount:100:2005"), "2");
    EXPECT_EQ(ServerScore(again->deviceID), before + 2 * kSurprise);
    EXPECT_TRUE(PlayerEventOutbox::Kept().empty());
}

// One way to lose an event. `carriedOut` tells whether the server had already credited it when the
// reply was spoiled, and `arm` is the switch to call with the number of requests to hit.
struct LostEventCase {
    const char* name;
    bool carriedOut;
    void (rewardserver::TestSwitches::*arm)(int);
};

class LostEventTest : public PlayerEventOutboxTest, public ::testing::WithParamInterface<LostEventCase> {};

TEST_P(LostEventTest, TheNextLoginSendsItAgainAndItIsCreditedOnce) {
    const LostEventCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    const std::string device = client->deviceID;
    const int64_t before = ServerScore(device);
    (server_->Switches().*c.arm)(1);
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    Settle();
    EXPECT_EQ(PlayerEventOutbox::Kept().size(), 1u);
    // With applyThenFail the 800 points are already there although the client still keeps the
    // event, so sending it again must add nothing. In the other two cases the score has not moved
    // and the second sending must bring the points.
    EXPECT_EQ(ServerScore(device), before + (c.carriedOut ? kSurprise : 0));
    const int sent = Count("event.php");

    client->InitLogin(false);
    Settle();
    EXPECT_GT(Count("event.php"), sent) << "sent again";
    ExpectCreditedOnce(device, before, c.name);
    // The outbox is empty by now, so the count must stay "1". The unchanged score also shows that
    // a repeated login does not pay the login prize again.
    client->InitLogin(false);
    Settle();
    ExpectCreditedOnce(device, before, "and a later login sends nothing");
}

// The name becomes the suffix of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, LostEventTest,
                         ::testing::Values(LostEventCase{"failNext", false, &rewardserver::TestSwitches::FailNext},
                                           LostEventCase{"applyThenFail", true, &rewardserver::TestSwitches::ApplyThenFailNext},
                                           LostEventCase{"garbage", false, &rewardserver::TestSwitches::GarbageNext}),
                         [](const ::testing::TestParamInfo<LostEventCase>& c) { return std::string(c.param.name); });

TEST_F(PlayerEventOutboxTest, AKeptEventSurvivesARestart) {
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    const int64_t before = ServerScore(device);
    server_->Switches().FailNext(1);
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    Settle();
    ASSERT_EQ(PlayerEventOutbox::Kept().size(), 1u);
    RedPacketData* again = Restart(client);
    // The server keeps counts and scores by device, so the comparison with `before` holds only if
    // the restarted client comes back under the same id.
    ASSERT_EQ(again->deviceID, device);
    ExpectCreditedOnce(device, before, "after a restart");
}

TEST_F(PlayerEventOutboxTest, AClientGoneBeforeTheReplyLeavesItsEventToTheNextOne) {
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    const int64_t before = ServerScore(device);
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    engine::Object::Destroy(client->gameObject());
    // One frame of zero length after Destroy, so that the client is gone before Settle lets a
    // reply come in. The server may or may not have credited the event by then, and the result
    // must be the same.
    engine::Engine::RunFrame(0.0);
    Settle();
    RedPacketData* next = LoggedIn();
    ASSERT_EQ(next->deviceID, device);
    ExpectCreditedOnce(device, before, "sent by the next client, paid once whichever reached the server");
}

TEST_F(PlayerEventOutboxTest, TwoPendingEventsAreSentOldestFirstOneAtATime) {
    RedPacketData* client = LoggedIn();
    const int64_t before = ServerScore(client->deviceID);
    // The flag is set on the client alone, after a good login. It holds the three events back
    // while the server stays willing, so the later InitLogin can go through.
    client->isBanLogin = true;
    RedPacketData::SendPlayerEvent(100, 2006, 4000, 1);
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    // Points are not the only reason to keep an event: target 2009 is kept with 0, while 2005 with
    // 0 is not, as OtherEventsStayFireAndForget shows.
    RedPacketData::SendPlayerEvent(100, 2009, 0, 1);
    Settle();
    std::vector<int> kept;
    for (const KeptPlayerEvent& e : PlayerEventOutbox::Kept()) kept.push_back(e.targetId);
    EXPECT_EQ(kept, (std::vector<int>{2006, 2005, 2009})) << "a sign-in claim is kept though it carries no points";

    client->InitLogin(false);
    Settle();
    EXPECT_EQ(RewardEventsReceived(), (std::vector<int>{2006, 2005, 2009}));
    EXPECT_TRUE(PlayerEventOutbox::Kept().empty());
    // 52008's prize for the seven-day red packet comes with its claim.
    EXPECT_EQ(ServerScore(client->deviceID), before + 4000 + kSurprise + 5000);
}

TEST_F(PlayerEventOutboxTest, ARefusedEventLeavesTheOutboxAndHoldsNothingBack) {
    RedPacketData* client = LoggedIn();
    const int64_t before = ServerScore(client->deviceID);
    // Far over the bound, so the server turns it down for good. Unlike the refusal under
    // maintenance, this one must remove the event, or it would block the valid one behind it and
    // be sent at every login.
    RedPacketData::SendPlayerEvent(100, 2005, 999999, 1);
    RedPacketData::SendPlayerEvent(100, 2005, kSurprise, 1);
    Settle();
    EXPECT_EQ(RewardEventsReceived(), (std::vector<int>{2005, 2005}));
    EXPECT_TRUE(PlayerEventOutbox::Kept().empty());
    EXPECT_EQ(ServerScore(client->deviceID), before + kSurprise);
    EXPECT_TRUE(AnyLineWith("is dropped"));
}

TEST_F(PlayerEventOutboxTest, OtherEventsStayFireAndForget) {
    RedPacketData* client = LoggedIn();
    server_->Switches().FailNext(1);
    RedPacketData::SendPlayerEvent(100, 2001, 0, 1);
    Settle();
    // The same target as the surprise pack, but with 0 points, so it is not put in the outbox.
    RedPacketData::SendPlayerEvent(100, 2005, 0, 1);
    Settle();
    EXPECT_TRUE(PlayerEventOutbox::Kept().empty());
    client->InitLogin(false);
    Settle();
    // The failed one never reached the endpoint; neither is sent again.
    EXPECT_EQ(RewardEventsReceived(), (std::vector<int>{2005}));
}

TEST_F(PlayerEventOutboxTest, AnUnreadableRecordIsSkippedWithOneLine) {
    LoggedIn();
    // Two kinds of damage: "gone" is listed but has no record, and "bad" has a record with a text
    // where a number belongs and the other fields absent. One read of the list logs a line for
    // each, hence 2.
    engine::PlayerPrefs::SetString(PlayerEventOutbox::ListKey, R"(["gone","bad"])");
    engine::PlayerPrefs::SetString(std::string(PlayerEventOutbox::ListKey) + ":bad", "{\"targetType\": \"x\"}");
    EXPECT_TRUE(PlayerEventOutbox::Kept().empty());
    EXPECT_EQ(LinesWith("is unreadable and is skipped"), 2);
    // A new event must still be stored and found behind the damaged entries.
    const KeptPlayerEvent kept = PlayerEventOutbox::Keep(100, 2005, 10, 1);
    ASSERT_EQ(PlayerEventOutbox::Kept().size(), 1u);
    EXPECT_EQ(PlayerEventOutbox::Kept()[0].eventKey, kept.eventKey);
}

}  // namespace
