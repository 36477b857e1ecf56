// The number lottery's panels on the shipped templates inside the points centre, driven
// through the event system against the local reward server: the entry in both modes, the buy
// buttons and their refusals, the countdown and the draw poll, the records, a record's detail
// and the result of a settlement.
#include <gtest/gtest.h>

#include <string>

#include "activities/ScoreCenterManager.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "gallery/ViewGallery.h"
#include "monetization/WechatManager.h"
#include "screens/views/CommonWindowManager.h"
#include "screens/views/DrawMainManager.h"
#include "screens/views/RaidersDetailManager.h"
#include "screens/views/RaidersHistoryManager.h"
#include "screens/views/RaidersViewaManager.h"
#include "tests/activities/LotteryServerFixture.h"
#include "tests/support/ViewLayerTest.h"

namespace {

using nlohmann::json;

// Builds a reply's number list from pairs of a first number and a count. The count says how many
// numbers follow the first, so {40, 3} is later shown as the four numbers 040 041 042 043, and
// {480, 5} as six numbers.
json ViewRuns(std::initializer_list<std::pair<int, int>> runs) {
    // Started as an explicit array: a default json value is null, so without this an empty list of
    // runs would go out as null.
    json list = json::array();
    for (auto [number, count] : runs) list.push_back({{"number", number}, {"count", count}});
    return list;
}

// A getcatchdata.php reply whose meaning hangs on two numbers. The countdown gets one second per
// number still free, so 990 caught of 1000 gives ten seconds, while caught equal to limit puts the
// panel into the draw. activityStatus stays 1 in both cases and does not tell them apart.
json ViewPeriod(int caught, int limit, json runs = json::array()) {
    return {{"result", "success"}, {"activityId", 3},          {"firstCatchTime", "2026-12-28 09:00:01"},
            {"activityStatus", 1}, {"catchNumberLimit", limit}, {"prize", 50000},
            {"countLimit", 10},    {"allPlayersCatchCount", caught}, {"displayActivityId", "20261228003"},
            {"numberList", runs}};
}

// One settled period. Where a test checks the derivation, number has to fit the two times:
// 08:05:09 and 08:15:00 are read as 80509 x 81500 = 6561483500, and the three digits before the
// last three are 483. The winner's id is compared with the client's own, so 877 stands for
// somebody else.
json ViewRecord(int number, const char* first, const char* end, int winner, const char* name) {
    return {{"activityId", 2},     {"displayActivityId", "20261228002"}, {"beginTime", "2026-12-28 07:00:00"},
            {"endTime", end},      {"firstCatchTime", first},            {"catchNumber", number},
            {"prize", 50000},      {"playerId", winner},                 {"catchCount", 4},
            {"nickname", name},    {"headImgUrl", ""}};
}

// A test either lets the in-process server answer or sets a reply with Answer before the step that
// asks for it. It then reads the panels' texts and flags and counts the requests received, so a
// wrong text and a superfluous request both show.
class LotteryViewsTest : public LotteryServerTest {
protected:
    void SetUp() override {
        LotteryServerTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests use layer
        // without checking it again.
        layer = testsupport::BuildViewLayer();
        ASSERT_NE(layer, nullptr);
        client = LoggedIn();
        // The mode is read when the client starts, the WeChat account comes with the login.
        RedPacketData::SetChineseRedPacket(true);
        WechatManager::unionid = "u-1";
        WechatManager::openid = "o-1";
        WechatManager::userName = "Lucky Lin";
        WechatManager::headimgurl = "none";
        // The lottery's callbacks have to reach the panels in this suite, so the counting lambdas
        // of RecordHooks are not used here.
        InstallLotteryHooks();
    }
    // The account fields and the view controller's instance are static and outlive the test, so
    // they are cleared by hand before the base class ends the session.
    void TearDown() override {
        WechatManager::unionid = WechatManager::openid = WechatManager::userName = WechatManager::headimgurl = "";
        ViewContoller::_instance = nullptr;
        engine::Device::SetScreenSize(640, 1136);
        LotteryServerTest::TearDown();
    }
    // The points centre's main panel, then its lottery entry pressed (or, before any period
    // data, when the entry stays hidden, the panel shown directly).
    RaidersViewaManager* Open(bool byEntry = true) {
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreCenterManager"), layer->bottomContainer.Get(), false);
        Settle();
        ScoreCenterManager* centre = ScoreCenterManager::Instance.Get();
        // The ASSERT macros need a void function. A failed step is therefore recorded with EXPECT
        // and answered with null, which the tests assert on.
        EXPECT_NE(centre, nullptr);
        if (!centre) return nullptr;
        centre->OpenMainView();
        if (!byEntry) {
            Child("Lottery/Raiders")->SetActive(true);
            Settle();
            return RaidersViewaManager::Instance.Get();
        }
        DrawMainManager* main = DrawMainManager::Instance.Get();
        EXPECT_TRUE(main && main->_ObjectTreasure && main->_ObjectTreasure->activeSelf()) << "the entry shows";
        if (!main || !main->_ObjectTreasure) return nullptr;
        EXPECT_TRUE(Click(main->_ObjectTreasure.Get()));
        return RaidersViewaManager::Instance.Get();
    }
    // Paths start at the points centre, so one must be open. Hidden objects are found too;
    // Open(false) relies on that to activate the lottery panel.
    engine::GameObject* Child(const char* path) {
        ScoreCenterManager* centre = ScoreCenterManager::Instance.Get();
        engine::Transform* t = centre ? centre->transform()->Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // Settles after the click, so the reply to a request is already handled when this returns. A
    // test that needs the reply still pending calls driver.Click itself.
    bool Click(engine::GameObject* go) {
        const bool clicked = driver.Click(go);
        Settle();
        return clicked;
    }
    bool Press(const char* button) { return Click(Child((std::string("Lottery/Raiders/Panel/Buttons/") + button).c_str())); }
    // A null reference becomes a readable text, so the comparison fails with a message and the
    // test does not crash.
    static std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->text : "no text"; }
    // Asks for activeInHierarchy because a window can be active itself while a parent hides it.
    bool WindowShown(const char* name) {
        engine::GameObject* w = Child((std::string("CommonWindowManager/_TransformUI/Windows/") + name).c_str());
        return w && w->activeInHierarchy();
    }
    // Does not settle, unlike Show, which sets off a request whose reply the tests want handled.
    void Hide(RaidersViewaManager* view) { view->gameObject()->SetActive(false); }
    void Show(RaidersViewaManager* view) {
        view->gameObject()->SetActive(true);
        Settle();
    }

