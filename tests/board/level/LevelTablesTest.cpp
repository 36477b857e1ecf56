// The level and map tables, building levels from them, the table queries and the editor edits.
#include "LevelModelCompare.h"
#include "LevelTestSupport.h"

namespace {

using LevelTablesTest = LevelTest;

// Ids 10001 and 10002 count as levels but do not raise the episode. With 700 as the highest level
// that counts, 699 / 45 is 15 and the episode is 16, while a table with just 10002 falls back to
// 1.
TEST_F(LevelTablesTest, FirstLevelRecordOfAnIdWinsAndEpisodesFollowTheHighestLevel) {
    auto first = LevelRecord(12, 1, 0, "N1:1");
    auto second = LevelRecord(12, 1, 0, "N2:2");
    MapData::ReceiveServerGameData({first, second, LevelRecord(10001, 1), LevelRecord(700, 1)});
    // Comparing shared pointers checks identity, so a table that stored an equal copy of the
    // record would fail here.
    EXPECT_EQ(MapData::dicServerGameData.at(12), first);  // stored, not copied
    EXPECT_EQ(MapData::LevelCount(), 3);
    EXPECT_EQ(MapData::MaxEpisode, 16);
    MapData::ReceiveServerGameData({LevelRecord(10002, 1)});
    EXPECT_EQ(MapData::MaxEpisode, 1);
    EXPECT_EQ(MapData::LevelCount(), 1);
}

TEST_F(LevelTablesTest, MapRecordsAreFiledByLevelAndMid) {
    MapData::ReceiveServerGameData({LevelRecord(1, 2), LevelRecord(2, 1)});
    // Level 1 declares two maps, so mids 1 and 2 fit. Mid 3 lies above the count, mid 0 below the
    // first place, and level 5 has no level record, so c, d and e are dropped. Mid n is filed at
    // place n - 1.
    auto a = MapRecord(1, 1, "N1"), b = MapRecord(1, 1, "N2"), c = MapRecord(1, 3), d = MapRecord(1, 0),
         e = MapRecord(5, 1), f = MapRecord(1, 2, "N3");
    MapData::ReceiveServerMapData({a, b, c, d, e, f});
    ASSERT_EQ(MapData::dicArrayServerMapData.count(1), 1u);
    const auto& maps = MapData::dicArrayServerMapData.at(1);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0], b);  // a later record with the same mid replaces the earlier one
    EXPECT_EQ(maps[1], f);
    EXPECT_EQ(MapData::dicArrayServerMapData.count(5), 0u);
    // Level 2 is known but got no map records, so it has no entry at all rather than an empty
    // list.
    EXPECT_EQ(MapData::dicArrayServerMapData.count(2), 0u);

    // A map of an unknown level stays out when its level arrives later.
    MapData::ReceiveServerGameData({LevelRecord(1, 2), LevelRecord(5, 1)});
    EXPECT_EQ(MapData::dicArrayServerMapData.count(5), 0u);
}

