// The points centre against the local reward server: its login step, the main panel's entries
// and its 600-s poll, and the lucky-wheel view and rule panel of the points wheel.
#include <gtest/gtest.h>

#include "activities/QuizData.h"
#include "activities/RaidersData.h"
#include "activities/ScoreCenterManager.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/views/DrawMainManager.h"
#include "screens/views/PopTip.h"
#include "screens/views/WheelLuckyView.h"
#include "screens/views/WheelRuleTipManager.h"
#include "tests/activities/WheelServerFixture.h"

namespace {

using nlohmann::json;

// Drives the real prefabs and view layer frame by frame and judges them by two things, the text or
// active state of their widgets and the number of requests that reached the server. A test logs
// in, builds the centre through Centre() or a view through the view layer, sets the static stores
// by hand where it needs exact values, and then lets time pass. Request counts are compared with a
// base read earlier in the same test, because login may already have asked. The activity stores
// are static and shared by all tests, so TearDown puts them back before the server fixture is
// taken down.
class PointsCentreTest : public WheelServerTest {
protected:
    void TearDown() override {
        RedPacketData::SetChineseRedPacket(false);
        QuizData::activityStatus = 0;
        RaidersData::activityStatus = 0;
        RaidersData::allPlayersCatchCount = 0;
        RaidersData::catchNumberLimit = 0;
        WheelServerTest::TearDown();
    }
    // The instance is read after Settle, because the copy of the prefab registers itself while
    // frames run. It may come back null, so callers assert on it before use.
    ScoreCenterManager* Centre() {
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreCenterManager"));
        Settle();
        return ScoreCenterManager::Instance.Get();
    }
    // An unset label gives a text of its own, so a missing reference cannot pass for a label that
    // is rightly empty.
    static std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->text : "no text"; }
    static bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }
    // No tip on screen and a tip without a label both give an empty string, which is what the
    // cases without a tip expect.
    static std::string Tip() {
        engine::GameObject* go = engine::GameObject::Find("PopTip");
        PopTip* tip = go ? go->GetComponentInChildren<PopTip>(true) : nullptr;
        return tip && tip->labTip ? tip->labTip->text : "";
    }
};

TEST_F(PointsCentreTest, TheCentreAsksForTheActivitiesOnceLoggedInAndNotAfterABannedLogin) {
    RedPacketData* client = LoggedIn();
    const int base = Count("getwheeldata.php");
    client->isLogin = false;  // as if the login reply were still on its way
    ScoreCenterManager* centre = Centre();
    ASSERT_NE(centre, nullptr);
    Advance(3.0);
    EXPECT_EQ(Count("getwheeldata.php"), base) << "no login yet";
    client->isLogin = true;
    // The wait looks at the login flag repeatedly, so the request has to follow within 1.1 s of
    // the flag turning true.
    Advance(1.1);
    EXPECT_EQ(Count("getwheeldata.php"), base + 1);
    Advance(5.0);
    EXPECT_EQ(Count("getwheeldata.php"), base + 1) << "the wait ran once";

    // The first centre goes before the second is built, so the instance and the counts below
    // belong to the new one.
    engine::Object::Destroy(centre->gameObject());
    client->isBanLogin = true;
    ASSERT_NE(Centre(), nullptr);
    // The ban holds just while the centre starts. isLogin is still true afterwards, so a wait that
    // had merely been paused would ask within the next 5 s.
    client->isBanLogin = false;
    Advance(5.0);
    EXPECT_EQ(Count("getwheeldata.php"), base + 1) << "a banned login ended the wait for good";
}

TEST_F(PointsCentreTest, BeforeAnyWheelReplyTheEntryIsHiddenWithNoSpinsAndNoTopPrize) {
    RedPacketData* client = LoggedIn();
    client->isBanLogin = true;  // nothing answers in this test
    ScoreCenterManager* centre = Centre();
    ASSERT_NE(centre, nullptr);
    centre->OpenMainView();
    DrawMainManager* main = DrawMainManager::Instance.Get();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsUpdate());
    EXPECT_FALSE(Active(main->_Wheel));
    EXPECT_EQ(Shown(main->_TextTimes), "Spins today: 0");
    EXPECT_EQ(Shown(main->_TextReward), "Latest prize: ");
    EXPECT_EQ(Shown(main->_TextPerson), "0");
    EXPECT_EQ(Shown(main->_TextScore), std::to_string(client->score));
}

