// The red-packet dial inside the points centre's template, against the local reward server:
// the spin gate, the turn to the server's prize, the reward window, and the spin lock through
// every way a spin can end.
#include <gtest/gtest.h>

#include "activities/ScoreCenterManager.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "monetization/FunctionLimitData.h"
#include "screens/views/CommonWindowManager.h"
#include "screens/views/RedpackDialView.h"
#include "screens/views/WheelGetRewardWindow.h"
#include "tests/activities/WheelServerFixture.h"

namespace {

using nlohmann::json;

// Presses the dial's spin button against the local server and follows the spin lock, _bIsWheel,
// from the press to its release. A press passes the gate for limit and video, takes the lock,
// darkens the dial and sends the request. The reply's prize id is looked up on the wheel: a known
// prize turns the dial and opens the reward window, whose confirmation frees the lock, while an
// unknown one frees it without a turn. Dial must run first, as it logs in and reads the wheel data
// before the dial is shown.
class RedpackDialTest : public WheelServerTest {
protected:
    void SetUp() override {
        WheelServerTest::SetUp();
        // -1 means no daily limit. The value is static, so TearDown puts it back as well.
        FunctionLimitData::RedpackDialMaxTimes = -1;
        tips.clear();
        // The hook holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        RedPacketData::hooks.showAddMoney = [this](int score) { tips.push_back(score); };
    }
    void TearDown() override {
        FunctionLimitData::RedpackDialMaxTimes = -1;
        InstallRedPacketDataHooks();
        WheelServerTest::TearDown();
    }

    // Logged in, the wheel data read, the centre built and its dial shown.
    RedpackDialView* Dial() {
        client = LoggedIn();
        WheelData::SendGetWheelDataRequest();
        Settle();
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreCenterManager"));
        ScoreCenterManager* host = ScoreCenterManager::Instance.Get();
        // EXPECT with a return, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_NE(host, nullptr);
        if (!host) return nullptr;
        host->OpenRedpackDial();
        Settle();
        return RedpackDialView::Instance.Get();
    }
    bool Blocked(RedpackDialView* dial) { return dial->_ImageBlack->activeSelf(); }
    // The window host's open window, or -1.
    int OpenWindowIndex() {
        CommonWindowManager* host = CommonWindowManager::Instance.Get();
        // A window's activeSelf ignores its parents, so a window left on under a hidden host would
        // count as open without this test.
        if (!host || !host->_TransformUI->activeSelf()) return -1;
        for (size_t i = 0; i < host->_WindowScripts.size(); ++i)
            if (host->_WindowScripts[i] && host->_WindowScripts[i]->gameObject()->activeSelf()) return static_cast<int>(i);
        return -1;
    }
    // The prize id at a position of the server's wheel.
    static int PrizeAt(int position) { return rewardserver::DefaultWheelPrizes()[position].prizeId; }

public:
    // Public because the lock cases reach it through a RedpackDialTest reference. A TEST_F body
    // belongs to a derived class and may not use a protected member that way.
    RedPacketData* client = nullptr;
    std::vector<int> tips;
};

// Counts of 4 and 8 ask for the video, while 0, 3, 5 and 7 send at once. A limit of 0 limits
// nothing, just like -1. With 4 spins and a limit of 4 both rules apply, and the limit's tip wins.
TEST_F(RedpackDialTest, TheGateTakesTheLimitFirstThenAVideoBeforeEveryFifthSpin) {
    struct GateCase {
        int today, limit;
        bool sends;
        int window;  // -1 none, 1 the video window, 4 the limit tip
    };
    const GateCase cases[] = {
        {0, -1, true, -1}, {3, -1, true, -1}, {5, -1, true, -1}, {4, -1, false, 1},
        {8, 0, false, 1},  {4, 4, false, 4},  {6, 5, false, 4},  {7, 0, true, -1},
    };
    RedpackDialView* dial = Dial();
    ASSERT_NE(dial, nullptr);
    // The wheel has no such prize, so a spin that is sent ends without a turn and the next row
    // finds the dial free.
    Answer("rotatewheel.php", {{"result", "success"}, {"prizeId", 12345}});
    int sent = 0;
    for (const GateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.today) + " spins, limit " + std::to_string(c.limit));
        if (CommonWindowManager* host = CommonWindowManager::Instance.Get()) host->CloseWindow();
        FunctionLimitData::RedpackDialMaxTimes = c.limit;
        WheelData::_dailyRotateCount = c.today;
        dial->WheelCallBack();
        Settle();
        WheelData::_dailyRotateCount = c.today;
        // Adds 1 for a row that sends and 0 for a refusal, so the running total also shows that a
        // refusal sent nothing.
        sent += c.sends;
        EXPECT_EQ(Count("rotatewheel.php"), sent);
        EXPECT_EQ(OpenWindowIndex(), c.window);
        EXPECT_FALSE(dial->_bIsWheel) << "an unknown prize or a refusal leaves the dial free";
    }
}

