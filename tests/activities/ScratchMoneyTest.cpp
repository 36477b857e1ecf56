// The scratch cards' money: a prize's claim and a withdrawal of the scratch cash are paid
// exactly once whatever happens to their replies (lost before or after the server applied
// them, a restart on the same home and database), and a repeated claim pays nothing.
#include <gtest/gtest.h>

#include "tests/activities/ScratchServerFixture.h"

namespace {

// Adds nothing to the server fixture; it gives these tests their own suite name.
class ScratchMoneyTest : public ScratchServerTest {};

// Two independent choices, whether the server applied the claim and what the player does next,
// give the four cases of the test below.
struct LostCase {
    const char* name;
    bool applied;  // the server carried the claim out before its reply was lost
    bool restart;  // the app restarts; otherwise the player takes the next card
};

TEST_F(ScratchMoneyTest, AClaimIsPaidOnceWhateverHappensToItsReply) {
    const LostCase cases[] = {
        {"failNext, next card", false, false},
        {"failNext, restart", false, true},
        {"applyThenFail, next card", true, false},
        {"applyThenFail, restart", true, true},
    };
    ServerClockAt(9, 0);
    // One device for the whole test: enough cards for every case.
    scratch_.sections[1].cards = {{1, 10}};
    for (const LostCase& c : cases) {
        SCOPED_TRACE(c.name);
        RedPacketData* client = LoggedIn();
        const std::string device = client->deviceID;
        opened.clear();
        messages.clear();
        TakeCard(client, 2, 1);
        ASSERT_EQ(opened.size(), 1u);
        // Read after the card was taken and before the claim, so the differences below contain
        // claims only.
        const int64_t before = ServerScore(device);
        // Both switches lose one reply. FailNext loses it without the claim being carried out,
        // ApplyThenFailNext after the server has paid.
        if (c.applied) server_->Switches().ApplyThenFailNext(1);
        else server_->Switches().FailNext(1);
        ASSERT_TRUE(client->SendClaimScratchRewardRequest(2, true));
        EXPECT_TRUE(ScratchCardData::ClaimPending());
        // A claim without its reply blocks another one, so a double press cannot send two.
        EXPECT_FALSE(client->SendClaimScratchRewardRequest(2, true)) << "inert until the reply";
        Settle();
        EXPECT_FALSE(ScratchCardData::ClaimPending());
        EXPECT_TRUE(ScratchCardData::HasKeptClaim());
        // The prize of 500 is claimed doubled, which makes 1000 if the server applied it and 0 if
        // not. The client cannot tell the two apart and keeps the claim in both cases.
        EXPECT_EQ(ServerScore(device) - before, c.applied ? 1000 : 0);
        if (c.restart) {
            const int claims = Count("claimscratchprize.php");
            client = Restart(client);
            ASSERT_EQ(client->deviceID, device);
            EXPECT_FALSE(ScratchCardData::HasKeptClaim()) << "the login sent it again and had its reply";
            EXPECT_EQ(Count("claimscratchprize.php"), claims + 1);
            // The claim sent again pays the 1000 only where the first one was not applied. Where
            // it was, the server answers without paying, and the total is the same.
            EXPECT_EQ(ServerScore(device) - before, 1000);
        } else {
            // Read before the next card, to separate what the lost claim paid from what the claim
            // after it pays.
            const int64_t atNextCard = ServerScore(device);
            opened.clear();
            TakeCard(client, 2, 1);
            ASSERT_EQ(opened.size(), 1u);
            if (!c.applied) {
                EXPECT_EQ(opened[0].count, 500) << "the unclaimed prize is offered again";
            }
            EXPECT_FALSE(ScratchCardData::HasKeptClaim());
            ASSERT_TRUE(client->SendClaimScratchRewardRequest(2, true));
            Settle();
            // An applied claim is followed by a new prize, so the balance ends 2000 above the
            // start: 1000 before the next card and 1000 after. Without it the same prize came
            // back, and this claim is its first payment, 1000 in all.
            if (c.applied) {
                EXPECT_EQ(atNextCard - before, 1000);
                EXPECT_EQ(ServerScore(device) - atNextCard, 1000) << "the next card is a new prize";
            } else {
                EXPECT_EQ(ServerScore(device) - before, 1000);
            }
        }
        EXPECT_EQ(client->score, ServerScore(device));
        EXPECT_TRUE(messages.empty());
        // Clears the switches and removes the client, so that the next case starts with a server
        // that answers and a fresh login on the same device.
        server_->Switches().Reset();
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
}

TEST_F(ScratchMoneyTest, ARepeatedClaimAnswersSuccessAndPaysNothing) {
    ServerClockAt(9, 0);
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    TakeCard(client, 2, 1);
    ASSERT_TRUE(client->SendClaimScratchRewardRequest(2, false));
    Settle();
    const int64_t paid = ServerScore(device);
    EXPECT_EQ(client->score, paid);
    EXPECT_EQ(rankings, 1) << "each claim reply asks for today's ranking";
    popped.clear();
    // The first claim has had its reply, so the client sends this one. It asks for the doubled
    // prize, which must not bring the difference to the undoubled claim either.
    ASSERT_TRUE(client->SendClaimScratchRewardRequest(2, true));
    Settle();
    EXPECT_EQ(ServerScore(device), paid);
    EXPECT_EQ(client->score, paid);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(rankings, 2);
    EXPECT_FALSE(ScratchCardData::HasKeptClaim());
    const auto body = ReceivedOf("claimscratchprize.php").back().body;
    EXPECT_EQ(body["isDouble"], true);
    EXPECT_EQ(body["scratchId"], 2);
}

TEST_F(ScratchMoneyTest, AWithdrawalIsTakenOnceWhateverHappensToItsReply) {
    ServerClockAt(9, 0);
    scratch_.prizes = {{3, 600, 1}};
    // Grows over the passes, because all of them use the same device and the server keeps its
    // records: 0 after the first, then 1, then 2.
    size_t records = 0;
    for (const char* how : {"failNext", "applyThenFail", "restart"}) {
        SCOPED_TRACE(how);
        RedPacketData* client = LoggedIn();
        const std::string device = client->deviceID;
        TakeCard(client, 2, 1);
        const int64_t cash = std::stoll(ServerValue(device, "scratch:cash"));
        ASSERT_FLOAT_EQ(ScratchCardData::moneyAmount, cash / 100.0f);
        // The "restart" case loses its reply after the withdrawal was applied, as "applyThenFail"
        // does. The two differ only in how the client learns the new balance.
        if (std::string(how) == "failNext") server_->Switches().FailNext(1);
        else server_->Switches().ApplyThenFailNext(1);
        ASSERT_TRUE(client->SendExchangeScratchMoneyRequest(2));
        Settle();
        EXPECT_FLOAT_EQ(ScratchCardData::moneyAmount, cash / 100.0f) << "no reply, nothing read";
        const bool applied = std::string(how) != "failNext";
        // The server counts hundredths while the client shows units. This withdrawal takes 500, so
        // 600 would leave 100, shown as 1.00.
        const int64_t left = cash - (applied ? 500 : 0);
        EXPECT_EQ(ServerValue(device, "scratch:cash"), std::to_string(left));
        // Either way brings the true cash: the login after a restart or a plain data request. The
        // withdrawal itself is not sent a second time.
        if (std::string(how) == "restart") client = Restart(client);
        else client->SendGetScratchDataRequest();
        Settle();
        EXPECT_FLOAT_EQ(ScratchCardData::moneyAmount, left / 100.0f);
        records += applied ? 1 : 0;
        client->SendExchangeRecordScratchMoneyRequest();
        Settle();
        ASSERT_TRUE(ScratchCardData::GetRecordItems().has_value());
        EXPECT_EQ(ScratchCardData::GetRecordItems()->size(), records);
        server_->Switches().Reset();
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
}

}  // namespace