TEST_F(PointsCentreTest, ThePanelPollsEvery600SecondsOnlyWhileShown) {
    LoggedIn();
    ScoreCenterManager* centre = Centre();
    ASSERT_NE(centre, nullptr);
    // Read after the centre is built, so whatever its start asked for is left out and the steps
    // below count from zero.
    const int base = Count("getwheeldata.php");
    centre->OpenMainView();
    Settle();
    EXPECT_EQ(Count("getwheeldata.php"), base + 1) << "showing asks at once";
    DrawMainManager* main = DrawMainManager::Instance.Get();
    EXPECT_TRUE(Active(main->_Wheel)) << "the server's switch is on";
    EXPECT_EQ(Shown(main->_TextReward), "Latest prize: $5.00 cash");
    Advance(600.0);
    EXPECT_EQ(Count("getwheeldata.php"), base + 2);
    main->ClosePanel();
    EXPECT_FALSE(main->IsUpdate());
    // 1300 s covers two full poll periods, so a poll left running behind the hidden panel would
    // raise the count by two.
    Advance(1300.0);
    EXPECT_EQ(Count("getwheeldata.php"), base + 2) << "hidden, it asks nothing";
    centre->OpenMainView();
    Settle();
    EXPECT_EQ(Count("getwheeldata.php"), base + 3);
}

TEST_F(PointsCentreTest, QuizAndLotteryShowOnlyInTheChineseModeAndAnUnsetLimitShowsAnEmptyBar) {
    struct ModeCase {
        bool chinese;
        int limit;
        bool shown;
        float fill;
    };
    // The fill is the catch count over the limit, 25 / 100 = 0.25, and a limit of 0 or below gives
    // 0 instead of a division. In the first row the entry is hidden, yet its bar is still filled.
    const ModeCase cases[] = {{false, 100, false, 0.25f}, {true, 100, true, 0.25f}, {true, 0, true, 0.0f}, {true, -5, true, 0.0f}};
    // With the login banned no server reply comes in to overwrite the store values set by hand
    // below.
    LoggedIn()->isBanLogin = true;
    ScoreCenterManager* centre = Centre();
    ASSERT_NE(centre, nullptr);
    // Both statuses keep the same non-zero value in all rows, so the mode alone decides whether
    // the entries show.
    QuizData::activityStatus = 1;
    RaidersData::activityStatus = 2;
    RaidersData::allPlayersCatchCount = 25;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string(c.chinese ? "chinese" : "overseas") + ", limit " + std::to_string(c.limit));
        RedPacketData::SetChineseRedPacket(c.chinese);
        RaidersData::catchNumberLimit = c.limit;
        centre->OpenMainView();
        DrawMainManager* main = DrawMainManager::Instance.Get();
        EXPECT_EQ(Active(main->_ObjectQuiz), c.shown);
        EXPECT_EQ(Active(main->_ObjectTreasure), c.shown);
        EXPECT_FLOAT_EQ(main->_ImgaeTreasure->fillAmount, c.fill);
        EXPECT_EQ(Shown(main->_TextTreasure), "25");
        // Closing ends the row, so the next opening has to read the mode and the limit afresh.
        main->ClosePanel();
    }
}

TEST_F(PointsCentreTest, TheRuleTextTurnsBackslashNIntoBreaksAndBlanksIntoIdeographicSpaces) {
    // The input holds a backslash and the letter n as two characters, which become one line break,
    // while the blank becomes U+3000.
    EXPECT_EQ(WheelRuleTipManager::RuleText("a b\\nc"), "a\u3000b\nc");
    EXPECT_EQ(WheelRuleTipManager::RuleText(""), "");
    LoggedIn()->isBanLogin = true;
    // The member function passed in chooses which rule text the panel fills, here the one for the
    // wheel.
    WheelRuleTipManager* rules = WheelRuleTipManager::Open(&WheelRuleTipManager::UpdateDialRuleView);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(Shown(rules->_TextDes), "") << "fewer than six prizes";
    EXPECT_EQ(Shown(rules->_TextTitle), "Rules");
    json six = json::array();
    for (int i = 0; i < 6; ++i) six.push_back({{"prizeId", i + 1}, {"descr", "P" + std::to_string(i)}, {"prize", 1}});
    WheelData::SetData(six);
    // The panel was filled before the prizes existed, so it is asked to build its text again from
    // the new data.
    rules->UpdateDialRuleView();
    const std::string text = Shown(rules->_TextDes);
    // Lines are numbered from 1 although the prizes are indexed from 0, so P0 stands behind "1."
    // and P5 behind "6.".
    EXPECT_NE(text.find("1.\u3000P0\n2.\u3000P1"), std::string::npos) << text;
    EXPECT_NE(text.find("6.\u3000P5"), std::string::npos) << text;
}

