// The red-packet account on the reward-server client: the mode setting, the calls after a
// login, the balance guard and its pop-up, the balance takers and the milestones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardSessionFixture.h"
#include "core/ReplyMap.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

using nlohmann::json;

}  // namespace

// ---- the mode ----

struct ModeCase {
    // Also used as the suffix of the generated test name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    json shipped;  // the "reward" object of the shipped settings
    // A null stands for a user file without a "reward" object.
    json user;     // of settings.user.json
    bool chinese;
    bool warned;
};

// The mode is static and the settings are shared, so the tear-down puts both back for the tests
// that follow.
class RedPacketMode : public StoreTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    void TearDown() override {
        RedPacketData::SetChineseRedPacket(false);
        engine::Settings::Load();
        StoreTest::TearDown();
    }
};

TEST_P(RedPacketMode, IsReadFromTheSettingsTheUserFileWinning) {
    const ModeCase& c = GetParam();
    std::vector<std::string> warnings;
    // Counts only warnings that name the mode's key. The listener refers to a local vector, so it
    // has to be removed before the test returns.
    int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning && line.find("reward.redPacketMode") != std::string::npos)
            warnings.push_back(line);
    });
    // Starts from the opposite mode, so that a read which changes nothing cannot pass.
    RedPacketData::SetChineseRedPacket(!c.chinese);
    engine::Settings::LoadJson(json{{"reward", c.shipped}},
                               c.user.is_null() ? json::object() : json{{"reward", c.user}});
    RedPacketData::ReadRedPacketMode();
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(RedPacketData::IsChineseRedPacket(), c.chinese);
    EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
}

// A missing value means overseas without a warning. "Chinese" with a capital letter and the number
// 1 are not accepted: they also end as overseas, but with a warning. When both files hold a value,
// the user's one decides, in either direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedPacketMode,
    ::testing::Values(ModeCase{"absent", json::object(), nullptr, false, false},
                      ModeCase{"overseas", {{"redPacketMode", "overseas"}}, nullptr, false, false},
                      ModeCase{"chinese", {{"redPacketMode", "chinese"}}, nullptr, true, false},
                      ModeCase{"unknown", {{"redPacketMode", "Chinese"}}, nullptr, false, true},
                      ModeCase{"notAText", {{"redPacketMode", 1}}, nullptr, false, true},
                      ModeCase{"userChinese", {{"redPacketMode", "overseas"}}, {{"redPacketMode", "chinese"}}, true,
                               false},
                      ModeCase{"userOverseas", {{"redPacketMode", "chinese"}}, {{"redPacketMode", "overseas"}}, false,
                               false}),
    [](const ::testing::TestParamInfo<ModeCase>& c) { return std::string(c.param.name); });

TEST_F(RewardSessionTest, TheModeIsReadWhenTheClientStartsAndTheSetterOverridesIt) {
    engine::Settings::Set(RedPacketData::RedPacketModeKey, "chinese");
    // Puts the mode on the other value first, so the true found below can only come from the
    // setting read at the client's start.
    RedPacketData::SetChineseRedPacket(false);
    StartClient();
    Settle();
    EXPECT_TRUE(RedPacketData::IsChineseRedPacket());
    RedPacketData::SetChineseRedPacket(false);
    EXPECT_FALSE(RedPacketData::IsChineseRedPacket());
    // The shipped file runs the overseas mode.
    engine::Settings::Load();
    // Reloading the settings dropped the value set above, but the mode follows only when a client
    // starts and reads it again.
    StartClient();
    Settle();
    EXPECT_FALSE(RedPacketData::IsChineseRedPacket());
}

// ---- after the login ----

class AfterLoginTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        // The hooks are static and shared by all tests, and the callbacks below refer to this
        // fixture, so the old list is kept here and put back in TearDown.
        saved_ = RedPacketData::hooks.afterLogin;
        // Each callback notes IsLogin() at the moment it runs, so "first:1" means that the session
        // was already marked as logged in.
        RedPacketData::hooks.afterLogin = {
            [this](RedPacketData& d) { calls.push_back("first:" + std::to_string(d.IsLogin())); },
            nullptr,  // an empty slot is skipped
            [this](RedPacketData& d) { calls.push_back("second:" + std::to_string(d.IsLogin())); },
        };
    }
    void TearDown() override {
        RedPacketData::hooks.afterLogin = saved_;
        RewardSessionTest::TearDown();
    }
    std::vector<std::string> calls;