    RedPacketData* client = nullptr;
    ViewContoller* layer = nullptr;
    engine::UiDriver driver;
};

// The period is fetched first, so that the hidden entry in the overseas mode can only come from
// the mode and not from a lack of data. The same data then serves the Chinese mode.
TEST_F(LotteryViewsTest, TheEntryHidesInTheOverseasModeAndOpensThePanelInTheChineseMode) {
    RaidersData::SendGetTreasureDataRequest();
    Settle();
    ASSERT_NE(RaidersData::activityStatus, 0) << "the server's period is running";
    RedPacketData::SetChineseRedPacket(false);
    engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreCenterManager"), layer->bottomContainer.Get(), false);
    Settle();
    ScoreCenterManager::Instance->OpenMainView();
    EXPECT_FALSE(DrawMainManager::Instance->_ObjectTreasure->activeSelf());
    // The first centre has to go before Open builds another, since the panels are reached through
    // static instances.
    engine::Object::Destroy(ScoreCenterManager::Instance->gameObject());
    Settle();

    RedPacketData::SetChineseRedPacket(true);
    const int asked = Count("getcatchdata.php");
    RaidersViewaManager* view = Open();
    ASSERT_NE(view, nullptr) << "the entry opened the lottery panel";
    EXPECT_TRUE(view->GetTlepreState());
    EXPECT_GT(Count("getcatchdata.php"), asked) << "showing asks for the period";
    // SetUp opened a fresh period, so none of the 1000 numbers is taken.
    EXPECT_EQ(Shown(view->_TextCumulativeNum), "0/1000");
    EXPECT_TRUE(view->_bIsUpdate) << "a catching period ticks";
}

// Follows one player through a period with a limit of ten numbers. The multi-buy offers the
// smaller of the tickets and the room under the limit, and the steps build on each other: 1 + 7
// numbers, then 2 more, then nothing.
TEST_F(LotteryViewsTest, TheBuyButtonsSendWhatTheTicketsAndTheLimitAllowAndRefuseTheRest) {
    RaidersViewaManager* view = Open();
    ASSERT_NE(view, nullptr);
    // No ticket: the ticket tip, nothing sent.
    ASSERT_TRUE(Press("btnOne"));
    EXPECT_TRUE(WindowShown("RadersTipWin"));
    EXPECT_EQ(Count("exchangecatchnumber.php"), 0);
    CommonWindowManager::Instance->CloseWindow();

    GiveTickets(client->deviceID, 8);
    // GiveTickets changes the server's store alone. Showing the panel again makes it ask, and that
    // brings the 8 to the client.
    Hide(view);
    Show(view);
    EXPECT_EQ(Shown(view->_TextCouponNum), "8");
    EXPECT_EQ(Shown(view->_TextContinuityNum), "8");
    ASSERT_TRUE(Press("btnOne"));
    view->_RaidersExchanderView->SetFalse();
    // Pressed twice before the reply: the second press is inert.
    driver.Click(Child("Lottery/Raiders/Panel/Buttons/btnContinuity"));
    // Raw driver clicks, because Press would settle and let the first reply in between the two.
    driver.Click(Child("Lottery/Raiders/Panel/Buttons/btnContinuity"));
    Settle();
    view->_RaidersExchanderView->SetFalse();
    const auto sent = ReceivedOf("exchangecatchnumber.php");
    // One request from btnOne and one from the double press. The second asks for 7, as one of the
    // 8 tickets is already spent.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body.value("count", 0), 1);
    EXPECT_EQ(sent[1].body.value("count", 0), 7);
    EXPECT_EQ(Shown(view->_TextTreasureNum), "000 001 002 003 004 005 006 007");

    // 3 tickets, 8 of 10 held: the multi-buy shows 2 and sends 2.
    GiveTickets(client->deviceID, 3);
    Hide(view);
    Show(view);
    EXPECT_EQ(Shown(view->_TextContinuityNum), "2");
    ASSERT_TRUE(Press("btnContinuity"));
    ASSERT_EQ(Count("exchangecatchnumber.php"), 3);
    EXPECT_EQ(ReceivedOf("exchangecatchnumber.php")[2].body.value("count", 0), 2);
    EXPECT_TRUE(view->_RaidersExchanderView->gameObject()->activeSelf());
    // Numbers are handed out in order, and 000 to 007 were taken before.
    EXPECT_EQ(Shown(view->_RaidersExchanderView->_TextNum), "008 009");
    EXPECT_EQ(Tickets(client->deviceID), 1);
    // The limit is reached: the tip, nothing sent.
    view->_RaidersExchanderView->SetFalse();
    // One ticket is still left here, so the refusal can only come from the ten numbers held.
    ASSERT_TRUE(Press("btnOne"));
    EXPECT_TRUE(WindowShown("SimpleTipWindow"));
    EXPECT_EQ(Count("exchangecatchnumber.php"), 3);
}

// Two kinds of refusal: one the client makes itself, with nothing sent, and one the server
// answers. Among the server's codes -6 stays silent and -3 opens the tip.
TEST_F(LotteryViewsTest, AnUnboundAccountIsSentToBindAndARefusalOfTheRecoveryOpensNoWindow) {
    RaidersViewaManager* view = Open();
    ASSERT_NE(view, nullptr);
    WechatManager::openid = "";
    ASSERT_TRUE(Press("btnOne"));
    EXPECT_TRUE(WindowShown("QuizSubmitWin"));
    EXPECT_EQ(Count("exchangecatchnumber.php"), 0);
    CommonWindowManager::Instance->CloseWindow();

    WechatManager::openid = "o-1";
    // The tickets are set on the client directly, as the replies below are given and the server's
    // own count plays no part.
    client->_intPlayerTicket = 2;
    view->UpdateView();
    Answer("exchangecatchnumber.php", {{"result", "error"}, {"retCode", -6}, {"retMsg", "Later."}});
    ASSERT_TRUE(Press("btnOne"));
    // The count proves that the request went out, so the missing window is the answer to -6 and
    // not an inert button.
    EXPECT_EQ(Count("exchangecatchnumber.php"), 1);
    EXPECT_FALSE(WindowShown("SimpleTipWindow"));
    Answer("exchangecatchnumber.php", {{"result", "error"}, {"retCode", -3}, {"retMsg", "The draw is under way."}});
    ASSERT_TRUE(Press("btnOne"));
    EXPECT_TRUE(WindowShown("SimpleTipWindow"));
}

TEST_F(LotteryViewsTest, TheCountdownRunsFromTheNumbersLeftAndAsksAgainAtZero) {
    Answer("getcatchdata.php", ViewPeriod(990, 1000));
    RaidersViewaManager* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view->_TextEstimateOpenTime), "00:00:10");
    const int asked = Count("getcatchdata.php");
    Advance(1.0);
    EXPECT_EQ(Shown(view->_TextEstimateOpenTime), "00:00:09");
    Answer("getcatchdata.php", ViewPeriod(995, 1000));
    // 1 + 9 seconds use up the ten. The request made at 0 gets 995 of 1000, which leaves five.
    Advance(9.0);
    EXPECT_EQ(Count("getcatchdata.php"), asked + 1) << "asked once the countdown reached 0";
    EXPECT_EQ(Shown(view->_TextEstimateOpenTime), "00:00:05") << "restarted from the new count";
    // Below a higher limit the time left comes from that limit, not from 1000.
    Answer("getcatchdata.php", ViewPeriod(1000, 1200));
    RaidersData::SendGetTreasureDataRequest();
    Settle();
    // 1200 - 1000 = 200 numbers, thus 200 seconds or 3 minutes 20.
    EXPECT_EQ(Shown(view->_TextEstimateOpenTime), "00:03:20");
    Advance(3.0);
    // One request came from the countdown's end and one from the explicit call above.
    EXPECT_EQ(Count("getcatchdata.php"), asked + 2) << "no request every second";
}