// A table received over another (the bot loads them again each play) holds just what it
// would over empty tables: no entry, record or map place of the table before is left.
TEST_F(LevelTablesTest, TablesReceivedAgainHoldOnlyTheNewRecords) {
    using Levels = std::vector<std::shared_ptr<PacketGameLevelData>>;
    using Maps = std::vector<std::shared_ptr<PacketGameMapData>>;
    struct Case {
        const char* what;
        Levels levelsBefore, levels;
        Maps mapsBefore, maps;
    };
    // The second case keeps level 2 but moves its one map from mid 1 to mid 2, so a stale record
    // at place 0 would show. In the third, the first record of id 9 wins with a map count of 1,
    // which puts the map with mid 2 out of range.
    const std::vector<Case> cases = {
        {"the same ids",
         {LevelRecord(1, 2), LevelRecord(2, 1)}, {LevelRecord(1, 2), LevelRecord(2, 1)},
         {MapRecord(1, 1), MapRecord(1, 2), MapRecord(2, 1)}, {MapRecord(1, 1), MapRecord(1, 2), MapRecord(2, 1)}},
        {"fewer levels, fewer maps",
         {LevelRecord(1, 3), LevelRecord(2, 1), LevelRecord(3, 1)}, {LevelRecord(2, 2)},
         {MapRecord(1, 1), MapRecord(1, 3), MapRecord(2, 1), MapRecord(3, 1)}, {MapRecord(2, 2)}},
        {"more levels, out of order, a repeated id",
         {LevelRecord(5, 1)}, {LevelRecord(9, 1), LevelRecord(3, 2), LevelRecord(9, 3), LevelRecord(4, 1)},
         {MapRecord(5, 1)}, {MapRecord(3, 2), MapRecord(9, 1), MapRecord(3, 1), MapRecord(4, 1), MapRecord(9, 2)}},
        {"nothing", {LevelRecord(1, 1)}, {}, {MapRecord(1, 1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied first so that the expected result owes nothing to the previous
        // case.
        MapData::ReceiveServerGameData({});
        MapData::ReceiveServerMapData({});
        MapData::ReceiveServerGameData(c.levels);
        MapData::ReceiveServerMapData(c.maps);
        // These are copies of the containers, needed because the tables are static and the next
        // calls overwrite them. The records inside are shared, so the later comparisons check that
        // the very same records are in the same places.
        const auto freshLevels = MapData::dicServerGameData;
        const auto freshMaps = MapData::dicArrayServerMapData;
        const int freshEpisode = MapData::MaxEpisode;

        // The level table goes in before the map table in both rounds, because maps are checked
        // against the levels and map counts known at that moment.
        MapData::ReceiveServerGameData(c.levelsBefore);
        MapData::ReceiveServerMapData(c.mapsBefore);
        MapData::ReceiveServerGameData(c.levels);
        MapData::ReceiveServerMapData(c.maps);
        EXPECT_EQ(MapData::dicServerGameData, freshLevels);
        EXPECT_EQ(MapData::dicArrayServerMapData, freshMaps);
        EXPECT_EQ(MapData::MaxEpisode, freshEpisode);
    }
}

TEST_F(LevelTablesTest, MapsBeforeLevelsLoadTheLevelTableFirst) {
    int loads = 0;
    // The hook fills the level table from inside the map call, and the map record is then filed
    // against the level it has just supplied.
    MapData::hooks.loadGameLevelDataFromLocalFile = [&] {
        ++loads;
        MapData::ReceiveServerGameData({LevelRecord(3, 1)});
        return true;
    };
    MapData::ReceiveServerMapData({MapRecord(3, 1)});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(MapData::dicArrayServerMapData.at(3).size(), 1u);
    // The level table now holds level 3, so a second delivery of maps finds it filled and the load
    // count stays at 1.
    MapData::ReceiveServerMapData({MapRecord(3, 1)});
    EXPECT_EQ(loads, 1);
}

TEST_F(LevelTablesTest, MapCountOutOfRangeSkipsTheLevelsMaps) {
    // The map count decides how many places a level's list gets. A count of two billion must be
    // refused before anything that large is allocated, which leaves no entry for the level and one
    // recorded error.
    MapData::ReceiveServerGameData({LevelRecord(4, 2000000000)});
    MapData::ReceiveServerMapData({MapRecord(4, 1)});
    EXPECT_EQ(MapData::dicArrayServerMapData.count(4), 0u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LevelTablesTest, LoadBuildsTheLevelFromTheTables) {
    MapData::ReceiveServerGameData({LevelRecord(8, 3, 8, "J:2")});
    // The records arrive with mid 3 before mid 1 and without mid 2, so the result shows that
    // boards are ordered by mid and not by arrival.
    MapData::ReceiveServerMapData({MapRecord(8, 3, "N3:J"), MapRecord(8, 1, "N1:J")});
    auto level = MapData::Load(8);
    ASSERT_TRUE(level) << level.error();
    const MapData& m = level.value();
    EXPECT_EQ(m.gid, 8);
    EXPECT_EQ(m.target, GoalTarget::Jelly);
    // The received count is 3, the size the level declares, although two boards were built. Code
    // that walks the boards must use SubMapCount instead.
    EXPECT_EQ(m.receivedServerMapCount, 3);
    ASSERT_EQ(m.SubMapCount(), 2);  // the missing map 2 is skipped
    EXPECT_EQ(m.listBoardData[0]->chips(0, 0), 1);
    EXPECT_EQ(m.listBoardData[1]->chips(0, 0), 3);
    EXPECT_FALSE(m.isNewLevel);
}

// An empty level table is not an error: any id yields a fresh level. It carries gid 1, not the 42
// that was asked for.
TEST_F(LevelTablesTest, LoadWithoutTableGivesANewLevel) {
    auto level = MapData::Load(42);
    ASSERT_TRUE(level);
    EXPECT_TRUE(level.value().isNewLevel);
    EXPECT_TRUE(level.value().listBoardData[0]->isNewMap);
    EXPECT_EQ(level.value().gid, 1);
}

// Once the table holds some level, an absent id becomes an error, unlike the fresh level given for
// an empty table.
TEST_F(LevelTablesTest, LevelMissingFromTheTableIsReportedMissing) {
    MapData::ReceiveServerGameData({LevelRecord(1, 1)});
    MapData::ReceiveServerMapData({MapRecord(1, 1)});
    auto level = MapData::Load(99);
    ASSERT_FALSE(level);
    EXPECT_EQ(level.error(), "level 99 is not in the level table");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LevelTablesTest, LevelWithoutMapsFailsOutsideTheEditor) {
    // The two levels arrive at the same failure by different ways. Level 6 declares two maps and
    // receives none, while level 7 declares none, so its map with mid 1 is out of range and is not
    // filed.
    MapData::ReceiveServerGameData({LevelRecord(6, 2), LevelRecord(7, 0)});
    MapData::ReceiveServerMapData({MapRecord(7, 1)});
    for (int gid : {6, 7}) {
        auto level = MapData::Load(gid);
        ASSERT_FALSE(level);
        EXPECT_EQ(level.error(), "level " + std::to_string(gid) + ": has no map records");
    }
}

// The same data that fails in play loads in the map tool: the loss is signalled once through the
// hook, and the goals from the level record survive.
TEST_F(LevelTablesTest, LevelWithoutMapsInTheEditorReportsTheLossAndKeepsTheRules) {
    MapData::ReceiveServerGameData({LevelRecord(6, 2, 0, "N4:9")});
    int lost = 0;
    MapData::hooks.isMapToolScene = [] { return true; };
    MapData::hooks.onMapToolBoardDataLost = [&] { ++lost; };
    auto level = MapData::Load(6);
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(level.value().collectBlocks[0], MapDataCollectBlock("N4", 9));
    // The count has to be read before the next line, because CurrentMapBoardData adds a new board
    // when the list is empty.
    EXPECT_EQ(level.value().SubMapCount(), 0);
    EXPECT_TRUE(level.value().CurrentMapBoardData().isNewMap);
}

TEST_F(LevelTablesTest, BringDownCellsAreKeptOnlyInBringDownModes) {
    // The same cell text is read under three modes. Mode 0 discards the mark, while modes 1 and 10
    // keep it, as a generator for BDS and as a goal for BDE.
    MapData::ReceiveServerGameData({LevelRecord(1, 1, 0), LevelRecord(2, 1, 1), LevelRecord(3, 1, 10)});
    MapData::ReceiveServerMapData({MapRecord(1, 1, "R:BDS"), MapRecord(2, 1, "R:BDS"), MapRecord(3, 1, "R:BDE")});
    EXPECT_FALSE(MapData::Load(1).value().listBoardData[0]->bringDownGenerator(0, 0));
    EXPECT_TRUE(MapData::Load(2).value().listBoardData[0]->bringDownGenerator(0, 0));
    EXPECT_TRUE(MapData::Load(3).value().listBoardData[0]->bringDownGoal(0, 0));
}

TEST_F(LevelTablesTest, UpdateRepliesReplaceRecords) {
    MapData::ReceiveServerGameData({LevelRecord(2, 2)});
    MapData::ReceiveServerMapData({MapRecord(2, 1), MapRecord(2, 2)});

    auto replacement = LevelRecord(2, 1, 8, "J:3");
    // The first record of the reply is taken and the one with map count 9 is ignored. An update
    // cannot create a level, so id 3 is refused, and an empty reply changes nothing.
    EXPECT_TRUE(MapData::UpdateServerGameData(2, {replacement, LevelRecord(2, 9)}));
    EXPECT_EQ(MapData::dicServerGameData.at(2), replacement);
    EXPECT_FALSE(MapData::UpdateServerGameData(3, {replacement}));
    EXPECT_FALSE(MapData::UpdateServerGameData(2, {}));
    EXPECT_EQ(MapData::dicServerGameData.at(2), replacement);

    // The level update above lowered the map count from 2 to 1, so the list shrinks to one place
    // and the map with mid 2 is cut off.
    auto m1 = MapRecord(2, 1, "N5");
    EXPECT_TRUE(MapData::UpdateServerMapData(2, {m1, MapRecord(2, 2)}));
    ASSERT_EQ(MapData::dicArrayServerMapData.at(2).size(), 1u);  // min(map_count 1, 2 records)
    EXPECT_EQ(MapData::dicArrayServerMapData.at(2)[0], m1);
    // Mid 4 does not fit a map count of 1. The reply is turned down as a whole and the earlier
    // list stays in place.
    EXPECT_FALSE(MapData::UpdateServerMapData(2, {MapRecord(2, 4)}));
    EXPECT_EQ(MapData::dicArrayServerMapData.at(2)[0], m1);  // nothing changed
    EXPECT_FALSE(MapData::UpdateServerMapData(9, {MapRecord(9, 1)}));
}

TEST_F(LevelTablesTest, AddNewServerDataStoresTheLevelsRecords) {
    MapData::ReceiveServerGameData({LevelRecord(1, 1)});
    MapData level;
    level.target = GoalTarget::Jelly;
    level.collectBlocks[0] = MapDataCollectBlock("J", 4);
    level.listBoardData[0]->jellyTile(2, 2) = true;
    level.AddNewSubMap();
    // Level 1 is already in the table, and adding does not overwrite an existing level.
    EXPECT_FALSE(MapData::AddNewServerData(1, level));
    ASSERT_TRUE(MapData::AddNewServerData(30, level));
    const auto& record = MapData::dicServerGameData.at(30);
    EXPECT_EQ(record->gid, 30);
    EXPECT_EQ(record->game_mode, 8);
    EXPECT_EQ(record->collect_data, "J:4");
    // The level has two boards, the second one added by AddNewSubMap, yet a single map record with
    // mid 1 is stored.
    ASSERT_EQ(MapData::dicArrayServerMapData.at(30).size(), 1u);
    EXPECT_EQ(MapData::dicArrayServerMapData.at(30)[0]->mid, 1);
    // Loading the stored level back checks the round trip: the jelly tile has to survive being
    // written to the map record and read again.
    auto back = MapData::Load(30);
    ASSERT_TRUE(back) << back.error();
    EXPECT_TRUE(back.value().listBoardData[0]->jellyTile(2, 2));

    MapData bad;
    // A tunnel value of 40 makes the board fail to be stored. The level record must then be absent
    // too, so that no level is left in the table without its maps.
    bad.listBoardData[0]->tunnel(0, 0) = 40;
    EXPECT_FALSE(MapData::AddNewServerData(31, bad));
    EXPECT_EQ(MapData::dicServerGameData.count(31), 0u);
}

TEST_F(LevelTablesTest, Queries) {
    // The res_level values 1 and 3 make a level hard and 2 does not, so hardness is not a simple
    // threshold.
    auto hard = LevelRecord(3, 1);
    hard->res_level = 1;
    auto harder = LevelRecord(4, 1, 9);
    harder->res_level = 3;
    auto soft = LevelRecord(5, 1, 2);
    soft->res_level = 2;
    MapData::ReceiveServerGameData({hard, harder, soft, LevelRecord(6, 1, 0, "N1:3,N0H:2"),
                                    LevelRecord(7, 1, 1, "N0W:2"), LevelRecord(8, 1, 0, "N0W,N1:2"),
                                    LevelRecord(9, 1, 0, "N0L:1:2,N0B:1")});
    EXPECT_EQ(MapData::GetGoalTarget(4), GoalTarget::Digging);
    EXPECT_EQ(MapData::GetGoalTarget(5), GoalTarget::Lollimere);
    // An id missing from the table is answered with the default, Score here and false in the
    // queries below, not with an error.
    EXPECT_EQ(MapData::GetGoalTarget(500), GoalTarget::Score);
    EXPECT_TRUE(MapData::IsHardLevel(3));
    EXPECT_TRUE(MapData::IsHardLevel(4));
    EXPECT_FALSE(MapData::IsHardLevel(5));
    EXPECT_FALSE(MapData::IsHardLevel(500));
    EXPECT_TRUE(MapData::IsCollectMakeSpecial(6));
    EXPECT_FALSE(MapData::IsCollectMakeSpecial(7));  // not a Score level
    EXPECT_FALSE(MapData::IsCollectMakeSpecial(8));  // "N0W" alone is no goal
    EXPECT_TRUE(MapData::IsCollectMakeSpecial(9));
    EXPECT_FALSE(MapData::IsCollectMakeSpecial(3));
    EXPECT_FALSE(MapData::IsCollectMakeSpecial(500));
    // An episode spans 45 levels, so the number is (level - 1) / 45 + 1: 45 gives 1, 46 gives 2
    // and 700 gives 16. Level 0 is answered with 1 as well.
    EXPECT_EQ(MapData::GetEpsidoeNoByLevel(1), 1);
    EXPECT_EQ(MapData::GetEpsidoeNoByLevel(45), 1);
    EXPECT_EQ(MapData::GetEpsidoeNoByLevel(46), 2);
    EXPECT_EQ(MapData::GetEpsidoeNoByLevel(700), 16);
    EXPECT_EQ(MapData::GetEpsidoeNoByLevel(0), 1);
}

// ---- the level model ----

TEST_F(LevelTablesTest, ResetAndCurrentSubBoard) {
    MapData m;
    m.moveCount = 3;
    m.target = GoalTarget::Jelly;
    m.collectBlocks[2] = MapDataCollectBlock("J", 2);
    m.AddNewSubMap();
    // Reset has to undo the extra board as well as the rules, so the level returns to one board
    // with the default moves, scores and empty goals.
    m.Reset();
    EXPECT_EQ(m.SubMapCount(), 1);
    EXPECT_EQ(m.target, GoalTarget::Score);
    EXPECT_EQ(m.moveCount, 30);
    EXPECT_EQ(m.scorePoint, (std::array<int32_t, 3>{1000, 3000, 5000}));
    for (const auto& c : m.collectBlocks) EXPECT_EQ(c, MapDataCollectBlock("", 0));
    EXPECT_FALSE(m.listBoardData[0]->isNewMap);

    m.AddNewSubMap();
    // Index 5 is past the two boards, and the lookup falls back to the first board instead of
    // failing.
    m.currentBoardDataIndex = 5;
    EXPECT_EQ(&m.CurrentMapBoardData(), m.listBoardData[0].get());
    m.currentBoardDataIndex = 1;
    EXPECT_EQ(&m.CurrentMapBoardData(), m.listBoardData[1].get());
    m.listBoardData.clear();
    // With no board left, asking for the current one creates it. The call changes the level, which
    // is why the count is 1 afterwards.
    EXPECT_TRUE(m.CurrentMapBoardData().isNewMap);
    EXPECT_EQ(m.SubMapCount(), 1);
}

TEST_F(LevelTablesTest, CellQueriesOutsideTheBoard) {
    // Coordinates run from 0 to 8. The Get queries tolerate cells outside and answer false or 0,
    // while direct access through chips throws, so code that probes neighbours at the edge needs
    // the Get form.
    MapBoardData b;
    b.chips(8, 8) = 4;
    EXPECT_FALSE(b.GetSlot(9, 0));
    EXPECT_FALSE(b.GetSlot(0, -1));
    EXPECT_TRUE(b.GetSlot(8, 8));
    EXPECT_EQ(b.GetChip(-1, 3), 0);
    EXPECT_EQ(b.GetChip(8, 8), 4);
    EXPECT_THROW(b.chips(9, 0), std::out_of_range);
}

TEST_F(LevelTablesTest, GoalCounts) {
    MapData m;
    m.collectBlocks[1] = MapDataCollectBlock("RB", 2);
    m.collectBlocks[2] = MapDataCollectBlock("N0D", 5);
    m.collectBlocks[3] = MapDataCollectBlock("RB", 7);
    // RB appears twice on purpose: the count comes from the first matching goal, 2, and is neither
    // the sum 9 nor the last value 7.
    EXPECT_EQ(m.GetRescueGingerManCount(), 2);
    EXPECT_EQ(m.GetBringDownCount(), 5);
    EXPECT_EQ(m.GetRescueBlockCount(), 0);
}

TEST_F(LevelTablesTest, MovingPartTrigger) {
    // The part sits at (2, 5), moves to (6, 5) and is 2 wide and 3 high. It reaches right and
    // towards lower y from its anchor, so it covers x 2 to 3 and y 3 to 5.
    MapDataMovingSlot m(2, 5, 6, 5, 2, 3);
    struct Cell { int x, y; bool hit; };
    for (Cell c : {Cell{2, 3, true}, Cell{3, 5, true}, Cell{4, 5, false}, Cell{2, 2, false}, Cell{2, 6, false}}) {
        // The trigger stays set once a cell is hit, so it has to be cleared before the next cell
        // is tried.
        m.TurnStartGamePlay();
        m.CheckTriggerCrushSlot(c.x, c.y);
        EXPECT_EQ(m.IsTriggerOnGamePlay(), c.hit) << c.x << "," << c.y;
    }
    m.MoveEndGamePlay();  // now at its target: the anchor is (6, 5)
    m.TurnStartGamePlay();
    // The covered area travels with the part: the old anchor cell no longer hits, while (7, 4)
    // lies within x 6 to 7 and y 3 to 5.
    m.CheckTriggerCrushSlot(2, 5);
    EXPECT_FALSE(m.isTrigger);
    m.CheckTriggerCrushSlot(7, 4);
    EXPECT_TRUE(m.isTrigger);

    int released = 0;
    m.listEffects.push_back([&] { ++released; });
    m.listEffects.push_back([&] { ++released; });
    // Starting a game runs each pending effect once, empties the list and drops the trigger left
    // by the hit on (7, 4).
    m.InitForGamePlay();
    EXPECT_EQ(released, 2);
    EXPECT_TRUE(m.listEffects.empty());
    EXPECT_FALSE(m.isMoveReverse);
    EXPECT_FALSE(m.isTrigger);
}

TEST_F(LevelTablesTest, RotatingPartCoverage) {
    auto covered = [](MapDataRotationSlot r) {
        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                // Clearing the trigger for each cell keeps one hit from marking the cells after
                // it. The part is taken by value, so the probing does not touch the caller's
                // object.
                r.TurnStartGamePlay();
                r.CheckTriggerCrushSlot(x, y);
                if (r.IsTriggerOnGamePlay()) cells.emplace_back(x, y);
            }
        return cells;
    };
    auto odd = covered(MapDataRotationSlot(false, 4, 4, 3, true));
    ASSERT_EQ(odd.size(), 9u);
    // Cells are collected by rising x and then rising y, so the first and last entries are
    // opposite corners. Size 3 around (4, 4) reaches one cell each way, from 3 to 5.
    EXPECT_EQ(odd.front(), std::make_pair(3, 3));
    EXPECT_EQ(odd.back(), std::make_pair(5, 5));
    // An even size has no middle cell, so the given position is the corner with the highest
    // coordinates: size 2 at (4, 4) covers 3 to 4 on both axes.
    auto even = covered(MapDataRotationSlot(true, 4, 4, 2, true));
    ASSERT_EQ(even.size(), 4u);
    EXPECT_EQ(even.front(), std::make_pair(3, 3));
    EXPECT_EQ(even.back(), std::make_pair(4, 4));
}

// ---- editor edits ----

TEST_F(LevelTablesTest, SetChipByKind) {
    struct Case { ChipType kind; int chips; Powerup power; };
    const std::vector<Case> cases = {
        {ChipType::None, 0, Powerup::None},           {ChipType::SimpleChip, 3, Powerup::None},
        {ChipType::BringDown, 0, Powerup::BringDownObject}, {ChipType::SimpleBomb, 3, Powerup::SimpleBomb},
        {ChipType::RainbowBomb, 0, Powerup::RainbowBomb},   {ChipType::HBomb, 3, Powerup::ColorHBomb},
        {ChipType::VBomb, 3, Powerup::ColorVBomb},         {ChipType::CandyChip, 0, Powerup::CandyChip},
        {ChipType::ChamelonChip, 0, Powerup::Chameleon},   {ChipType::OreoCracker, 0, Powerup::OreoCracker},
        {ChipType::Empty, -1, Powerup::None},
        // kinds the editor cannot place leave the cell's chip as it was
        {ChipType::CrossBomb, 5, Powerup::ColorVBomb},     {ChipType::NumberChocolate, 5, Powerup::ColorVBomb},
    };
    for (const Case& c : cases) {
        MapBoardData b;
        // The cell starts with a chip, a power-up and a block unlike the expected ones, so a field
        // that SetChip fails to write shows up. The colour passed is 3, and kinds without a colour
        // end with chip 0.
        b.chips(1, 1) = 5;
        b.powerUps(1, 1) = static_cast<int>(Powerup::ColorVBomb);
        b.SetBlock(1, 1, IBlockType::Crow);
        b.SetChip(1, 1, c.kind, 3);
        EXPECT_EQ(b.chips(1, 1), c.chips) << ToString(c.kind);
        EXPECT_EQ(b.powerUps(1, 1), static_cast<int>(c.power)) << ToString(c.kind);
        // The crow is removed for the kinds that cannot be placed too, although their chip and
        // power-up stay.
        EXPECT_EQ(b.blocks(1, 1), IBlockType::None) << ToString(c.kind);
    }
    MapBoardData b;
    // Not every block gives way to a new chip: the chocolate jail remains where the crow was
    // cleared.
    b.SetBlock(2, 2, IBlockType::ChocolateJail);
    b.SetChip(2, 2, ChipType::HBomb, 3);
    EXPECT_EQ(b.blocks(2, 2), IBlockType::ChocolateJail);
}

TEST_F(LevelTablesTest, RescueRailAndGeneratorEdits) {
    MapBoardData b;
    b.SetRescueBear(3, 3, 2, 4);
    EXPECT_EQ(b.rescueGinerManSize(3, 3), RescueGingerManSize::Size2x4);
    // There is no 5 by 5 size, and asking for one clears the size set before instead of keeping
    // it.
    b.SetRescueBear(3, 3, 5, 5);
    EXPECT_EQ(b.rescueGinerManSize(3, 3), RescueGingerManSize::Null);
    b.SetRescueBear(3, 3, 8, 4);
    b.RemoveRescueBear(3, 3);
    EXPECT_EQ(b.rescueGinerManSize(3, 3), RescueGingerManSize::Null);

    b.SetRailNextPosition(1, 1, 2, 1);
    b.SetRailNextPosition(1, 1, 1, 2);  // replaced in place
    // The image is set by hand so that RemoveRail has something to reset; it must clear the rail
    // flag, the image and the link to the next cell together.
    b.railImage(1, 1) = 5;
    EXPECT_EQ(b.dicRailNextPosition.Count(), 1u);
    EXPECT_EQ(*b.dicRailNextPosition.Find(BoardPosition(1, 1)), BoardPosition(1, 2));
    b.RemoveRail(1, 1);
    EXPECT_FALSE(b.rail(1, 1));
    EXPECT_EQ(b.railImage(1, 1), 0);
    EXPECT_TRUE(b.dicRailNextPosition.Empty());

    const BoardPosition pos(4, 8);
    b.AddGeneratorDropList(pos);
    // Changing one entry marks the list, so a second AddGeneratorDropList that rebuilt it would be
    // noticed.
    b.dicGeneratorDropBlock.Find(pos)->dropBlocks[1] = MapDataDropBlock(ChipType::HBomb, 2);
    b.AddGeneratorDropList(pos);  // an existing list is kept
    EXPECT_EQ(b.dicGeneratorDropBlock.Find(pos)->dropBlocks[1], MapDataDropBlock(ChipType::HBomb, 2));
    EXPECT_EQ(b.dicGeneratorDropBlock.Find(pos)->generatorParseX, 4);
    // The text 0 stands for a random drop. It replaces the one fixed entry, after which the whole
    // list counts as random.
    EXPECT_TRUE(b.SetGeneratorDropBlock(pos, 1, "0"));
    EXPECT_TRUE(b.dicGeneratorDropBlock.Find(pos)->IsAllRandomValue());
    EXPECT_FALSE(b.SetGeneratorDropBlock(pos, 7, "N1"));
    // No drop list exists at (5, 8), and setting an entry there fails without creating one. The
    // list must be added first.
    EXPECT_FALSE(b.SetGeneratorDropBlock(BoardPosition(5, 8), 0, "N7"));
    EXPECT_FALSE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(5, 8)));
    b.RemoveGeneratorDropList(pos);
    EXPECT_TRUE(b.dicGeneratorDropBlock.Empty());

    // Unlike the plain drop list, the special one is created by the first entry set in it. Places
    // run from 0 to 26, so 27 is refused, as is a negative probability.
    EXPECT_TRUE(b.SetGeneratorSpecialDropBlock(pos, 26, "N0R", 12));
    const MapDataGeneratorSpecialDrop* s = b.dicGeneratorSpecialDropBlock.Find(pos);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->dropBlocks[26], MapDataDropProbBlock(ChipType::ChamelonChip, 0, 12));
    // Setting an entry with probability 12 leaves totalProb at 0, so it cannot be read as the sum
    // of the entries after an edit.
    EXPECT_EQ(s->totalProb, 0);
    EXPECT_FALSE(b.SetGeneratorSpecialDropBlock(pos, 27, "N1", 1));
    EXPECT_FALSE(b.SetGeneratorSpecialDropBlock(pos, 0, "N1", -1));
    b.RemoveGeneratorSpecialDropList(pos);
    EXPECT_TRUE(b.dicGeneratorSpecialDropBlock.Empty());
}

