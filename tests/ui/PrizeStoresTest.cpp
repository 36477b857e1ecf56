// The level-prize table and the prize-centre store as their replies fill them: the queries
// by status, and what a broken list keeps.
#include <gtest/gtest.h>

#include "core/ReplyMap.h"
#include "engine/Engine.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/PrizeCenterMgr.h"

namespace {

using engine::Json;

// Hand-built JSON goes into the prize table and the prize store, and the queries are read back.
// Both are reached through static calls and so outlive a single case; the cases count on the
// engine reset around each one to start with empty data. List order matters throughout, since
// reading stops at the first bad entry.
class PrizeStoresTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    // Builds a complete record; a case that needs a broken one erases a field afterwards.
    static Json Prize(int type, int id, int level, int prize, int status) {
        return {{"type", type}, {"prizeId", id}, {"level", level}, {"prize", prize}, {"status", status}};
    }
    // Adds the success result to the body, so each case spells out just the fields it is about.
    static ReplyMap Reply(Json body) {
        body["result"] = "success";
        return ReplyMap(std::move(body));
    }
};

TEST_F(PrizeStoresTest, PrizeQueriesAnswerOnlyForClaimableRecords) {
    EXPECT_FALSE(LevelRedData::IsHaveLevelRedData());
    EXPECT_EQ(LevelRedData::GetLevelRedprizeId(2), -1) << "no list taken";
    LevelRedData::UpdateLevelRedData(Json::array({Prize(2, 7, 0, 900, 1), Prize(2, 8, 0, 400, 0)}));
    // A second list with another type leaves the type 2 records in place: the table below still
    // finds prize 7.
    LevelRedData::UpdateLevelRedData(Json::array({Prize(1, 20, 12, 300, 0), Prize(1, 21, 12, 350, 1)}));
    struct Case {
        int type, prizeId, prize, achievement;
    };
    // Status 1 makes a record claimable: prize 7 gives 900, while prize 8 with status 0 gives 0,
    // the same answer as the unknown id 99. The achievement query also needs type 2, so prize 21
    // gives 350 in the first query but -1 in the second.
    for (Case c : {Case{2, 7, 900, 900}, Case{2, 8, 0, -1}, Case{2, 99, 0, -1}, Case{1, 20, 0, -1}, Case{1, 21, 350, -1}}) {
        EXPECT_EQ(LevelRedData::GetPrize(c.type, c.prizeId), c.prize) << c.type << "/" << c.prizeId;
        EXPECT_EQ(LevelRedData::GetAchievementPrizeNumByPrizeId(c.prizeId), c.achievement) << c.prizeId;
    }
    ASSERT_NE(LevelRedData::GetLevelRedModule(1, 12), nullptr);
    // The lookup by level ignores status and returns record 20, whereas the prize id query below
    // skips it for the claimable 21.
    EXPECT_EQ(LevelRedData::GetLevelRedModule(1, 12)->prizeId, 20) << "the first record of the level";
    EXPECT_EQ(LevelRedData::GetLevelRedprizeId(1), 21);
}

TEST_F(PrizeStoresTest, PrizeListWithABrokenEntryKeepsWhatCameBeforeAndRaisesNothing) {
    int refreshes = 0;
    LevelRedData::AddViewRefresh([&] { ++refreshes; });
    Json broken = Prize(0, 2, 6, 100, 1);
    // Without its status the middle entry can't be read. The entry after it is complete but is
    // never reached.
    broken.erase("status");
    LevelRedData::UpdateLevelRedData(Json::array({Prize(0, 1, 5, 100, 1), broken, Prize(0, 3, 7, 100, 1)}));
    // The refresh is not raised for a list that broke off, although its first record was stored.
    EXPECT_EQ(refreshes, 0);
    EXPECT_NE(LevelRedData::GetLevelRedModule(0, 5), nullptr);
    EXPECT_EQ(LevelRedData::GetLevelRedModule(0, 6), nullptr);
    EXPECT_EQ(LevelRedData::GetLevelRedModule(0, 7), nullptr);
    EXPECT_TRUE(LevelRedData::IsHaveLevelRedData()) << "the record read before the broken one counts";
}

TEST_F(PrizeStoresTest, CollectDataOverwritesOnlyWhatItCarries) {
    PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
    EXPECT_EQ(store.GetPrizeTypeItem(3).typeId, 0) << "empty before any reply";
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(3), 0);
    int backs = 0;
    store.AddOnDataBack([&] { ++backs; });
    // This reply has prize types but no counts, and the next has counts but no types, so each
    // checks that the other's data survives.
    store.AnalysisGetPrizeData(Reply({{"activityStatus", 1}, {"pieceTypeList", Json::array({{{"type", 3}, {"mergeRequired", 4}}})}}));
    EXPECT_TRUE(store.isDataBack);
    // No prize types in the next reply: the earlier ones stay; the activity has ended.
    store.AnalysisGetPrizeData(Reply({{"activityStatus", 0}, {"pieceList", Json::array({{{"type", 3}, {"count", 1}}})}}));
    EXPECT_EQ(backs, 2);
    EXPECT_FALSE(store.isDataBack);
    EXPECT_EQ(store.GetPrizeTypeItem(3).mergeRequired, 4);
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(3), 1);

    // A list that repeats a type stops there and raises nothing; the running flag stays.
    store.AnalysisGetPrizeData(Reply({{"activityStatus", 1},
                                      {"pieceList", Json::array({{{"type", 5}, {"count", 2}}, {{"type", 5}, {"count", 9}},
                                                                 {{"type", 6}, {"count", 1}}})}}));
    // Still the 2 from the earlier replies: the broken list raised no callback.
    EXPECT_EQ(backs, 2);
    // The reply says the activity runs, but the flag keeps the 0 of the reply before it.
    EXPECT_FALSE(store.isDataBack);
    // The first entry for type 5 stands at 2; the repeated one with 9 is not taken, and type 6
    // behind it is not read.
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(5), 2);
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(6), 0);
}

}  // namespace