// Both rounds must look alike on the panel: a reply without a period, and a period with all 1000
// numbers caught.
TEST_F(LotteryViewsTest, BeforeDataAndInTheDrawThePanelWaitsAndAsksEveryTwentySeconds) {
    for (const char* how : {"no data", "draw"}) {
        SCOPED_TRACE(how);
        RaidersData::Clear();
        Answer("getcatchdata.php", std::string(how) == "draw" ? ViewPeriod(1000, 1000) : json{{"result", "none"}});
        // Shown directly, since the entry stays hidden without period data.
        RaidersViewaManager* view = Open(false);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown(view->_TextCurrentTime), "--:--:--");
        EXPECT_EQ(Shown(view->_TextEstimateOpenTime), "--:--:--");
        EXPECT_EQ(Shown(view->_TextFirstOpenTime), LocalizeUtil::GetText("raiders_lable18"));
        EXPECT_TRUE(view->_bIsOpening);
        const int asked = Count("getcatchdata.php");
        // 19.5 seconds stay just under the interval and one more second passes it, so the poll is
        // pinned to 20 without depending on an exact frame.
        Advance(19.5);
        EXPECT_EQ(Count("getcatchdata.php"), asked);
        Advance(1.0);
        EXPECT_EQ(Count("getcatchdata.php"), asked + 1);
        // A reply with a period still catching ends the poll and starts the tick.
        Answer("getcatchdata.php", ViewPeriod(10, 1000));
        Advance(20.0);
        EXPECT_FALSE(view->_bIsOpening);
        EXPECT_TRUE(view->_bIsUpdate);
        // 1000 - 10 = 990 seconds would be 00:16:30, less the one second of the first step.
        EXPECT_EQ(Shown(view->_TextEstimateOpenTime), "00:16:29") << "the new tick's first step counts at once";
        engine::Object::Destroy(ScoreCenterManager::Instance->gameObject());
        Settle();
    }
}