TEST_F(LevelTablesTest, MovingAndRotatingPartEdits) {
    MapBoardData b;
    // The arguments after the position are direction, width, height and distance. Direction 3
    // lowers y, so 7 - 3 gives a target y of 4.
    b.AddMovingSlot(2, 7, 3, 2, 2, 3);
    ASSERT_EQ(b.listMovingSlot.size(), 1u);
    EXPECT_EQ(b.listMovingSlot[0].targetX, 2);
    EXPECT_EQ(b.listMovingSlot[0].targetY, 4);
    // A start cell holds one moving part, and a second one at (2, 7) is ignored.
    b.AddMovingSlot(2, 7, 0, 1, 1, 1);
    EXPECT_EQ(b.listMovingSlot.size(), 1u);
    // Directions 0, 1 and 2 add to x, add to y and subtract from x, here by 2 cells. An unknown
    // direction such as -1 leaves the target on the start cell.
    b.AddMovingSlot(1, 1, 0, 1, 1, 2);
    b.AddMovingSlot(1, 2, 1, 1, 1, 2);
    b.AddMovingSlot(5, 5, 2, 1, 1, 2);
    b.AddMovingSlot(6, 6, -1, 1, 1, 2);
    EXPECT_EQ(b.listMovingSlot[1].targetX, 3);
    EXPECT_EQ(b.listMovingSlot[2].targetY, 4);
    EXPECT_EQ(b.listMovingSlot[3].targetX, 3);
    EXPECT_EQ(b.listMovingSlot[4].targetX, 6);
    EXPECT_EQ(b.listMovingSlot[4].targetY, 6);
    b.RemoveMovingSlot(2, 7);
    EXPECT_EQ(b.listMovingSlot.size(), 4u);

    b.AddRotationSlot(false, 4, 4, 3, true);
    // A centre already in use keeps its first part, so the size remains 3.
    b.AddRotationSlot(true, 4, 4, 2, false);
    ASSERT_EQ(b.listRotationSlot.size(), 1u);
    EXPECT_EQ(b.listRotationSlot[0].size, 3);
    b.RemoveRotationSlot(4, 4);
    EXPECT_TRUE(b.listRotationSlot.empty());
}