TEST_F(PointsCentreTest, TheLuckyWheelViewChecksTheLimitThenThePointsThenAVideo) {
    struct LuckyCase {
        int today, limit, balance;
        const char* tip;
        bool sends, confirm;
    };
    // The first row has plenty of points but a limit of 0, so the limit is checked first. 99
    // points fall one short and 100 are exactly enough. With 4 spins done the same 100 points open
    // the confirm window and send nothing yet.
    const LuckyCase cases[] = {
        {0, 0, 5000, "No spins left today. Come back tomorrow!", false, false},
        {3, 20, 99, "You need at least 100 points to spin.", false, false},
        {3, 20, 100, "", true, false},
        {5, 20, 100, "", true, false},
        {4, 20, 100, "", false, true},
    };
    RedPacketData* client = LoggedIn();
    Answer("rotatewheel.php", {{"result", "none"}});
    ViewContoller* layer = ViewContoller::_instance.Get();
    layer->CreateView(ENUM_VIEWS::WheelLuckyView);
    WheelLuckyView* view = WheelLuckyView::instance.Get();
    ASSERT_NE(view, nullptr);
    // Count adds up over the whole test, so the expected value is a running total: 0, 0, 1, 2, 2
    // over the five rows.
    int sent = 0;
    for (const LuckyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.today) + " spins, " + std::to_string(c.balance) + " points");
        // Tip() finds the tip by its name, so the one from an earlier row would be read again in a
        // row that expects none.
        if (engine::GameObject* old = engine::GameObject::Find("PopTip")) engine::Object::DestroyImmediate(old);
        // A row that sent a spin may leave the view busy, which would block the next row's spin.
        view->IsBusy = false;
        WheelData::_dailyRotateCount = c.today;
        WheelData::SetMaxLotteryTime(c.limit);
        client->score = c.balance;
        view->DoSpinLuckyWheel();
        Settle();
        sent += c.sends;
        EXPECT_EQ(Tip(), c.tip);
        EXPECT_EQ(Count("rotatewheel.php"), sent);
        EXPECT_EQ(ViewContoller::IsContainView(ENUM_VIEWS::SimpleWindowOkOrNo), c.confirm);
        if (c.confirm) ViewContoller::CloseView(ENUM_VIEWS::SimpleWindowOkOrNo);
    }
}

TEST_F(PointsCentreTest, TheLuckyWheelStopsAPrizeOnItsOwnSector) {
    LoggedIn()->isBanLogin = true;
    json six = json::array();
    // Ids run from 10 to 15 and prizes from 100 to 600, so an id taken for a position, or the
    // reverse, would give a wrong result.
    for (int i = 0; i < 6; ++i) six.push_back({{"prizeId", 10 + i}, {"descr", "P"}, {"prize", 100 * (i + 1)}});
    WheelData::SetData(six);
    ViewContoller::_instance->CreateView(ENUM_VIEWS::WheelLuckyView);
    WheelLuckyView* view = WheelLuckyView::instance.Get();
    ASSERT_NE(view, nullptr);
    for (int position : {0, 1, 5}) {
        SCOPED_TRACE(position);
        // The callback takes a prize id, and the view finds the sector from its place in the list:
        // id 15 is position 5, so 5 * 60 = 300 degrees plus whole rounds, with 600 points.
        WheelLuckyView::CmdCallback(10 + position);
        EXPECT_FLOAT_EQ(view->_TargetAngleRotation, 60.0f * position + view->_MaxRoundRotation * 360.0f);
        EXPECT_EQ(view->rewardPoint, 100 * (position + 1));
        // At most 400 frames of 0.02 s, or 8 s, so a wheel that does not stop fails the check
        // below instead of hanging the test.
        for (int frame = 0; frame < 400 && view->IsBusy; ++frame) engine::Engine::RunFrame(1.0 / 50.0);
        EXPECT_FALSE(view->IsBusy);
        EXPECT_NEAR(view->_TransformLuckyWheel->localEulerAngles().z, std::fmod(60.0f * position, 360.0f), 0.01f);
    }
}

}  // namespace