TEST_F(RedpackDialTest, APrizeAtPositionTwoTurnsTheDial1920DegreesInThreeSecondsThenAsksToClaim) {
    RedpackDialView* dial = Dial();
    ASSERT_NE(dial, nullptr);
    Answer("rotatewheel.php", {{"result", "success"},       {"dailyRotateCount", 1}, {"score", client->score + 500},
                               {"msgId", client->ScoreSessionIndex + 1}, {"changeScoreList", json::array({500})},
                               {"prizeId", PrizeAt(2)}});
    dial->WheelCallBack();
    EXPECT_TRUE(dial->_bIsWheel);
    EXPECT_TRUE(Blocked(dial));
    dial->WheelCallBack();  // inert until the reply has been confirmed
    Settle();
    EXPECT_EQ(Count("rotatewheel.php"), 1);
    // Five full turns of 360 make 1800, and position 2 at 60 degrees a sector adds 120. The dial
    // therefore comes to rest at 120.
    EXPECT_EQ(dial->rotateAngle, 1920);
    // isRotate is false while the dial turns and becomes true when it has stopped.
    EXPECT_FALSE(dial->isRotate);
    Advance(2.9);
    EXPECT_FALSE(dial->isRotate);
    dial->BtnCloseCallback();
    EXPECT_TRUE(dial->gameObject()->activeSelf()) << "no closing while it turns";
    // 2.9 and 0.2 seconds make 3.1, just past the end of the turn.
    Advance(0.2);
    EXPECT_TRUE(dial->isRotate);
    EXPECT_NEAR(dial->imgPiece->localEulerAngles().z, 120.0f, 0.01f);
    EXPECT_FALSE(Blocked(dial));
    ASSERT_EQ(OpenWindowIndex(), 0);
    EXPECT_EQ(WheelGetRewardWindow::Instance->_TextCount->text, "X500");
    EXPECT_TRUE(dial->_bIsWheel) << "the lock holds until the reward is confirmed";
    WheelGetRewardWindow::Instance->BtnCallCall();
    EXPECT_FALSE(dial->_bIsWheel);
    // The tip for the 500 points comes with the confirmation, not with the reply.
    EXPECT_EQ(tips, std::vector<int>{500});
}

TEST_F(RedpackDialTest, APrizeTheWheelDoesNotHoldPopsTheTipWithoutATurn) {
    RedpackDialView* dial = Dial();
    ASSERT_NE(dial, nullptr);
    Answer("rotatewheel.php", {{"result", "success"}, {"score", client->score + 300},
                               {"msgId", client->ScoreSessionIndex + 1}, {"changeScoreList", json::array({300})},
                               {"prizeId", 4242}});
    dial->WheelCallBack();
    Settle();
    // There is no reward window to confirm here, so the tip for the 300 points shows as soon as
    // the reply is in.
    EXPECT_EQ(tips, std::vector<int>{300});
    EXPECT_TRUE(dial->isRotate);
    EXPECT_EQ(dial->rotateAngle, 0);
    EXPECT_EQ(OpenWindowIndex(), -1);
    EXPECT_FALSE(dial->_bIsWheel);
    EXPECT_FALSE(Blocked(dial));
}