TEST_F(LevelTablesTest, SubBoardEdits) {
    MapData m;
    // A level keeps at least one board, so removing the last one does nothing.
    m.RemoveSubMap(0);
    EXPECT_EQ(m.SubMapCount(), 1);
    m.AddNewSubMap();
    m.AddNewSubMap();
    EXPECT_TRUE(m.listBoardData[2]->isNewMap);
    // The list holds pointers, so a board keeps its address when others are removed and can be
    // recognised by it after the shift.
    MapBoardData* second = m.listBoardData[1].get();
    m.currentBoardDataIndex = 2;
    m.currentLineDataIndex = 4;
    m.RemoveSubMap(3);
    EXPECT_EQ(m.SubMapCount(), 3);
    m.RemoveSubMap(-1);
    EXPECT_EQ(m.SubMapCount(), 3);
    // Removing a board also sets both editor indices to 0, since the old board index 2 would now
    // lie past the end.
    m.RemoveSubMap(0);
    EXPECT_EQ(m.SubMapCount(), 2);
    EXPECT_EQ(m.listBoardData[0].get(), second);
    EXPECT_EQ(m.currentBoardDataIndex, 0);
    EXPECT_EQ(m.currentLineDataIndex, 0);

    m.currentBoardDataIndex = 1;
    MapBoardData* current = m.listBoardData[1].get();
    m.SetCurrentOneMap();
    ASSERT_EQ(m.SubMapCount(), 1);
    EXPECT_EQ(m.listBoardData[0].get(), current);

    m.MapToolReset();
    EXPECT_EQ(m.collectBlocks[0], MapDataCollectBlock("O2.1", 555));
    const MapBoardData& b = m.CurrentMapBoardData();
    // The reset board gets a drop list in each of the nine columns of row 8.
    EXPECT_EQ(b.dicGeneratorDropBlock.Count(), 9u);
    for (int x = 0; x < 9; ++x) EXPECT_TRUE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(x, 8)));
}