private:
    std::vector<std::function<void(RedPacketData&)>> saved_;
};

TEST_F(AfterLoginTest, RunInOrderOncePerSuccessfulLoginAfterTheSignInRequestStarts) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "second:1"}));
    EXPECT_EQ(Count("getsigndata.php"), 1);

    // A renewed session runs them again.
    client->RestartLogin(*ReplyMap::Parse(R"({"result":"error","status":-4})"));
    Settle();
    // The reply with status -4 led to a second login, and the two callbacks ran once more for it,
    // which makes four entries.
    EXPECT_EQ(Count("login.php"), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "second:1", "first:1", "second:1"}));
}

// Goes through three ways a login can fall short: a refusal, a reply that is not JSON, and a
// success that lacks values. The hooks come after the values have been read, so none of the three
// may reach them.
TEST_F(AfterLoginTest, NotRunForAFailedOrUnreadableLogin) {
    Answer("login.php", {{"result", "error"}, {"status", -3}});
    RedPacketData* client = LoggedIn();
    EXPECT_FALSE(client->IsLogin());
    AnswerGarbage("login.php");
    client->InitLogin(false);
    Settle();
    Answer("login.php", {{"result", "success"}, {"sid", "s"}});  // ends at its first missing value
    client->InitLogin(false);
    Settle();
    EXPECT_EQ(Count("login.php"), 3);
    EXPECT_TRUE(calls.empty());
}

// ---- the balance guard ----

struct UpdateScoreCase {
    const char* name;
    int index;  // the reply's "msgId"; the stored one is 5, the balance 500
    // The gains listed in the reply. The first entry that reads as a whole number above zero is
    // the one that counts.
    json list;
    // False keeps the pop-up closed but changes neither the balance nor the returned gain.
    bool isflag;
    bool entryOpen;
    // The gain found in the list, or -1 if there is none.
    int result;
    // 900 if the reply's balance was taken, 500 if the old one was kept.
    int score;
    std::vector<int> popped;
};

// Replaces the pop-up hook by one that records the amounts, and restores it afterwards because the
// hook is static.
class UpdateScoreTest : public RewardSessionTest, public ::testing::WithParamInterface<UpdateScoreCase> {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        saved_ = RedPacketData::hooks.showAddMoney;
        RedPacketData::hooks.showAddMoney = [this](int s) { popped.push_back(s); };
    }
    void TearDown() override {
        RedPacketData::hooks.showAddMoney = saved_;
        RewardSessionTest::TearDown();
    }
    std::vector<int> popped;

private:
    std::function<void(int)> saved_;
};

// Three decisions are made independently: the id decides whether the balance is taken, the list
// decides the returned gain, and the flag together with an open entry decides about the pop-up.
TEST_P(UpdateScoreTest, TakesANewerBalanceAndPopsUpTheFirstGainOnlyWhileTheEntryIsOpen) {
    const UpdateScoreCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->GetRedPacketEntry());
    client->score = 500;
    client->ScoreSessionIndex = 5;
    // Closes the entry only after the login, since the test needs a logged-in client with an open
    // entry to begin with.
    if (!c.entryOpen) client->isBan = true;
    EXPECT_EQ(client->UpdateScore(900, c.index, c.list, c.isflag), c.result);
    EXPECT_EQ(client->score, c.score);
    // The stored id moves together with the balance, so a refused reply leaves it at 5.
    EXPECT_EQ(client->ScoreSessionIndex, c.score == 900 ? c.index : 5);
    EXPECT_EQ(popped, c.popped);
}

