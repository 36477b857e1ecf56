// The number lottery's store and its five requests against the local reward server: the
// number texts and the winning-number rule, how each reply is read, when the settlement is
// asked for, and the refusals of an exchange.
#include <gtest/gtest.h>

#include "core/ReplyMap.h"
#include "tests/activities/LotteryServerFixture.h"

namespace {

using nlohmann::json;

// The tests here share one pattern: log in, record the hooks, set a canned reply with Answer or
// use the server's own lottery, send, and call Settle before checking. Counters such as redraws,
// results and myLists show which hooks a reply fired, and Count shows how many requests reached an
// endpoint.
class LotteryClientTest : public LotteryServerTest {};

// Builds a run list as the server sends it. It starts from an explicit array so that no runs give
// an empty list and not null.
json ClientRuns(std::initializer_list<std::pair<int, int>> runs) {
    json list = json::array();
    for (auto [number, count] : runs) list.push_back({{"number", number}, {"count", count}});
    return list;
}

// A run's count is how many numbers follow its first, so {8, 4} is the five numbers 8 to 12, and
// with {7, 0} the total is 6.
TEST(LotteryNumbersTest, RunsCountTheirNumbersAndListThemZeroPadded) {
    const struct {
        RaidersRuns runs;
        int total;
        const char* text;
    } cases[] = {
        {{}, 0, ""},
        {{{7, 0}, {8, 4}}, 6, "007 008 009 010 011 012"},
        {{{5, 2}, {120, 0}}, 4, "005 006 007 120"},
        {{{120, 4}}, 5, "120 121 122 123 124"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaidersData::GetTotalCount(c.runs), c.total) << c.text;
        EXPECT_EQ(RaidersData::GetRunListText(c.runs), c.text);
    }
}

// The digits are counted from the right: 80509 x 81500 = 6561483500, and dropping the last three
// leaves 6561483, whose last three are 483. Shorter products are filled with zeros, so 9 reads as
// 0, 000, 009. The largest product here, 55676649681, does not fit in 32 bits.
TEST(LotteryNumbersTest, TheWinningNumberIsTheFourthToSixthDigitOfTheTimesProduct) {
    const struct {
        const char *first, *end;
        long a, b;
        int number;
        const char* detail;
    } cases[] = {
        {"08:05:09", "08:15:00", 80509, 81500, 483, "80509x81500 = 6561<color=#ffffff>483</color>500"},
        {"00:00:00", "23:59:59", 0, 235959, 0, "0x235959 = 0<color=#ffffff>000</color>000"},
        {"00:00:01", "00:00:09", 1, 9, 0, "1x9 = 0<color=#ffffff>000</color>009"},
        {"23:59:59", "23:59:59", 235959, 235959, 649, "235959x235959 = 55676<color=#ffffff>649</color>681"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaidersData::ChangeRaidersTimeToInteger(c.first), c.a) << c.first;
        EXPECT_EQ(RaidersData::ChangeRaidersTimeToInteger(c.end), c.b) << c.end;
        EXPECT_EQ(RaidersData::GetRaidersWinningNumber(c.first, c.end), c.number) << c.first;
        EXPECT_EQ(RaidersData::GetRaidersResultDetail(c.first, c.end), c.detail);
    }
    EXPECT_EQ(RaidersData::ClockPart("2026-12-28 08:05:09"), "08:05:09");
    // Text without all three clock fields gives an empty string, and an empty string converts to
    // 0.
    EXPECT_EQ(RaidersData::ClockPart("08:05"), "");
    EXPECT_EQ(RaidersData::ChangeRaidersTimeToInteger(""), 0);
    // A field that is no number counts as zero: 8 * 10000 + 0 + 9 = 80009.
    EXPECT_EQ(RaidersData::ChangeRaidersTimeToInteger("8:x:09"), 80009);
}

TEST_F(LotteryClientTest, APeriodReplyIsReadKeyByKeyAndRefillsTheRunsInOrder) {
    LoggedIn();
    RecordHooks();
    Answer("getcatchdata.php", {{"result", "success"}, {"activityId", 7}, {"firstCatchTime", "2026-12-28 09:00:01"},
                                {"activityStatus", 1}, {"catchNumberLimit", 1000}, {"prize", "50000"}, {"countLimit", 10},
                                {"allPlayersCatchCount", 640}, {"displayActivityId", "20261228007"},
                                {"numberList", ClientRuns({{120, 0}, {5, 2}})}});
    RaidersData::SendGetTreasureDataRequest();
    Settle();
    // A reference into the store, not a copy, so the checks after the second reply read the
    // updated values through it.
    const RaidersDataModule& m = RaidersData::GetRaidersData();
    EXPECT_EQ(m.activityId, 7);
    EXPECT_EQ(m.prize, 50000) << "a number sent as text";
    EXPECT_EQ(m.displayActivityId, "20261228007");
    ASSERT_EQ(m.numberList.size(), 2u);
    EXPECT_EQ(m.numberList[0], (std::pair<int, int>{120, 0})) << "the reply's order";
    EXPECT_EQ(RaidersData::allPlayersCatchCount, 640) << "the points centre's counters follow";
    EXPECT_EQ(RaidersData::catchNumberLimit, 1000);
    EXPECT_EQ(redraws, 1);

    // A reply without some keys keeps what they held; an empty list empties the runs.
    Answer("getcatchdata.php", {{"result", "success"}, {"allPlayersCatchCount", 700}, {"numberList", json::array()}});
    RaidersData::SendGetTreasureDataRequest();
    Settle();
    EXPECT_EQ(m.activityId, 7);
    EXPECT_EQ(m.allPlayersCatchCount, 700);
    EXPECT_TRUE(m.numberList.empty());
}

// The same reply arrives twice, first with the panel hidden and then shown; only the second leads
// to a settlement request. The flag loop then runs with the panel still shown.
TEST_F(LotteryClientTest, TheSettlementIsAskedOnlyWhileThePanelIsShown) {
    LoggedIn();
    RecordHooks();
    Answer("getcatchdata.php", {{"result", "success"}, {"requestSettlePreCatch", true}});
    Answer("settleprecatch.php", {{"result", "success"}, {"activityId", 3}, {"catchNumber", 483}});
    for (bool panel : {false, true}) {
        shown = panel;
        RaidersData::SendGetTreasureDataRequest();
        Settle();
        EXPECT_EQ(Count("settleprecatch.php"), panel ? 1 : 0) << "shown " << panel;
    }
    EXPECT_EQ(results, 1);
    EXPECT_EQ(RaidersData::GetSettlepreData().catchNumber, 483);
    // The text form of the flag asks too; false asks nothing.
    for (json flag : {json("true"), json(false), json("False")}) {
        Answer("getcatchdata.php", {{"result", "success"}, {"requestSettlePreCatch", flag}});
        RaidersData::SendGetTreasureDataRequest();
        Settle();
    }
    // One request from the loop above plus one for the text "true"; both false and "False" add
    // none.
    EXPECT_EQ(Count("settleprecatch.php"), 2);
}

TEST_F(LotteryClientTest, OnePeriodRequestAtATimeSoAFinishedCountdownDoesNotAskEverySecond) {
    LoggedIn();
    RecordHooks();
    // The sends come before any Settle, so the second and third find the first still in flight and
    // are dropped.
    for (int i = 0; i < 3; ++i) RaidersData::SendGetTreasureDataRequest();
    EXPECT_TRUE(RaidersData::PeriodRequestInFlight());
    Settle();
    EXPECT_EQ(Count("getcatchdata.php"), 1);
    EXPECT_FALSE(RaidersData::PeriodRequestInFlight());
    // A failed transfer frees it too (the failed one never reaches the endpoint).
    server_->Switches().FailNext(1);
    RaidersData::SendGetTreasureDataRequest();
    Settle();
    EXPECT_FALSE(RaidersData::PeriodRequestInFlight());
    RaidersData::SendGetTreasureDataRequest();
    Settle();
    // The first and the last request; the failed one between them is not counted because it was
    // stopped before the endpoint.
    EXPECT_EQ(Count("getcatchdata.php"), 2);
}

// Each number costs one ticket, and the grant is the least of the wish, the tickets and the room
// under the limit. The second exchange asks for 5 with 3 tickets and 10 - 8 = 2 places left, so it
// gets 2 and leaves 1 ticket.
TEST_F(LotteryClientTest, TheServerSpendsTicketsForAsManyNumbersAsTheLimitLeaves) {
    RedPacketData* client = LoggedIn();
    RecordHooks();
    lottery.countLimit = 10;
    const std::string device = client->deviceID;
    GiveTickets(device, 11);
    ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(8));
    Settle();
    // This sets the ticket count rather than adding to it: the check for 1 ticket afterwards only
    // holds when the player starts from 3.
    GiveTickets(device, 3);
    // 3 tickets, 8 of 10 held: the player may take 2.
    ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(5));
    Settle();
    ASSERT_EQ(granted.size(), 2u);
    // A grant's count leaves out its first number, as in the stored runs, hence the + 1.
    EXPECT_EQ(granted[1].count + 1, 2);
    EXPECT_EQ(granted[1].begin, granted[0].begin + 8) << "the numbers follow on";
    EXPECT_EQ(Tickets(device), 1);
    EXPECT_EQ(client->GetTicketCount(), 1) << "the reply's ticket count";
    EXPECT_EQ(RaidersData::GetTotalCount(RaidersData::GetRaidersData().numberList), 10);
    // Now at the limit: refused with the server's text, nothing spent.
    ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(1));
    Settle();
    EXPECT_EQ(refusals.size(), 1u);
    EXPECT_EQ(Tickets(device), 1);
}

