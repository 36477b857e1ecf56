// The number lottery's two money requests against the local reward server when their replies
// are lost, refused by maintenance, or outlived by a restart (a fresh engine on the same home,
// the server on the same store): tickets are spent and prizes paid exactly once, and a
// repeated settlement answers success and pays nothing, with no error shown.
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "tests/activities/LotteryServerFixture.h"
#include "tests/support/ViewLayerTest.h"

namespace {

class LotteryMoneyTest : public LotteryServerTest {
protected:
    // A fresh engine on the same home: the client logs in again as the same device.
    RedPacketData* Restart(RedPacketData* client) {
        const std::string device = client->deviceID;
        engine::Object::Destroy(client->gameObject());
        testsupport::RestartOnSameHome();
        RedPacketData* again = LoggedIn();
        EXPECT_EQ(again->deviceID, device);
        RecordHooks();
        return again;
    }
    int Messages() { return LinesWith("ViewContoller.CreateView 9"); }
};

TEST_F(LotteryMoneyTest, AnExchangeSpendsItsTicketsOnceWhateverHappensToItsReply) {
    for (const char* how : {"failNext", "applyThenFail", "restart"}) {
        SCOPED_TRACE(how);
        FreshPeriod();
        RaidersData::Clear();
        RedPacketData* client = LoggedIn();
        RecordHooks();
        granted.clear();
        const std::string device = client->deviceID;
        GiveTickets(device, 5);
        const bool applied = std::string(how) != "failNext";
        if (applied) server_->Switches().ApplyThenFailNext(1);
        else server_->Switches().FailNext(1);
        ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(3));
        EXPECT_TRUE(RaidersData::ExchangePending());
        Settle();
        EXPECT_FALSE(RaidersData::ExchangePending()) << "a lost reply frees the buttons";
        EXPECT_TRUE(granted.empty()) << "a lost reply shows no numbers";
        EXPECT_EQ(Tickets(device), applied ? 2 : 5);
        if (std::string(how) == "restart") {
            client = Restart(client);
            RaidersData::SendGetTreasureDataRequest();
            Settle();
        }
        // The period reply that follows says what the server did.
        EXPECT_EQ(RaidersData::GetTotalCount(RaidersData::GetRaidersData().numberList), applied ? 3 : 0);
        EXPECT_EQ(client->GetTicketCount(), applied ? 2 : 5);
        // The player presses again: a new exchange of its own.
        ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(1));
        Settle();
        ASSERT_EQ(granted.size(), 1u);
        EXPECT_EQ(Tickets(device), applied ? 1 : 4);
        server_->Switches().Reset();
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
}

TEST_F(LotteryMoneyTest, ASettlementPaysOnceWhateverHappensToItsReplyAndARepeatPaysNothing) {
    // Just after midnight both times are small: their product is below 1000, so the drawn
    // number is 000, the first one handed out.
    ServerClockAt(0, 0);
    lottery.catchNumberLimit = 1;
    lottery.prize = 9000;
    for (const char* how : {"failNext", "applyThenFail", "restart"}) {
        SCOPED_TRACE(how);
        FreshPeriod();
        RaidersData::Clear();
        RedPacketData* client = LoggedIn();
        RecordHooks();
        shown = true;
        results = 0;
        const std::string device = client->deviceID;
        GiveTickets(device, 1);
        ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(1));
        Settle();
        const int64_t before = ServerScore(device);
        const bool applied = std::string(how) != "failNext";
        // The period is full and drawn at once: the settlement is due; its reply is lost.
        if (applied) server_->Switches().ApplyThenFailNext(1);
        else server_->Switches().FailNext(1);
        ASSERT_TRUE(client->SendSetTlepreCatchRequest());
        Settle();
        server_->Switches().Reset();
        EXPECT_EQ(results, 0);
        EXPECT_FALSE(RaidersData::SettlementPending());
        EXPECT_EQ(ServerScore(device) - before, applied ? 9000 : 0);
        if (std::string(how) == "restart") {
            client = Restart(client);
            shown = true;
            EXPECT_EQ(client->score, ServerScore(device)) << "the login brings the balance";
        }
        // The next period reply while the panel is shown settles (again).
        RaidersData::SendGetTreasureDataRequest();
        Settle();
        const bool asksAgain = std::string(how) != "restart";
        EXPECT_EQ(results, asksAgain ? 1 : 0);
        EXPECT_EQ(ServerScore(device) - before, 9000) << "paid once";
        EXPECT_EQ(client->score, ServerScore(device));
        if (asksAgain) {
            EXPECT_EQ(RaidersData::GetSettlepreData().playerId, PlayerOf(device));
            EXPECT_EQ(RaidersData::GetSettlepreData().catchNumber, 0);
        }
        // Asked once more: success with the same result, nothing paid, nothing shown.
        const int messages = Messages();
        ASSERT_TRUE(client->SendSetTlepreCatchRequest());
        Settle();
        EXPECT_EQ(ServerScore(device) - before, 9000);
        EXPECT_EQ(Messages(), messages);
        EXPECT_EQ(RaidersData::GetSettlepreData().playerId, PlayerOf(device));
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
}

TEST_F(LotteryMoneyTest, MaintenanceSpendsAndPaysNothingAndSilencesTheRequests) {
    ServerClockAt(0, 0);
    lottery.catchNumberLimit = 1;
    RedPacketData* client = LoggedIn();
    RecordHooks();
    shown = true;
    const std::string device = client->deviceID;
    GiveTickets(device, 2);
    const int64_t before = ServerScore(device);
    server_->Switches().SetMaintenance(true, false);
    ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(1));
    Settle();
    EXPECT_TRUE(client->WebMaintenanceStatus());
    EXPECT_EQ(Tickets(device), 2);
    EXPECT_FALSE(RaidersData::SendExchangerChatchNumRequest(1)) << "silent in maintenance";
    EXPECT_FALSE(client->SendSetTlepreCatchRequest());
    Settle();
    // The refused one never reached the endpoint.
    EXPECT_EQ(Count("exchangecatchnumber.php"), 0);
    EXPECT_EQ(Count("settleprecatch.php"), 0);
    EXPECT_EQ(ServerScore(device), before);
}

}  // namespace
