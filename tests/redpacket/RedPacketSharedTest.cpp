// The red-packet layer's shared pieces: the shipped tables, the money texts, the ranking row,
// the forwards and the close-button draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "redpacket/CommutilMethod.h"
#include "monetization/FunctionLimitData.h"
#include "core/model/RankItem.h"
#include "redpacket/RedPacketConfig.h"
#include "redpacket/RedPacketLanguage.h"
#include "tools/reward-server/ServerSettings.h"

namespace {

// Each test starts from a reset engine and reads its tables from the source tree's data folder, so
// the expected numbers are those of the shipped files. The data folder and the close rate are
// process-wide, so both are put back afterwards.
class RedPacketShared : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        saved_ = engine::Resources::DataFolder();
        engine::Resources::SetDataFolder(VEX_SOURCE_DIR "/data");
        // The close-button tests overwrite this static; without the saved copy their last rate
        // would leak into whichever test runs next.
        savedRate_ = FunctionLimitData::normalCloseRate;
    }
    void TearDown() override {
        FunctionLimitData::normalCloseRate = savedRate_;
        engine::Resources::SetDataFolder(saved_);
        engine::Engine::Reset();
    }

private:
    std::string saved_;
    float savedRate_ = 1;
};

}  // namespace

TEST_F(RedPacketShared, TheShippedCashOutAmountsAndExchangeSteps) {
    std::vector<int> ids;
    for (const auto& [id, item] : RedPacketConfig::GetRPItemData()) {
        ids.push_back(id);
        EXPECT_EQ(item.ID, id);
        // Amount and points grow together at 10000 points to one unit of money: id 2 is 200 and
        // 2000000 points.
        EXPECT_DOUBLE_EQ(item.RMB, 100.0 * id);
        EXPECT_EQ(item.AP, 1000000 * id);
        EXPECT_EQ(item.Count, 0);
        EXPECT_EQ(item.AdCount, 0);
    }
    // The loop checks just the rows it meets, so this line pins which rows exist and the order
    // they are walked in.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RedPacketConfig::GetRPItemDataXmlDataById(2).AP, 2000000);

    // Stops here on a wrong count, because the lookup clamps: a missing id 11 would otherwise hand
    // back the last row instead of failing as absent.
    ASSERT_EQ(RedPacketConfig::GetItemDataXmlDataCount(), 11);
    // Each pair is {number, units}. Ids start at 1 and the array at 0, so id 5 is compared with
    // steps[4], {10, 5}.
    const double steps[][2] = {{0, 1}, {1, 4}, {10, 4}, {100, 4}, {10, 5}, {1, 6}, {10, 6}, {1, 7}, {20, 7}, {1, 8}, {20, 8}};
    for (int id = 1; id <= 11; ++id) {
        const ModelAPItem& step = RedPacketConfig::GetItemDataXmlDataById(id);
        EXPECT_EQ(step.GetID(), id);
        EXPECT_DOUBLE_EQ(step.GetNumber(), steps[id - 1][0]) << id;
        EXPECT_EQ(step.GetUnits(), static_cast<int>(steps[id - 1][1])) << id;
    }
    // Past the end the last step; below the start the first.
    EXPECT_EQ(RedPacketConfig::GetItemDataXmlDataById(12).GetID(), 11);
    EXPECT_EQ(RedPacketConfig::GetItemDataXmlDataById(0).GetID(), 1);
    EXPECT_EQ(RedPacketConfig::GetItemDataXmlDataById(-3).GetID(), 1);
}

TEST_F(RedPacketShared, TheLocalServerOffersTheShippedAmountsByDefault) {
    const std::vector<rewardserver::RedpacketOption> options = rewardserver::DefaultRedpacketOptions();
    const auto& shipped = RedPacketConfig::GetRPItemData();
    ASSERT_EQ(options.size(), shipped.size());
    for (const rewardserver::RedpacketOption& o : options) {
        // The option's type is the id in the shipped table. at() throws on an unknown id, so an
        // option that the table lacks fails the test.
        const ModelRedPacketItem& item = shipped.at(o.type);
        EXPECT_DOUBLE_EQ(o.amount, item.RMB);
        EXPECT_EQ(o.score, item.AP);
    }
}

TEST_F(RedPacketShared, MoneyTexts) {
    // Points are divided by 10000 and trailing zeros dropped, keeping up to four decimals: 25000
    // gives "2.5", 10000 gives "1", and a single point still shows as "0.0001".
    struct Case {
        int points;
        const char* money;
    } money[] = {{12345, "1.2345"}, {10000, "1"}, {25000, "2.5"}, {0, "0"}, {1, "0.0001"}};
    for (const Case& c : money) EXPECT_EQ(RedPacketLanguage::GetMoneyText(c.points), c.money) << c.points;

    const std::string unit = LocalizeUtil::GetText("wheel_quize_16");
    // With an empty unit the expected "1" + unit would be a bare "1", and the cases below could
    // not tell a missing unit from a present one.
    ASSERT_FALSE(unit.empty());
    // The short form starts at exactly 10000: 9999 is printed whole. From there it keeps at most
    // two decimals, so 12345 becomes 1.23 plus the unit. Zero and negative amounts stay plain
    // numbers.
    struct Short {
        int money;
        std::string text;
    } shortForms[] = {{9999, "9999"}, {10000, "1" + unit}, {25000, "2.5" + unit}, {12345, "1.23" + unit},
                      {0, "0"},       {-5, "-5"}};
    for (const Short& c : shortForms) EXPECT_EQ(RedPacketLanguage::GetMoneToTenThousand(c.money), c.text) << c.money;
    EXPECT_FALSE(LocalizeUtil::GetText(RedPacketLanguage::BindTipKey).empty());
}