// One error reply and whether it is expected to reach the refusal hook; name only labels a
// failure.
struct RefusalCase {
    const char* name;
    json reply;
    bool window;
};

// Codes -1 and -5 pass their text on, and -5 is sent as a string to show that both forms are read.
// Code -6, an empty text and a missing code produce no refusal.
TEST_F(LotteryClientTest, AnExchangeErrorShowsTheServersTextOnlyForItsOwnCodes) {
    LoggedIn();
    RecordHooks();
    const RefusalCase cases[] = {
        {"-1 with a text", {{"result", "error"}, {"retCode", -1}, {"retMsg", "No tickets."}}, true},
        {"-5 with a text", {{"result", "error"}, {"retCode", "-5"}, {"retMsg", "Closed."}}, true},
        {"-6 is the recovery's", {{"result", "error"}, {"retCode", -6}, {"retMsg", "Later."}}, false},
        {"an empty text", {{"result", "error"}, {"retCode", -2}, {"retMsg", ""}}, false},
        {"no code: an error with no code", {{"result", "error"}, {"retMsg", "Odd."}}, false},
    };
    for (const RefusalCase& c : cases) {
        // The list is shared by the cases, so it is emptied to let each size check speak for its
        // own reply.
        refusals.clear();
        Answer("exchangecatchnumber.php", c.reply);
        ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(1)) << c.name;
        Settle();
        EXPECT_EQ(refusals.size(), c.window ? 1u : 0u) << c.name;
        // The pending mark must be gone after an error too, or the next case's send would be
        // turned away.
        EXPECT_FALSE(RaidersData::ExchangePending()) << c.name;
    }
    EXPECT_FALSE(AnyLineWith("retCode")) << "no handler ended on a missing code";
    EXPECT_TRUE(granted.empty());
}