TEST_F(RedpackDialTest, TheLockIsFreedAtOnceByAnErrorOrAHeldBackSendAndAfterTenSecondsWithoutAReply) {
    struct LockCase {
        const char* name;
        std::function<void(RedpackDialTest&)> arrange;
        bool freedAtOnce;
    };
    // The first three rows end the spin on the client at once, by an error reply or by a send that
    // is held back. In the last two no reply arrives, whether or not the server has booked the
    // spin, and the lock waits for the time-out.
    const LockCase cases[] = {
        {"error reply", [](RedpackDialTest&) { Answer("rotatewheel.php", {{"result", "error"}, {"status", -3}}); }, true},
        {"maintenance", [](RedpackDialTest& t) { t.client->_bIsWebStatus = true; }, true},
        {"banned login", [](RedpackDialTest& t) { t.client->isBanLogin = true; }, true},
        {"failNext", [](RedpackDialTest&) { server_->Switches().FailNext(1); }, false},
        {"applyThenFail", [](RedpackDialTest&) { server_->Switches().ApplyThenFailNext(1); }, false},
    };
    RedpackDialView* dial = Dial();
    ASSERT_NE(dial, nullptr);
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier row set, so that one cause is at work at a time.
        client->isBanLogin = false;
        client->_bIsWebStatus = false;
        c.arrange(*this);
        dial->WheelCallBack();
        Settle();
        EXPECT_EQ(dial->_bIsWheel, !c.freedAtOnce);
        EXPECT_EQ(Blocked(dial), !c.freedAtOnce);
        Advance(9.9);
        EXPECT_EQ(dial->_bIsWheel, !c.freedAtOnce);
        // 9.9 and 0.2 seconds pass the ten-second mark. The rows already free must still be free
        // afterwards.
        Advance(0.2);
        EXPECT_FALSE(dial->_bIsWheel);
        EXPECT_FALSE(Blocked(dial));
        server_->Switches().Reset();
        // Takes the place of the error reply of the first row, which could otherwise free a later
        // spin.
        Answer("rotatewheel.php", {{"result", "none"}});
    }
}

TEST_F(RedpackDialTest, AReplyCancelsTheTimeOutSoItNeverFreesTheNextSpin) {
    RedpackDialView* dial = Dial();
    ASSERT_NE(dial, nullptr);
    Answer("rotatewheel.php", {{"result", "success"}, {"prizeId", PrizeAt(1)}});
    dial->WheelCallBack();
    Settle();
    Advance(3.1);
    WheelGetRewardWindow::Instance->BtnCallCall();
    ASSERT_FALSE(dial->_bIsWheel);
    // The second spin starts about 5.1 seconds after the first. Its own time-out is then due near
    // 15.1, while the first one's would have come at 10.
    Advance(2.0);
    // The next spin goes after a video (today's count is at 4) and gets no reply.
    WheelData::_dailyRotateCount = 4;
    server_->Switches().FailNext(1);
    dial->WheelCallBack();
    ASSERT_EQ(OpenWindowIndex(), 1);
    // Stands for the watched video and sends the spin that the gate held back.
    dial->OnRewardedAdCompleted();
    Settle();
    EXPECT_TRUE(dial->_bIsWheel);
    // About 11.1 seconds after the first spin and 6 after the second: a time-out left over from
    // the first would have freed the lock by now.
    Advance(6.0);  // past the first spin's ten seconds
    EXPECT_TRUE(dial->_bIsWheel);
    EXPECT_TRUE(Blocked(dial));
    Advance(4.1);
    EXPECT_FALSE(dial->_bIsWheel);
}

// No answer is set, so the server draws the prize itself. The prize is worked out from where the
// dial stopped and compared with the points booked.
TEST_F(RedpackDialTest, TheRealServersSpinPaysOnceAndTurnsToItsSector) {
    RedpackDialView* dial = Dial();
    ASSERT_NE(dial, nullptr);
    const int64_t before = ServerScore(client->deviceID);
    dial->WheelCallBack();
    Settle();
    Advance(3.1);
    ASSERT_EQ(OpenWindowIndex(), 0);
    // The reverse of the turn: 1920 leaves 120 after full turns, and 120 / 60 is position 2.
    const int index = dial->rotateAngle % 360 / 60;
    const int64_t prize = rewardserver::DefaultWheelPrizes()[index].prize;
    EXPECT_EQ(ServerScore(client->deviceID), before + prize);
    EXPECT_EQ(WheelGetRewardWindow::Instance->_TextCount->text, "X" + std::to_string(prize));
    EXPECT_EQ(dial->_TextRotateCount->text, "Spins today: <color=#FFE86A>1</color>");
}

}  // namespace