// In "newer", id 6 is above 5, so 900 is taken; the 0 is passed over and 300 is returned and
// shown. In "equalKeepsTheBalanceButStillPops", id 5 is not above 5 and the balance stays 500. In
// "nonNumbersSkipped", the fraction, the boolean, the null, the nested list and " 40 " with its
// spaces are passed over, and the text "12" counts as 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateScoreTest,
    ::testing::Values(
        UpdateScoreCase{"newer", 6, json::array({0, 300}), true, true, 300, 900, {300}},
        UpdateScoreCase{"equalKeepsTheBalanceButStillPops", 5, json::array({300}), true, true, 300, 500, {300}},
        UpdateScoreCase{"older", 4, json::array({300, 200}), true, true, 300, 500, {300}},
        UpdateScoreCase{"noFlag", 6, json::array({300}), false, true, 300, 900, {}},
        UpdateScoreCase{"entryClosed", 6, json::array({300}), true, false, 300, 900, {}},
        UpdateScoreCase{"noGain", 6, json::array({0, -5}), true, true, -1, 900, {}},
        UpdateScoreCase{"emptyList", 6, json::array(), true, true, -1, 900, {}},
        UpdateScoreCase{"notAList", 6, json::object({{"a", 1}}), true, true, -1, 900, {}},
        UpdateScoreCase{"nonNumbersSkipped", 6, json::array({"abc", 2.5, true, nullptr, json::array({7}), " 40 ", "12"}),
                        true, true, 12, 900, {12}},
        UpdateScoreCase{"numberAsText", 6, json::array({"250"}), true, true, 250, 900, {250}}),
    [](const ::testing::TestParamInfo<UpdateScoreCase>& c) { return std::string(c.param.name); });

// ---- the takers of a balance ----

struct TakerCase {
    const char* name;
    int msgId;  // the stored one is 5, the balance 500
    bool taken;
};

class BalanceTakers : public RewardSessionTest, public ::testing::WithParamInterface<TakerCase> {};

// Compares three ways a balance arrives: the reply to the event sent after a login, a direct call
// of TakeBalance(), and the login reply itself.
TEST_P(BalanceTakers, TheLoginSetsTheBalanceTheOthersOnlyFromTheStoredMsgIdUp) {
    const TakerCase& c = GetParam();
    // Both replies are set up before the login, because the login sends the event request on its
    // own.
    LoginWith({{"score", 500}, {"msgId", 5}});
    AnswerOnce("event.php", {{"result", "success"}, {"score", 777}, {"msgId", c.msgId}});
    RedPacketData* client = LoggedIn();
    ASSERT_EQ(Count("event.php"), 1);
    EXPECT_EQ(client->score, c.taken ? 777 : 500);
    EXPECT_EQ(client->ScoreSessionIndex, c.taken ? c.msgId : 5);

    // A withdrawal's reply goes through the same taker.
    client->score = 500;
    // Score and id both go back to the start values, or the second taker would be compared with
    // the id the first one stored.
    client->ScoreSessionIndex = 5;
    // An equal id is accepted here, while UpdateScore() asks for a larger one. With 5 stored, a
    // reply with id 5 is taken and one with id 4 is refused.
    EXPECT_EQ(client->TakeBalance(777, c.msgId), c.taken);
    EXPECT_EQ(client->score, c.taken ? 777 : 500);

    // The login reply sets it whatever its "msgId".
    LoginWith({{"score", 40}, {"msgId", c.msgId}});
    // A login is a new base for the comparison. In the "smaller" case the stored id even goes back
    // from 5 to 4.
    client->InitLogin(false);
    Settle();
    EXPECT_EQ(client->score, 40);
    EXPECT_EQ(client->ScoreSessionIndex, c.msgId);
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceTakers,
                         ::testing::Values(TakerCase{"smaller", 4, false}, TakerCase{"equal", 5, true},
                                           TakerCase{"larger", 6, true}),
                         [](const ::testing::TestParamInfo<TakerCase>& c) { return std::string(c.param.name); });

TEST_F(RewardSessionTest, ABalanceAfterTheNoticesIsStillTaken) {
    LoginWith({{"score", 500}, {"msgId", 5}});
    RedPacketData* client = LoggedIn();
    // The notices carry id 8 but no balance. Were that id stored, the balance with the same id 8
    // would no longer be newer and UpdateScore() would refuse it.
    Answer("getnoticelist.php", {{"result", "success"}, {"msgId", 8}, {"noticeList", json::array()}});
    client->SendGetdAnnouncement();
    Settle();
    EXPECT_EQ(client->ScoreSessionIndex, 5);
    // The balance of "msgId" 8 comes later; the notices' id did not refuse it.
    EXPECT_EQ(client->UpdateScore(950, 8, json::array(), false), -1);
    EXPECT_EQ(client->score, 950);
    EXPECT_EQ(client->ScoreSessionIndex, 8);
}