// The key recordList decides whether the reply is stored, even when its list is empty: the first
// reply has it and stores number 17, the second lacks it, so 99 is ignored and no redraw follows.
TEST_F(LotteryClientTest, TheOwnPeriodReplyWithoutARecordListKeepsTheStoredRecord) {
    LoggedIn();
    RecordHooks();
    Answer("getprecatch.php", {{"result", "success"}, {"activityId", 4}, {"catchNumber", 17},
                               {"preNumberList", ClientRuns({{16, 2}})}, {"recordList", json::array()}});
    RaidersData::SendGetPreCatchRequest();
    Settle();
    ASSERT_EQ(RaidersData::GetMyHistoryData().size(), 1u);
    EXPECT_EQ(RaidersData::GetMyHistoryData()[0].catchNumber, 17) << "read from the top level";
    EXPECT_EQ(myLists, 1);
    Answer("getprecatch.php", {{"result", "success"}, {"activityId", 5}, {"catchNumber", 99}});
    RaidersData::SendGetPreCatchRequest();
    Settle();
    ASSERT_EQ(RaidersData::GetMyHistoryData().size(), 1u);
    EXPECT_EQ(RaidersData::GetMyHistoryData()[0].catchNumber, 17);
    EXPECT_EQ(myLists, 1);
    // An error redraws the list from the store.
    Answer("getprecatch.php", {{"result", "error"}, {"status", 0}});
    RaidersData::SendGetPreCatchRequest();
    Settle();
    EXPECT_EQ(myLists, 2);
    // The default is true so that a request without the key fails the check as well.
    for (const Received& r : ReceivedOf("getprecatch.php")) EXPECT_EQ(r.body.value("isSelf", true), false);
}

