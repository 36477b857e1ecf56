// The level record: goals, mode options, the record fields and their JSON form.
#include "LevelModelCompare.h"
#include "LevelTestSupport.h"

namespace {

// A single map with no texts at all. Its empty board reads as a full board of random chips, with a
// warning but no error, so these tests can look at the level record alone.
std::vector<std::shared_ptr<PacketGameMapData>> OneMap(int gid) {
    auto m = std::make_shared<PacketGameMapData>();
    m->gid = gid;
    m->mid = 1;
    return {m};
}

// Reads a level from its record, writes it and reads the written record back.
void RoundTrip(const PacketGameLevelData& record, const std::function<void(const MapData&)>& check,
               const std::function<void(const PacketGameLevelData&)>& checkWritten) {
    auto first = MapData::FromRecords(record, OneMap(record.gid));
    // A failed ASSERT leaves only this helper and not the calling test, but it does keep the lines
    // below from using a result that holds an error.
    ASSERT_TRUE(first) << first.error();
    check(first.value());
    // Writes from the model and not from the input record, so checkWritten sees the normal form of
    // the text, which may differ from what was read.
    auto written = PacketGameLevelData::FromMapData(first.value());
    ASSERT_TRUE(written) << written.error();
    checkWritten(written.value());
    // The same map text goes into both reads, so a difference found below can only come from the
    // level record.
    auto second = MapData::FromRecords(written.value(), OneMap(record.gid));
    ASSERT_TRUE(second) << second.error();
    // Catches what the two callbacks do not look at: a field lost in writing shows up here as a
    // difference.
    EXPECT_EQ(levelcompare::CompareLevels(first.value(), second.value()), "");
}

// The numeric fields get different values, so two that were mixed up in reading or writing would
// be noticed.
PacketGameLevelData Record(int mode, const std::string& collect, const std::string& param) {
    PacketGameLevelData r;
    r.gid = 12;
    r.game_mode = mode;
    r.move_count = 25;
    r.map_count = 1;
    r.res_level = 3;
    r.res_star = 2;
    r.star_point_1 = 1000;
    r.star_point_2 = 2000;
    r.star_point_3 = 3000;
    r.collect_data = collect;
    r.map_mode = param;
    return r;
}

using LevelRecordTest = LevelTest;

TEST_F(LevelRecordTest, RecordFieldsAreReadAndWritten) {
    RoundTrip(
        Record(8, "J:12", ""),
        [](const MapData& m) {
            EXPECT_EQ(m.gid, 12);
            EXPECT_EQ(m.target, GoalTarget::Jelly);
            EXPECT_EQ(m.moveCount, 25);
            // One move_count in the record fills both move fields of the model.
            EXPECT_EQ(m.orgMoveCount, 25);
            EXPECT_EQ(m.receivedServerMapCount, 1);
            EXPECT_EQ(m.bonusOpenConditionLevel, 3);
            EXPECT_EQ(m.bonusOpenConditionStarCount, 2);
            EXPECT_EQ(m.scorePoint, (std::array<int32_t, 3>{1000, 2000, 3000}));
            EXPECT_FALSE(m.isNewLevel);
            EXPECT_EQ(m.SubMapCount(), 1);
        },
        [](const PacketGameLevelData& w) {
            EXPECT_EQ(w.gid, 12);
            EXPECT_EQ(w.game_mode, 8);
            EXPECT_EQ(w.map_count, 1);
            // Record sets neither ab_test nor arrival_time, so what is seen here are the defaults
            // of the written record.
            EXPECT_EQ(w.ab_test, "a");
            EXPECT_EQ(w.arrival_time, 0);
            EXPECT_EQ(w.collect_data, "J:12");
        });
}

TEST_F(LevelRecordTest, GoalsKeepTheirPlaces) {
    RoundTrip(
        Record(0, "N1:10,,O1:5", ""),
        [](const MapData& m) {
            EXPECT_EQ(m.collectBlocks[0], MapDataCollectBlock("N1", 10));
            // An empty slot between two goals is kept as an empty goal of count 0, so O1 stays at
            // index 2 and does not move up to 1.
            EXPECT_EQ(m.collectBlocks[1], MapDataCollectBlock("", 0));
            EXPECT_EQ(m.collectBlocks[2], MapDataCollectBlock("O1", 5));
        },
        [](const PacketGameLevelData& w) { EXPECT_EQ(w.collect_data, "N1:10,,O1:5"); });
    // Empty slots at the end are not written: the comma after "O13:2" is gone, while the one
    // between goals in the case above stays.
    RoundTrip(Record(0, "O2.1:555,N0H:3,RB:1,O13:2,", ""), [](const MapData&) {},
              [](const PacketGameLevelData& w) { EXPECT_EQ(w.collect_data, "O2.1:555,N0H:3,RB:1,O13:2"); });
}

// The text in written is what the writer gives for the model, which is not always the text that
// was read.
struct ModeCase {
    int mode;
    std::string param;
    std::string written;
    std::function<void(const MapData&)> check;
};

TEST_F(LevelRecordTest, ModeOptionsByMode) {
    // Which options count depends on the mode, and the others leave their defaults: KeepShow 3,
    // Prob 33/33/34 and Direction 1. A short list fills up from the defaults, so "Prob:60" becomes
    // 60/33/34, with no need to add up to 100. A long one is cut, so the seventh ThrowProb weight
    // is lost. The writer names the options of the mode even when the text left them out.
    const std::vector<ModeCase> cases = {
        // Options of other modes are not read.
        {0, "ReducingMoveCount:3,KeepShow:2,Prob:50/25/25", "ReducingMoveCount:3,",
         [](const MapData& m) {
             EXPECT_EQ(m.reducingMoveCount, 3);
             EXPECT_EQ(m.keepShowBringDownObjectCount, 3);
             EXPECT_EQ(m.dropBringDownProb, (std::array<int32_t, 3>{33, 33, 34}));
         }},
        {1, "KeepShow:2,Prob:50/25/25", "KeepShow:2,Prob:50/25/25",
         [](const MapData& m) {
             EXPECT_EQ(m.keepShowBringDownObjectCount, 2);
             EXPECT_EQ(m.dropBringDownProb, (std::array<int32_t, 3>{50, 25, 25}));
         }},
        {10, "Prob:60", "KeepShow:3,Prob:60/33/34",
         [](const MapData& m) { EXPECT_EQ(m.dropBringDownProb, (std::array<int32_t, 3>{60, 33, 34})); }},
        {3, "ThrowProb:1/2/3/4/5/6/7", "ThrowProb:1/2/3/4/5/6",
         [](const MapData& m) { EXPECT_EQ(m.bossThrowObsProbs, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6})); }},
        {3, "", "ThrowProb:0/0/0/0/0/0", [](const MapData&) {}},
        {9, "Direction:3", "Direction:3", [](const MapData& m) { EXPECT_EQ(m.diggingScrollDirection, 3); }},
        {9, "ReducingMoveCount:2,Direction:4", "ReducingMoveCount:2,Direction:4",
         [](const MapData& m) { EXPECT_EQ(m.reducingMoveCount, 2); }},
        {8, "Unknown:4,Direction:2", "", [](const MapData& m) { EXPECT_EQ(m.diggingScrollDirection, 1); }},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.param);
        // RoundTrip also reads the written text again, so a form such as "ReducingMoveCount:3,"
        // with its comma at the end has to be readable.
        RoundTrip(Record(c.mode, "N1:5", c.param), c.check,
                  [&](const PacketGameLevelData& w) { EXPECT_EQ(w.map_mode, c.written); });
    }
}