// ---- the milestones ----

struct MilestoneCase {
    const char* name;
    int reported;  // "RedScore" before
    // Set one after the other on the same client, with ScoreEvent() called after each.
    std::vector<int> balances;
    std::vector<std::string> events;
    // The highest milestone reported so far, as kept under "RedScore".
    int stored;
};

class ScoreEventTest : public RewardSessionTest, public ::testing::WithParamInterface<MilestoneCase> {};

// Milestones lie 10000 points apart and end at 100000. The stored value marks how far the reports
// have gone, so a later balance sends only what lies above it.
TEST_P(ScoreEventTest, SendsEachMilestoneOnceInAscendingOrder) {
    const MilestoneCase& c = GetParam();
    engine::PlayerPrefs::SetInt("RedScore", c.reported);
    std::vector<std::string> events;
    auto saved = RedPacketData::hooks.trackEvent;
    // The same hook also carries other events, so only names that begin with "score_" are kept.
    RedPacketData::hooks.trackEvent = [&](const std::string& name, const std::string& value) {
        if (name.rfind("score_", 0) == 0) events.push_back(name + "=" + value);
    };
    RedPacketData* client = StartClient();
    Settle();
    for (int balance : c.balances) {
        client->score = balance;
        client->ScoreEvent();
    }
    // The recording hook refers to local variables and must not stay behind after the test.
    RedPacketData::hooks.trackEvent = saved;
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RedScore", -1), c.stored);
}

// 25000 passes 10000 and 20000, which makes two events and stores 20000; a later 30000 then sends
// just one. In "fallingBalance" the drop to 5000 neither sends anything nor lowers the stored
// 30000, so the second 30000 is silent and 40000 sends the next event.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreEventTest,
    ::testing::Values(
        MilestoneCase{"zero", 0, {0}, {}, 0},
        MilestoneCase{"justBelow", 0, {9999}, {}, 0},
        MilestoneCase{"first", 0, {10000}, {"score_10000=1"}, 10000},
        MilestoneCase{"upTo25000", 0, {25000}, {"score_10000=1", "score_20000=1"}, 20000},
        MilestoneCase{"then30000", 20000, {30000}, {"score_30000=1"}, 30000},
        MilestoneCase{"stepByStep", 0, {0, 15000, 25000, 30000},
                      {"score_10000=1", "score_20000=1", "score_30000=1"}, 30000},
        MilestoneCase{"allAtOnce", 0, {250000},
                      {"score_10000=1", "score_20000=1", "score_30000=1", "score_40000=1", "score_50000=1",
                       "score_60000=1", "score_70000=1", "score_80000=1", "score_90000=1", "score_100000=1"},
                      100000},
        MilestoneCase{"allReported", 100000, {100001, 100000}, {}, 100000},
        MilestoneCase{"fallingBalance", 0, {30000, 5000, 30000, 40000},
                      {"score_10000=1", "score_20000=1", "score_30000=1", "score_40000=1"}, 40000}),
    [](const ::testing::TestParamInfo<MilestoneCase>& c) { return std::string(c.param.name); });

// ---- the account's getters and the host's answers ----