TEST_F(RedPacketShared, ARankingRowTakesOnlyTheKeysItHolds) {
    // The score arrives as a string and is still read as a number. There is no level key in this
    // reply, so the 30 checked below is what a row holds without one.
    RankItem full(*ReplyMap::Parse(
        R"({"playerId":7,"score":"1200","ranking":3,"nickname":"Ann","headImgUrl":"h.png"})"));
    EXPECT_EQ(full.playerid, 7);
    EXPECT_EQ(full.score, 1200);
    EXPECT_EQ(full.ranking, 3);
    EXPECT_EQ(full.nickname, "Ann");
    EXPECT_EQ(full.headImgUrl, "h.png");
    EXPECT_EQ(full.lv, 30);
    // Keys left out of the reply give zero and the empty string, not an error.
    RankItem bare(*ReplyMap::Parse(R"({"ranking":1})"));
    EXPECT_EQ(bare.playerid, 0);
    EXPECT_EQ(bare.nickname, "");
    EXPECT_EQ(bare.ranking, 1);
}

TEST_F(RedPacketShared, ForwardsAnswerWithoutAClient) {
    // The answers below are those given with no data object installed; with one present they would
    // depend on its contents, so the test stops.
    ASSERT_EQ(RedPacketData::Instance.Get(), nullptr);
    EXPECT_FALSE(CommutilMethod::GetRedPacketEntry());
    EXPECT_EQ(CommutilMethod::GetAP(), 0);
    EXPECT_FALSE(CommutilMethod::CheckAPIsEnough(1));
    EXPECT_FALSE(CommutilMethod::IsRedpacketDataContainKey(1));
    EXPECT_FALSE(CommutilMethod::CheckExchangeCondition());
    EXPECT_EQ(CommutilMethod::GetInviteCode(), "");
    EXPECT_TRUE(CommutilMethod::GetAllSignData().empty());
    CommutilMethod::SendSignDataRequest(false);  // nothing to send it with
    EXPECT_EQ(CommutilMethod::GetMyName(), "");
    // An empty action is accepted and skipped; the counter below shows that a real one runs once,
    // before the call returns.
    CommutilMethod::MethodInvoke(nullptr);
    int ran = 0;
    CommutilMethod::MethodInvoke([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

TEST_F(RedPacketShared, DurationTexts) {
    // Type 0 keeps the seconds at every size listed. Type 1 keeps them below an hour (60 gives
    // "1min0s") and drops them from an hour up (3600 gives "1h0min"). Zero units inside the text
    // stay: 86700 is 86400 + 300, so "1d0h5min0s". A negative time is printed as plain seconds.
    struct Case {
        int t;
        int type;
        const char* text;
    } cases[] = {
        {59, 0, "59s"},          {60, 1, "1min0s"},         {3600, 1, "1h0min"},    {3661, 0, "1h1min1s"},
        {90061, 0, "1d1h1min1s"}, {90061, 2, "1d1h1min"},   {86700, 0, "1d0h5min0s"}, {-5, 0, "-5s"},
        {-5, 1, "-5s"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommutilMethod::ParseTimeSeconds(c.t, c.type), c.text) << c.t << "/" << c.type;
}

TEST_F(RedPacketShared, TheFirstCloseButtonShowsWhenTheDrawIsAtMostTheRate) {
    // The comparison includes equality, so a rate of 0 still shows the first button when the draw
    // is exactly 0, and 0.3 against 0.3 does too.
    struct Case {
        float rate;
        float draw;
        bool first;
    } cases[] = {{1, 1, true}, {1, 0, true}, {1, 0.5f, true}, {0, 0, true}, {0, 0.0001f, false},
                 {0, 1, false}, {0.3f, 0.3f, true}, {0.3f, 0.31f, false}};
    for (const Case& c : cases) {
        FunctionLimitData::normalCloseRate = c.rate;
        EXPECT_EQ(CommutilMethod::IsFirstCloseButton(c.draw), c.first) << c.rate << " " << c.draw;
    }
}

TEST_F(RedPacketShared, ExactlyOneCloseButtonShows) {
    engine::GameObject* first = engine::GameObject::Create("closeBtn1");
    engine::GameObject* second = engine::GameObject::Create("closeBtn2");
    // A fixed seed makes the engine's random draws repeat from run to run. That matters for the
    // rate of 0 below, where a draw of exactly 0 would show the first button.
    engine::Random::InitState(7);
    FunctionLimitData::normalCloseRate = 1;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(CommutilMethod::ShowCloseButton(first, second));
        EXPECT_TRUE(first->activeSelf());
        EXPECT_FALSE(second->activeSelf());
    }
    FunctionLimitData::normalCloseRate = 0;
    int firsts = 0;
    for (int i = 0; i < 20; ++i) {
        const bool shown = CommutilMethod::ShowCloseButton(first, second);
        firsts += shown;
        // The two buttons must be in opposite states after each call, and the returned flag must
        // name the state of the first.
        EXPECT_NE(first->activeSelf(), second->activeSelf());
        EXPECT_EQ(first->activeSelf(), shown);
    }
    EXPECT_EQ(firsts, 0);
    // A missing button is left out.
    FunctionLimitData::normalCloseRate = 1;
    // At rate 1 the first button is chosen even though it is null, so the result is true and the
    // second is still hidden.
    EXPECT_TRUE(CommutilMethod::ShowCloseButton(nullptr, second));
    EXPECT_FALSE(second->activeSelf());
}
