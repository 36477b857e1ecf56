/*
 * Checks that the request packets take their fields correctly from level and board data, and which
 * values they hold when nothing sets them. The level packet is built from a MapData, the map
 * packet from a MapBoardData with its level, map number and goal. Expected texts mostly come from
 * the same data's own format functions, so the tests pin which text goes into which field and how
 * texts are joined, not the format itself.
 */
#include <memory>
#include <string>
#include <utility>

#include "GameServerFixture.h"
#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/ReqPacket.h"

namespace {

class ReqPacketTest : public GameServerTest {};

TEST_F(ReqPacketTest, ALevelSaveCarriesTheLevelRecordOfItsLevel) {
    PacketGameLevelData record;
    record.gid = 31;
    record.game_mode = 2;
    record.move_count = 25;
    record.map_count = 1;
    record.res_level = 30;
    record.res_star = 60;
    record.star_point_1 = 100;
    record.star_point_2 = 200;
    record.star_point_3 = 300;
    record.collect_data = "N1:10";
    auto map = std::make_shared<PacketGameMapData>();
    map->gid = 31;
    map->mid = 1;
    // The record and the map share gid 31, and map_count is 1 for the one map passed.
    auto level = MapData::FromRecords(record, {map});
    ASSERT_TRUE(level) << level.error();
    // The level is turned back into a record, and collect_data and map_mode are compared with
    // that, so a change in how they are written does not break this test.
    auto expected = PacketGameLevelData::FromMapData(level.value());
    ASSERT_TRUE(expected);

    ReqPacketSaveGameData req(level.value());
    EXPECT_TRUE(req.packError.empty());
    EXPECT_EQ(req.ab_test, "a");
    EXPECT_EQ(req.gid, 31);
    EXPECT_EQ(req.game_mode, 2);
    EXPECT_EQ(req.move_count, 25);
    EXPECT_EQ(req.map_count, 1);
    EXPECT_EQ(req.res_level, 30);
    EXPECT_EQ(req.res_star, 60);
    EXPECT_EQ(req.star_point_1, 100);
    EXPECT_EQ(req.star_point_2, 200);
    EXPECT_EQ(req.star_point_3, 300);
    EXPECT_EQ(req.collect_data, expected.value().collect_data);
    EXPECT_EQ(req.map_mode, expected.value().map_mode);
    // A level save leaves the type empty, unlike the map save below, which sets IN or UP.
    EXPECT_EQ(req.type, "");
}

TEST_F(ReqPacketTest, AMapSaveJoinsTheDropTextsOnlyWhenThereIsAGeneratorDrop) {
    MapBoardData board;
    ASSERT_TRUE(board.SetGeneratorSpecialDropBlock(BoardPosition(0, 8), 2, "N3", 60));
    const std::string specials = board.GetGeneratorSpecialDropJsonFormat().value();
    ASSERT_FALSE(specials.empty());
    // The first half needs a board with a special drop and no generator drop; otherwise it would
    // not show that no stray comma is added.
    ASSERT_EQ(board.GetGeneratorDropJsonFormat().value(), "");

    ReqPacketSaveMapData alone(31, 2, GoalTarget::Score, board);
    EXPECT_EQ(alone.drop, specials);

    board.AddGeneratorDropList(BoardPosition(2, 8));
    ASSERT_TRUE(board.SetGeneratorDropBlock(BoardPosition(2, 8), 3, "N4V"));
    const std::string generators = board.GetGeneratorDropJsonFormat().value();
    ASSERT_FALSE(generators.empty());
    ReqPacketSaveMapData both(31, 2, GoalTarget::Score, board);
    // The generator text comes first and a single comma joins the two.
    EXPECT_EQ(both.drop, generators + "," + specials);

    EXPECT_TRUE(both.packError.empty());
    EXPECT_EQ(both.gid, 31);
    EXPECT_EQ(both.mid, 2);
    EXPECT_EQ(both.road, board.GetRoadJsonFormat().value());
    EXPECT_EQ(both.board_data, board.GetBoardJsonFormat(GoalTarget::Score).value());
    EXPECT_EQ(both.moving, board.GetMovingJsonFormat().value());
    EXPECT_EQ(both.rotation, board.GetRotaitonJsonFormat().value());
    EXPECT_EQ(both.drop_block_prob, board.GetDropBlockProbJsonFormat().value());
    EXPECT_EQ(both.map_param, board.GetMapParamJsonFormat().value());
}

TEST_F(ReqPacketTest, AMapSaveIsAnAdditionForMidZeroAndAReplacementOtherwise) {
    MapBoardData board;
    // Map number 0 stands for a map that is not stored yet and gives "IN"; 1 and 3 give "UP". The
    // type is checked in the field and again in the JSON, which is what gets sent.
    for (auto [mid, type] : {std::pair{0, "IN"}, {1, "UP"}, {3, "UP"}}) {
        ReqPacketSaveMapData req(31, mid, GoalTarget::Score, board);
        EXPECT_EQ(req.type, type) << mid;
        EXPECT_EQ(req.ToJson().value("type", ""), type) << mid;
    }
}

TEST_F(ReqPacketTest, TheDefaultsOfTheRecordsAreThoseTheServerExpects) {
    // Only the gid is passed in; the other three values come from the packet's own defaults.
    ReqPacketClearAllMapData clear(9);
    EXPECT_EQ(clear.ab_test, "a");
    EXPECT_EQ(clear.del, 1);
    EXPECT_EQ(clear.gid, 9);
    EXPECT_EQ(clear.mid, 999999);
    EXPECT_EQ(ReqPacketLanguage().lang, "EN");
    ReqPacketLoadGameTable table(1, "");
    EXPECT_EQ(table.patch, 1);
    EXPECT_EQ(table.data_info, "");
    ReqPacketBase base;
    EXPECT_EQ(base.order, 0);
    EXPECT_EQ(base.zip, 0);
    EXPECT_EQ(base.signed_key, "");
}

}  // namespace
