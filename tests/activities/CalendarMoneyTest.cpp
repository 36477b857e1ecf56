// The money of the seven-day sign-in and of the achievements against the in-process local
// server: the red packet, the money page and an achievement claim are paid exactly once
// whether the first try fails, is carried out with its reply lost, meets a ban or is cut off
// by a restart; a repeated claim answers success and pays nothing.
#include <gtest/gtest.h>

#include "activities/AchievementMgr.h"
#include "core/CsvUtil.h"
#include "core/DataManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/AchievementItem.h"
#include "redpacket/AchievementView.h"
#include "redpacket/DaySignRewardGetShowView.h"
#include "redpacket/LevelPrizeClaims.h"
#include "redpacket/LevelRedData.h"
#include "TaskServerFixture.h"

namespace {

constexpr int kTierPoints = 500;

enum class Trouble { None, FailNext, ApplyThenFail, Ban, Restart };

struct MoneyCase {
    const char* name;
    Trouble trouble;
};

class CalendarMoneyTest : public TaskServerTest, public ::testing::WithParamInterface<MoneyCase> {
protected:
    void SetUp() override {
        TaskServerTest::SetUp();
        OrvikAdManager::adsFinishListerner = nullptr;
        UIDaySignView::rewardList.clear();
        DataManager::Reset();
        CsvUtil::Init();
        // The level prizes of the local server, with two achievement tiers of levels passed.
        rewardserver::EndpointTable real;
        rewardserver::RegisterLevelPrizeEndpoints(real);
        for (const char* name : {"getlevelprizedata.php", "claimlevelprize.php"}) {
            rewardserver::EndpointHandler handler = real.Find(name)->handler;
            ScriptEndpoint(name, [handler](rewardserver::EndpointCall& call) {
                rewardserver::ServerSettings settings = call.settings;
                settings.achievementPrizeIds = {10101, 10102};
                settings.levelPrizeRanges[2] = {kTierPoints, kTierPoints};
                rewardserver::EndpointCall own{call.endpoint, call.method, call.body,     call.player,
                                               call.store,    settings,    call.switches, call.urlPrefix, call.now};
                return handler(own);
            });
        }
    }
    void TearDown() override {
        OrvikAdManager::adsFinishListerner = nullptr;
        UIDaySignView::rewardList.clear();
        DataManager::Reset();
        TaskServerTest::TearDown();
    }
    // Arms the trouble before the money request.
    void Arm(Trouble t) {
        switch (t) {
            case Trouble::FailNext: server_->Switches().FailNext(1); break;
            case Trouble::ApplyThenFail: server_->Switches().ApplyThenFailNext(1); break;
            case Trouble::Restart: server_->Switches().FailNext(1); break;
            case Trouble::Ban: server_->Switches().SetBan(true); break;
            case Trouble::None: break;
        }
    }
    // What brings the kept request through: a new login on the same engine, or a restart.
    RedPacketData* Recover(RedPacketData* client, Trouble t) {
        server_->Switches().SetBan(false);
        if (t == Trouble::Restart || t == Trouble::Ban) return Restart(client);
        client->InitLogin(false);
        Settle();
        return client;
    }
    RedPacketData* Start(Trouble) {
        RedPacketData* client = LoggedIn();
        EXPECT_TRUE(client->IsLogin());
        return client;
    }
    template <class T>
    T* Top() const {
        ViewContoller* layer = ViewContoller::_instance.Get();
        return layer && !layer->views.empty() ? layer->views.back()->GetComponent<T>() : nullptr;
    }
    // Today is the seventh day of the row (signed yesterday on day 6) or the sixth.
    static void SignedYesterdayOnDay(int streak) {
        engine::PlayerPrefs::SetString(DataManager::LastSignTimeKey,
                                       (DataManager::GetServerTime() - engine::TimeSpan::FromDays(1)).ToString());
        engine::PlayerPrefs::SetInt(DataManager::SevenDaySignKey, streak);
    }
    static int64_t TaskPrize(int taskId) {
        for (const rewardserver::TaskConfig& t : rewardserver::DefaultTasks())
            if (t.id == taskId) return t.prize;
        return 0;
    }
};

class SevenDayMoneyTest : public CalendarMoneyTest {
protected:
    // Signs today as the given day of the row (6 the red packet, 7 the money page) under the
    // case's trouble and checks the task's prize is paid exactly once.
    void SignAndExpectPaidOnce(int day) {
        const MoneyCase& c = GetParam();
        RedPacketData* client = Start(Trouble::None);
        const std::string device = client->deviceID;
        const int64_t before = ServerScore(device);
        SignedYesterdayOnDay(day - 1);
        Arm(c.trouble);
        if (c.trouble == Trouble::Ban) client = Restart(client);
        RedPacketTaskModel page;  // 52007 open: day 7 is the money page
        page.taskId = 52007;
        page.taskCount = 1;
        client->taskLisk = {page};
        UIDaySignView::rewardList.clear();
        ViewContoller::_instance->CreateView(ENUM_VIEWS::DaySignedRewardView);
        DaySignRewardGetShowView* popup = Top<DaySignRewardGetShowView>();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->rateResKey, day == 6 ? ResKey::Redpack : ResKey::MoneyPage);
        popup->CloseClick();
        Settle();
        const int64_t prize = TaskPrize(day == 6 ? 52008 : 52007);
        ASSERT_GT(prize, 0);
        if (c.trouble != Trouble::None && c.trouble != Trouble::ApplyThenFail) {
            EXPECT_EQ(ServerScore(device), before) << "not paid yet";
        }
        EXPECT_TRUE(DataManager::IsTodaySigned()) << "the day is recorded whatever the server";
        if (c.trouble != Trouble::None) client = Recover(client, c.trouble);
        EXPECT_EQ(ServerScore(device), before + prize);
        EXPECT_EQ(client->score, before + prize);
        EXPECT_TRUE(PlayerEventOutbox::Kept().empty());
        client->InitLogin(false);
        Settle();
        EXPECT_EQ(ServerScore(device), before + prize) << "a later login pays nothing more";
    }
};