// The message may be just a part of the error text, so a case need not repeat the level number and
// field name in front.
struct BadRecord {
    std::string name;
    std::function<void(PacketGameLevelData&)> edit;
    std::string message;
};

TEST_F(LevelRecordTest, MalformedRecordsAreRefused) {
    // Numbering differs between messages. Goals count from 0, so the fifth goal is "goal 4", while
    // weights count from 1, so the first is "Prob weight 1". The count "ten" first reads as 0 and
    // is then refused by the range 1..9999, which is why its message speaks of count 0.
    const std::vector<BadRecord> cases = {
        {"fifth_goal", [](PacketGameLevelData& r) { r.collect_data = "N1:1,N2:2,N3:3,N4:4,N5:5"; },
         "level 12: collect_data: goal 4 \"N5:5\": a level has at most 4 goals"},
        {"goal_no_count", [](PacketGameLevelData& r) { r.collect_data = "N1"; }, "goal 0 \"N1\": is not code:count"},
        {"goal_too_many_parts", [](PacketGameLevelData& r) { r.collect_data = "N1:2:3"; }, "is not code:count"},
        {"goal_unknown", [](PacketGameLevelData& r) { r.collect_data = "N1:2,X9:5"; }, "goal 1 \"X9:5\": unknown goal code \"X9\""},
        {"goal_no_code", [](PacketGameLevelData& r) { r.collect_data = ":5"; }, "unknown goal code \"\""},
        {"goal_zero", [](PacketGameLevelData& r) { r.collect_data = "N1:0"; }, "count 0 out of range 1..9999"},
        {"goal_text_count", [](PacketGameLevelData& r) { r.collect_data = "N1:ten"; }, "count 0 out of range"},
        {"direction", [](PacketGameLevelData& r) { r.game_mode = 9; r.map_mode = "Direction:7"; },
         "map_mode: Direction 7 out of range 1..4"},
        {"keep_show", [](PacketGameLevelData& r) { r.game_mode = 1; r.map_mode = "KeepShow:500"; }, "KeepShow 500 out of range"},
        {"prob", [](PacketGameLevelData& r) { r.game_mode = 1; r.map_mode = "Prob:-1/2/3"; }, "Prob weight 1 -1 out of range"},
        {"reducing", [](PacketGameLevelData& r) { r.map_mode = "ReducingMoveCount:-4"; }, "ReducingMoveCount -4"},
        {"mode", [](PacketGameLevelData& r) { r.game_mode = 12; }, "level 12: game_mode 12 out of range -1..10"},
        {"moves", [](PacketGameLevelData& r) { r.move_count = -1; }, "move_count -1 out of range 0..999"},
        {"map_count", [](PacketGameLevelData& r) { r.map_count = 150; }, "map_count 150 out of range 0..99"},
        {"stars", [](PacketGameLevelData& r) { r.star_point_2 = -5; }, "star_point_2 -5"},
        {"gid", [](PacketGameLevelData& r) { r.gid = 0; }, "gid 0 out of range"},
    };
    for (const BadRecord& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a valid record each time, so the single edit is the only reason for a
        // refusal.
        PacketGameLevelData r = Record(0, "N1:5", "");
        c.edit(r);
        // Cleared for each case, because the count below is about this one read.
        errors.clear();
        auto m = MapData::FromRecords(r, OneMap(12));
        ASSERT_FALSE(m);
        EXPECT_NE(m.error().find(c.message), std::string::npos) << m.error();
        // A refused level is logged once, not again at each step the error passes through.
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(LevelRecordTest, MapErrorsNameTheLevelAndMap) {
    auto maps = OneMap(12);
    auto second = std::make_shared<PacketGameMapData>();
    second->gid = 12;
    second->mid = 2;
    // The fifth token has index 4, which is x = 4 on the bottom row, so the message names cell (4,
    // 0). The first map reads without error, and the bad one is named by its number.
    second->board_data = "R,R,R,R,N8";
    maps.push_back(second);
    auto m = MapData::FromRecords(Record(0, "N1:5", ""), maps);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error(), "level 12: map 2: board_data: cell (4, 0) \"N8\": chip colour 8 out of range 0..6");
}

// The writer applies the same limits as the reader, so it gives an error for a model whose text
// could not be read back.
TEST_F(LevelRecordTest, LevelWriterRefusesWhatTheTextCannotCarry) {
    struct Case {
        std::function<void(MapData&)> edit;
        std::string message;
    };
    // The messages use the numbering of the text, not of the arrays: dropBringDownProb[1] is "Prob
    // weight 2" and scorePoint[2] is "star_point_3", though collectBlocks[1] is "goal 1". The
    // Direction and Prob cases also set the target, because those options belong to certain modes
    // only.
    const std::vector<Case> cases = {
        {[](MapData& m) { m.collectBlocks[1] = MapDataCollectBlock("N1", -3); }, "collect_data: goal 1: count -3"},
        {[](MapData& m) { m.collectBlocks[0] = MapDataCollectBlock("Q7", 3); }, "unknown goal code \"Q7\""},
        {[](MapData& m) { m.collectBlocks[0] = MapDataCollectBlock("N1", 10000); }, "count 10000 out of range 1..9999"},
        {[](MapData& m) { m.moveCount = 5000; }, "move_count 5000"},
        {[](MapData& m) { m.target = static_cast<GoalTarget>(20); }, "game_mode 20"},
        {[](MapData& m) { m.target = GoalTarget::Digging; m.diggingScrollDirection = 0; }, "map_mode: Direction 0"},
        {[](MapData& m) { m.target = GoalTarget::BringDown; m.dropBringDownProb[1] = -1; }, "Prob weight 2 -1"},
        {[](MapData& m) { m.reducingMoveCount = -1; }, "ReducingMoveCount -1"},
        {[](MapData& m) { m.scorePoint[2] = -1; }, "star_point_3 -1"},
    };
    for (const Case& c : cases) {
        MapData m;
        m.gid = 4;
        c.edit(m);
        auto r = PacketGameLevelData::FromMapData(m);
        ASSERT_FALSE(r) << c.message;
        // Searching backwards from position 0 can match only at the very start, so this requires
        // the error to begin with the level number.
        EXPECT_EQ(r.error().rfind("level 4: ", 0), 0u) << r.error();
        EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    }
    // A goal of count 0 is no goal and is left out.
    MapData m;
    // The reader refuses "N1:0", so writing a count of 0 would give a text that cannot be read.
    // The slot is left empty instead, and its comma keeps the second goal at index 1.
    m.collectBlocks[0] = MapDataCollectBlock("N1", 0);
    m.collectBlocks[1] = MapDataCollectBlock("N2", 4);
    EXPECT_EQ(m.GetCollectJsonFormat().value(), ",N2:4");
}

// ---- JSON form ----

TEST_F(LevelRecordTest, JsonKeepsKeyOrderAndDefaults) {
    PacketGameLevelData r = Record(1, "N0D:3", "KeepShow:2,Prob:40/30/30");
    // Compares the dumped text and not the parsed values, since a comparison of values could miss
    // a change in the order of the keys.
    EXPECT_EQ(r.ToJson().dump(),
              "{\"gid\":12,\"game_mode\":1,\"move_count\":25,\"map_count\":1,\"res_level\":3,\"res_star\":2,"
              "\"star_point_1\":1000,\"star_point_2\":2000,\"star_point_3\":3000,\"collect_data\":\"N0D:3\","
              "\"map_mode\":\"KeepShow:2,Prob:40/30/30\",\"ab_test\":\"a\",\"arrival_time\":0}");
    auto back = PacketGameLevelData::FromJson(r.ToJson());
    ASSERT_TRUE(back);
    // Equality of the whole record covers each field that takes part in its comparison, without
    // naming them here.
    EXPECT_EQ(back.value(), r);

    PacketGameMapData m;
    m.gid = 3;
    m.mid = 2;
    m.board_data = "R";
    // Texts that were never set are still written, as empty strings, so all the keys are present.
    EXPECT_EQ(m.ToJson().dump(),
              "{\"gid\":3,\"mid\":2,\"road\":\"\",\"board_data\":\"R\",\"moving\":\"\",\"rotation\":\"\","
              "\"drop_block_prob\":\"\",\"drop\":\"\",\"map_param\":\"\"}");
    EXPECT_EQ(PacketGameMapData::FromJson(m.ToJson()).value(), m);

    // Missing keys and nulls keep the defaults: a level without "move_count" has 0 moves.
    auto partial = PacketGameLevelData::FromJson(nlohmann::ordered_json::parse(R"({"gid": 5, "collect_data": null})"));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial.value().gid, 5);
    EXPECT_EQ(partial.value().move_count, 0);
    EXPECT_EQ(partial.value().ab_test, "a");
    // A null is treated like a missing key and not as a value of the wrong type.
    EXPECT_EQ(partial.value().collect_data, "");
    // A number written with a decimal point is accepted for an integer field as long as its value
    // is whole.
    EXPECT_EQ(PacketGameLevelData::FromJson(nlohmann::ordered_json::parse(R"({"gid": 7.0})")).value().gid, 7);
}