TEST_F(LevelTablesTest, CopyAndPasteOntoAnotherLevel) {
    auto to = LevelRecord(10, 1, 0, "N1:1");
    auto from = LevelRecord(20, 3, 8, "J:6");
    MapData::ReceiveServerGameData({to, from});
    auto toMap = MapRecord(10, 1, "N1");
    MapData::ReceiveServerMapData({toMap, MapRecord(20, 1, "N2:J"), MapRecord(20, 2, "N3:J"), MapRecord(20, 3, "N4:J")});
    MapData::hooks.isMapToolScene = [] { return true; };
    auto editorLevel = MapData::Load(10);
    ASSERT_TRUE(editorLevel);
    // The paste works on the level open in the editor, so main has to hold level 10 before the
    // call.
    MapData::main = std::make_shared<MapData>(editorLevel.take());

    std::vector<int> switched;
    MapData::hooks.changeMapToolLevel = [&](int gid) {
        switched.push_back(gid);
        // the editor sees the pasted records under its own level id
        EXPECT_EQ(MapData::dicServerGameData.at(10)->collect_data, "J:6");
        EXPECT_EQ(MapData::dicServerGameData.at(10)->gid, 10);
        EXPECT_EQ(MapData::dicArrayServerMapData.at(10).size(), 3u);
        EXPECT_EQ(MapData::dicArrayServerMapData.at(10)[2]->gid, 10);
        // The level must be loaded inside the hook, while the tables still hold the pasted
        // records. After the paste returns, the same call would load level 10's own data.
        MapData::main = std::make_shared<MapData>(MapData::Load(gid).take());
    };
    ASSERT_TRUE(MapData::CopyAndPasteGameData(10, 20));
    EXPECT_EQ(switched, std::vector<int>{10});
    const MapData& pasted = *MapData::main;
    EXPECT_EQ(pasted.target, GoalTarget::Jelly);
    ASSERT_EQ(pasted.SubMapCount(), 3);
    EXPECT_EQ(pasted.listBoardData[2]->chips(0, 0), 4);
    // Level 10 has one map record of its own, and the count stays 1 despite three pasted boards.
    // The boards beyond it are the ones marked as new.
    EXPECT_EQ(pasted.receivedServerMapCount, 1);
    EXPECT_FALSE(pasted.listBoardData[0]->isNewMap);
    EXPECT_TRUE(pasted.listBoardData[1]->isNewMap);
    EXPECT_TRUE(pasted.listBoardData[2]->isNewMap);
    // the tables hold their own records again
    EXPECT_EQ(MapData::dicServerGameData.at(10), to);
    ASSERT_EQ(MapData::dicArrayServerMapData.at(10).size(), 1u);
    EXPECT_EQ(MapData::dicArrayServerMapData.at(10)[0], toMap);
    // Giving the pasted records the id 10 must not leak into the source level, whose record still
    // carries 20.
    EXPECT_EQ(MapData::dicArrayServerMapData.at(20)[0]->gid, 20);

    // Level 11 has no record to paste onto, so the call is refused.
    EXPECT_FALSE(MapData::CopyAndPasteGameData(11, 20));
}

}  // namespace