TEST_P(SevenDayMoneyTest, TheRedPacketOfDaySixIsPaidOnce) { SignAndExpectPaidOnce(6); }

TEST_P(SevenDayMoneyTest, TheMoneyPageOfDaySevenIsPaidOnce) { SignAndExpectPaidOnce(7); }

class AchievementMoneyTest : public CalendarMoneyTest {};

TEST_P(AchievementMoneyTest, AClaimedTierIsPaidOnceAndTheRowMovesOn) {
    const MoneyCase& c = GetParam();
    RedPacketData* client = Start(Trouble::None);
    const std::string device = client->deviceID;
    const int64_t before = ServerScore(device);
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::PassLv, 35, false);
    client->SendGetLevePrizeRequest(2);
    Settle();
    ASSERT_EQ(LevelRedData::GetAchievementPrizeNumByPrizeId(10101), kTierPoints);
    ViewContoller::_instance->CreateView(ENUM_VIEWS::AchievementView);
    AchievementView* view = Top<AchievementView>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->itemList.size(), 7u);
    AchievementItem* row = view->itemList[0].Get();
    ASSERT_EQ(row->prizeID, 10101);

    Arm(c.trouble);
    // Banned, the senders stay silent: the claim waits on the device.
    if (c.trouble == Trouble::Ban) client->isBanLogin = true;
    row->ClickReceive();
    auto done = OrvikAdManager::adsFinishListerner;
    ASSERT_TRUE(done);
    done();
    OrvikAdManager::adsFinishListerner = nullptr;
    row->ClickReceive();
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "inert until the reply";
    done();  // a second completion sends nothing more
    Settle();
    if (c.trouble != Trouble::None) {
        EXPECT_EQ(LevelPrizeClaims::Kept(), (std::vector<std::pair<int, int>>{{10101, 2}})) << "kept for the next try";
        client = Recover(client, c.trouble);
    }
    EXPECT_EQ(ServerScore(device), before + kTierPoints);
    EXPECT_EQ(client->score, before + kTierPoints);
    EXPECT_TRUE(LevelPrizeClaims::Kept().empty());

    // Claimed again (a second video of the same tier): success, nothing paid, nothing kept.
    LevelRedData::SendClaimLevelPrizeRequest(10101, 2);
    Settle();
    EXPECT_EQ(ServerScore(device), before + kTierPoints);
    EXPECT_TRUE(LevelPrizeClaims::Kept().empty());
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::MessageTip)) << "no error shown";
    if (c.trouble == Trouble::None) {
        ASSERT_TRUE(AchievementView::instance);
        EXPECT_EQ(view->itemList[0]->prizeID, 10102) << "the row moved on to the next tier";
    }
}

const MoneyCase kMoneyCases[] = {{"straight", Trouble::None},         {"failNext", Trouble::FailNext},
                                 {"applyThenFail", Trouble::ApplyThenFail}, {"ban", Trouble::Ban},
                                 {"restart", Trouble::Restart}};

INSTANTIATE_TEST_SUITE_P(Table, SevenDayMoneyTest, ::testing::ValuesIn(kMoneyCases),
                         [](const ::testing::TestParamInfo<MoneyCase>& c) { return std::string(c.param.name); });
INSTANTIATE_TEST_SUITE_P(Table, AchievementMoneyTest, ::testing::ValuesIn(kMoneyCases),
                         [](const ::testing::TestParamInfo<MoneyCase>& c) { return std::string(c.param.name); });

}  // namespace