TEST_F(LotteryClientTest, TheRecentWinnersReplyReplacesTheListWithoutRuns) {
    LoggedIn();
    RecordHooks();
    Answer("getcatchwinningrecord.php",
           {{"result", "success"},
            {"recordList", json::array({{{"activityId", 2}, {"catchNumber", 5}, {"nickname", "Ann"}, {"preNumberList", ClientRuns({{1, 1}})}},
                                        {{"activityId", 1}, {"catchNumber", 9}, {"nickname", "Bo"}}})}});
    RaidersData::SendGetCatchWinRecordRequest(false);
    Settle();
    ASSERT_EQ(RaidersData::GetAllPlayerHistoryData().size(), 2u);
    EXPECT_EQ(RaidersData::GetAllPlayerHistoryData()[1].nickname, "Bo");
    // Ann's entry did carry a run, so this shows it being dropped on reading, not merely absent
    // from the reply.
    EXPECT_TRUE(RaidersData::GetAllPlayerHistoryData()[0].preNumberList.empty());
    Answer("getcatchwinningrecord.php", {{"result", "success"}});
    RaidersData::SendGetCatchWinRecordRequest(false);
    Settle();
    EXPECT_EQ(RaidersData::GetAllPlayerHistoryData().size(), 2u) << "a reply without a list keeps it";
}

// A limit of one number makes the period full after a single exchange. The drawn number comes from
// the server's clock times, so the test cannot know it beforehand; it derives the number from the
// same two times and accepts either outcome, a win that pays 7000 or no winner and player 0.
TEST_F(LotteryClientTest, TheLocalServerDrawsTheNumberTheClientDerivesAndPaysItsHolder) {
    RedPacketData* client = LoggedIn();
    RecordHooks();
    // Needed for the settlement: the period reply asks for it only while the panel is shown.
    shown = true;
    lottery.catchNumberLimit = 1;
    lottery.prize = 7000;
    GiveTickets(client->deviceID, 1);
    // Taken before the exchange, since only the change in the balance is compared, whatever the
    // account held at login.
    const int64_t before = ServerScore(client->deviceID);
    ASSERT_TRUE(RaidersData::SendExchangerChatchNumRequest(1));
    Settle();
    // The period is full; with no draw time the next period request settles it.
    RaidersData::SendGetTreasureDataRequest();
    Settle();
    ASSERT_EQ(Count("settleprecatch.php"), 1);
    const RaidersSettlepreModule& r = RaidersData::GetSettlepreData();
    const int derived = RaidersData::GetRaidersWinningNumber(RaidersData::ClockPart(r.firstCatchTime),
                                                             RaidersData::ClockPart(r.endTime));
    EXPECT_EQ(r.catchNumber, derived);
    ASSERT_EQ(r.preNumberList.size(), 1u);
    EXPECT_EQ(r.preNumberList[0].first, 0) << "the only number of a one-number period";
    // The only number is 000: its holder wins when the derivation gives 000.
    const bool won = derived == 0;
    EXPECT_EQ(r.playerId, won ? PlayerOf(client->deviceID) : 0);
    EXPECT_EQ(ServerScore(client->deviceID) - before, won ? 7000 : 0);
    // The client's own balance must match the server's after the settlement, whether or not a
    // prize was paid.
    EXPECT_EQ(client->score, ServerScore(client->deviceID));
    EXPECT_EQ(results, 1);
}

// The login comes first, as the flags are set on the logged-in client. The exchange reports its
// refusal by returning false; the other three are judged only by what reached the server.
TEST_F(LotteryClientTest, NoRequestGoesWhileBannedOrInMaintenance) {
    RedPacketData* client = LoggedIn();
    RecordHooks();
    // Each pass sets one flag and clears the other two, so a gate that is not honoured cannot hide
    // behind another.
    for (int gate = 0; gate < 3; ++gate) {
        client->isBan = gate == 0;
        client->isBanLogin = gate == 1;
        client->_bIsWebStatus = gate == 2;
        RaidersData::SendGetTreasureDataRequest();
        EXPECT_FALSE(RaidersData::SendExchangerChatchNumRequest(1));
        RaidersData::SendGetPreCatchRequest();
        RaidersData::SendGetCatchWinRecordRequest(false);
        Settle();
    }
    // Counted after the three passes, so a request let through by a single gate is enough to fail.
    for (const char* name : {"getcatchdata.php", "exchangecatchnumber.php", "getprecatch.php", "getcatchwinningrecord.php"})
        EXPECT_EQ(Count(name), 0) << name;
}

}  // namespace