TEST_F(LotteryViewsTest, ThePollsStopWhenThePanelHidesAndStartAgainWhenShown) {
    // With one number left the countdown would ask after a second, so 45 quiet seconds prove that
    // it stopped. They also span two draw polls for the second half.
    Answer("getcatchdata.php", ViewPeriod(999, 1000));
    RaidersViewaManager* view = Open();
    ASSERT_NE(view, nullptr);
    Hide(view);
    EXPECT_FALSE(view->GetTlepreState());
    const int asked = Count("getcatchdata.php");
    Advance(45.0);
    EXPECT_EQ(Count("getcatchdata.php"), asked) << "nothing while hidden";
    Answer("getcatchdata.php", ViewPeriod(1000, 1000));
    Show(view);
    EXPECT_EQ(Count("getcatchdata.php"), asked + 1) << "shown again: asked at once";
    EXPECT_TRUE(view->_bIsOpening);
    Hide(view);
    Advance(45.0);
    EXPECT_EQ(Count("getcatchdata.php"), asked + 1) << "the draw poll stopped too";
}

TEST_F(LotteryViewsTest, TheRecordsPanelShowsTheOwnTabFirstAndARowOpensItsDetail) {
    RaidersViewaManager* view = Open();
    ASSERT_NE(view, nullptr);
    json own = ViewRecord(483, "2026-12-28 08:05:09", "2026-12-28 08:15:00", 877, "Sunny Wu");
    own["preNumberList"] = ViewRuns({{40, 3}});
    // The reply carries the record twice, in its own fields and as the one entry of recordList.
    // The entry is a copy taken before recordList is added, so it does not contain itself.
    own["recordList"] = json::array({own});
    json reply = own;
    reply["result"] = "success";
    Answer("getprecatch.php", reply);
    Answer("getcatchwinningrecord.php",
           {{"result", "success"},
            {"recordList", json::array({ViewRecord(483, "2026-12-28 08:05:09", "2026-12-28 08:15:00", 877, "Sunny Wu"),
                                        ViewRecord(170, "2026-12-28 06:41:27", "2026-12-28 07:02:13", 9, "Moonlit Fox")})}});
    ASSERT_TRUE(Click(Child("Lottery/Raiders/Panel/btnHistory")));
    RaidersHistoryManager* history = RaidersHistoryManager::Instance.Get();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->_bIsSelf);
    EXPECT_TRUE(history->_MyActive->activeSelf());
    EXPECT_FALSE(history->_OtherActive->activeSelf());
    ASSERT_EQ(history->ShownRows(), 1);
    RaidersHistoryItem* row = history->_ItemList[0].Get();
    EXPECT_EQ(Shown(row->_TextTime), LocalizeUtil::GetText("raiders_result9", "08:05:09-08:15:00"));
    EXPECT_EQ(Shown(row->_TextNum), LocalizeUtil::GetText("raiders_result10", "483"));

    ASSERT_TRUE(Click(Child("Lottery/History/Panel/recentEvent")));
    EXPECT_FALSE(history->_bIsSelf);
    EXPECT_TRUE(history->_OtherActive->activeSelf());
    EXPECT_EQ(history->ShownRows(), 2);
    ASSERT_TRUE(Click(Child("Lottery/History/Panel/recentEvent")));
    EXPECT_EQ(history->ShownRows(), 2) << "the chosen tab again does nothing";

    // A recent record carries no runs: its detail hides the own numbers.
    ASSERT_TRUE(Click(history->_ItemList[1]->transform()->Find("btnDetail")->gameObject()));
    RaidersDetailManager* detail = RaidersDetailManager::Instance.Get();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->_ObjectBackground->activeSelf());
    EXPECT_EQ(Shown(detail->_TextResult), "170");
    EXPECT_EQ(Shown(detail->_TextPlayerName), "Moonlit Fox");
    // The recent records were built without preNumberList.
    EXPECT_FALSE(detail->_ObjectMyPanel->activeSelf());
    ASSERT_TRUE(Click(Child("Lottery/Detail/_ObjectBackground/Frame/btnOk")));
    EXPECT_FALSE(detail->_ObjectBackground->activeSelf());

    ASSERT_TRUE(Click(Child("Lottery/History/Panel/myEvent")));
    EXPECT_EQ(history->ShownRows(), 1);
    // The detail was hidden and not destroyed, so the pointer taken earlier is still good.
    ASSERT_TRUE(Click(history->_ItemList[0]->transform()->Find("btnDetail")->gameObject()));
    // The product of both times without colons, 6561483500, split as 6561, 483 and 500 with the
    // winning number coloured.
    EXPECT_EQ(Shown(detail->_TextNumDes), "80509x81500 = 6561<color=#ffffff>483</color>500");
    EXPECT_TRUE(detail->_ObjectMyPanel->activeSelf());
    EXPECT_EQ(Shown(detail->_TextMyCount), "040 041 042 043");
}