TEST_F(LevelRecordTest, JsonWithWrongTypesIsRefused) {
    // Each text is valid JSON, so the refusal comes from the record and not from the parser. A
    // text such as "12" is not turned into a number. There are two range messages: 1e12 is a
    // floating-point value and "is not a 32-bit integer", while 5000000000 is an integer above
    // 2147483647 and is "out of 32-bit range".
    const std::vector<std::pair<std::string, std::string>> level = {
        {R"([1, 2])", "level record is not a JSON object"},
        {R"({"gid": "12"})", "gid \"12\" is not a number"},
        {R"({"gid": 12.5})", "gid 12.5 is not a 32-bit integer"},
        {R"({"move_count": 1e12})", "is not a 32-bit integer"},
        {R"({"map_count": 5000000000})", "map_count 5000000000 out of 32-bit range"},
        {R"({"star_point_1": -3000000000})", "out of 32-bit range"},
        {R"({"collect_data": 5})", "collect_data 5 is not a text"},
    };
    for (const auto& [text, message] : level) {
        auto r = PacketGameLevelData::FromJson(nlohmann::ordered_json::parse(text));
        ASSERT_FALSE(r) << text;
        EXPECT_NE(r.error().find(message), std::string::npos) << r.error();
    }
    auto map = PacketGameMapData::FromJson(nlohmann::ordered_json::parse(R"({"gid": 1, "board_data": ["R"]})"));
    ASSERT_FALSE(map);
    // The error shows the refused value as JSON, here the whole array, to make it easy to find in
    // the data.
    EXPECT_NE(map.error().find("board_data [\"R\"] is not a text"), std::string::npos) << map.error();
}

}  // namespace