TEST_F(RewardSessionTest, TheAccountAnswersFromTheOptionsAndTheBalance) {
    RedPacketData* client = StartClient();
    Settle();
    // The options are looked up by their "type", here 1 and 11. Any other type has no option.
    client->SetRedpacketData(json::array({{{"type", 1}, {"amount", 1.5}, {"score", 15000}, {"count", 2}, {"adcount", 0}},
                                          {{"type", 11}, {"amount", 0.3}, {"score", 3000}, {"count", 0}, {"adcount", 3}}}));
    client->score = 12345;
    EXPECT_EQ(client->GetAP(), 12345);
    // 10000 points make one unit of money, so 12345 points are 1.2345.
    EXPECT_FLOAT_EQ(client->GetRMB(), 1.2345f);
    EXPECT_FLOAT_EQ(RedPacketData::GetRMB(25000), 2.5f);
    EXPECT_TRUE(client->IsRedpacketDataContainKey(11));
    EXPECT_FALSE(client->IsRedpacketDataContainKey(2));
    ASSERT_NE(client->GetRedPacketData(11), nullptr);
    EXPECT_EQ(client->GetRedPacketData(11)->AdCount, 3);
    // An unknown type gives a null pointer, so callers have to check before they use the option.
    EXPECT_EQ(client->GetRedPacketData(2), nullptr);
    EXPECT_FALSE(client->CheckAPIsEnough(1));  // 12345 < 15000
    // Type 11 asks for 3000 points, which 12345 covers.
    EXPECT_TRUE(client->CheckAPIsEnough(11));
    EXPECT_FALSE(client->CheckAPIsEnough(2));  // no such option
    client->score = 15000;
    EXPECT_TRUE(client->CheckAPIsEnough(1));  // the points just cover it
    EXPECT_FALSE(RedPacketData::CheckExchangeCondition());
    EXPECT_EQ(RedPacketData::GetCharge(), "");
}

TEST_F(RewardSessionTest, TheHostAnswersNoCoinsAndRunsARewardedVideoAtOnce) {
    // With no hook set for the coins, the answer is 0.
    EXPECT_EQ(RedPacketData::GetPlayerCoins(), 0);
    int ran = 0;
    // The callback runs within the call, and both the key and the callback stay stored afterwards.
    RedPacketData::ShowRewardedAd([&] { ++ran; }, "redpack_video");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(RedPacketData::eventKey, "redpack_video");
    ASSERT_TRUE(RedPacketData::OnCompletedRewardVideo);
    // A call that asks for the next video replaces the stored one while it runs.
    RedPacketData::ShowRewardedAd([&] { RedPacketData::ShowRewardedAd(nullptr, "next"); }, "outer");
    // The inner call stored a null callback and the key "next" while the outer callback was still
    // running, and the outer call must not write its own values back over them.
    EXPECT_EQ(RedPacketData::eventKey, "next");
    EXPECT_FALSE(RedPacketData::OnCompletedRewardVideo);
    // Neither does anything unset.
    RedPacketData::ExchangeUpdateCoin(5);
    // Without a hook this call and the one before it do nothing, and they must not fail on the
    // empty hook.
    RedPacketData::PlaySoundEffect("click");
    int charged = 0;
    std::string played;
    auto savedCharge = RedPacketData::hooks.exchangeUpdateCoin;
    auto savedSound = RedPacketData::hooks.playSoundEffect;
    auto savedCoins = RedPacketData::hooks.getPlayerCoins;
    RedPacketData::hooks.exchangeUpdateCoin = [&](int c) { charged = c; };
    RedPacketData::hooks.playSoundEffect = [&](const std::string& clip) { played = clip; };
    RedPacketData::hooks.getPlayerCoins = [] { return 42; };
    RedPacketData::ExchangeUpdateCoin(5);
    RedPacketData::PlaySoundEffect("click");
    EXPECT_EQ(RedPacketData::GetPlayerCoins(), 42);
    // The three test hooks refer to local variables or give test values, so the saved ones go back
    // before the test ends.
    RedPacketData::hooks.exchangeUpdateCoin = savedCharge;
    RedPacketData::hooks.playSoundEffect = savedSound;
    RedPacketData::hooks.getPlayerCoins = savedCoins;
    EXPECT_EQ(charged, 5);
    EXPECT_EQ(played, "click");
    // Leaves the static key and callback empty for the tests that follow.
    RedPacketData::ShowRewardedAd(nullptr, "");
}

TEST_F(RewardSessionTest, TheUnitListIsReadOnce) {
    const auto* first = &RedPacketData::UnitInfoList();
    // At most one line and not exactly one, because the list is static and an earlier test may
    // have read it already.
    const int lines = LinesWith("Config/UnitInfoList");
    EXPECT_LE(lines, 1);
    StartClient();
    Settle();
    // The same address after a client start shows that the list was not built a second time.
    EXPECT_EQ(&RedPacketData::UnitInfoList(), first);
    EXPECT_EQ(LinesWith("Config/UnitInfoList"), lines);
}