// The path under test: the period's reply asks for a settlement, the client sends
// settleprecatch.php, and that reply opens the result. Both rounds hold 480 to 485, which includes
// 483, so the winner's id alone decides between won and lost.
TEST_F(LotteryViewsTest, TheSettlementOpensTheResultWithTheDerivedNumberAndTheWinnersName) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        json record = ViewRecord(483, "2026-12-28 08:05:09", "2026-12-28 08:15:00", won ? client->playerId : 877, "Sunny Wu");
        record["preNumberList"] = ViewRuns({{480, 5}});
        record["result"] = "success";
        Answer("getcatchdata.php", {{"result", "success"}, {"activityStatus", 1}, {"requestSettlePreCatch", true}});
        Answer("settleprecatch.php", record);
        RaidersViewaManager* view = Open();
        ASSERT_NE(view, nullptr);
        // The count runs on over both rounds, so this means one settlement request per opening.
        ASSERT_EQ(Count("settleprecatch.php"), won ? 2 : 1);
        ASSERT_TRUE(view->_RaidersLotteryView->activeSelf());
        RaidersLotteryResultManager* result = RaidersLotteryResultManager::Instance.Get();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->_bIdSuccess, won);
        EXPECT_EQ(Shown(result->_TextNumDes), "80509x81500 = 6561<color=#ffffff>483</color>500");
        // A winner is shown under the name of the own account, even though the reply says Sunny
        // Wu.
        EXPECT_EQ(Shown(result->_TextPlayerName), won ? "Lucky Lin" : "Sunny Wu");
        EXPECT_EQ(Shown(result->_TextTitle), LocalizeUtil::GetText(won ? "wheel_quize_result_10" : "wheel_quize_result_1"));
        EXPECT_EQ(result->_TextDes->gameObject()->activeSelf(), !won);
        EXPECT_EQ(Shown(result->_TextMyCount), "480 481 482 483 484 485");
        engine::Object::Destroy(ScoreCenterManager::Instance->gameObject());
        Settle();
    }
}

}  // namespace
