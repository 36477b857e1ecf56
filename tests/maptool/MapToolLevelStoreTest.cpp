// The editor's level store over a folder of level tables: the replies to its requests, the
// staged save of a level with its maps, and the pair of files that is never left half-written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/level/TableText.h"
#include "maptool/MapToolLevelStore.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using vantrel::qm::maptool::MapToolLevelStore;

// Drives the level store directly with JSON requests and compares its replies, its in-memory
// tables and the text of its two files. The fixture writes a small pair of tables and keeps their
// text, which the tests of refused or interrupted saves compare with the files byte for byte. A
// save is a chain: save_game announces a map_count, save_map requests follow, and the files change
// only when that many maps have come. Tests that save in a loop call SetUp again and open a new
// store for each case, so one case's writes don't reach the next. The last test runs the same
// requests over the shipped tables.
std::string StoreTestRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. Binary mode here and in the reader keeps line ends untranslated, so
// texts can be compared byte for byte on any platform.
void StoreTestWrite(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The arrival_time of 7 is there to be missed: requests leave the field out, so a saved level that
// still shows 7 must have taken it from the old table. The default of 20 moves differs from the
// counts the tests save, which tells an old record from a new one.
Json LevelRecord(int gid, int mapCount, int moves = 20) {
    PacketGameLevelData p;
    p.gid = gid;
    p.map_count = mapCount;
    p.move_count = moves;
    p.collect_data = "N1:12";
    p.arrival_time = 7;
    return p.ToJson();
}

// Tests pass another road text to tell a replaced map from the one it replaced.
Json MapRecord(int gid, int mid, const std::string& road = "-1-1:-1-1") {
    PacketGameMapData p;
    p.gid = gid;
    p.mid = mid;
    p.road = road;
    p.board_data = "R,R,R";
    p.drop_block_prob = "25,25,25,25,0,0";
    return p.ToJson();
}

// A request as the editor sends it: the record's fields and the packet's own, without the
// table's own arrival_time.
Json Request(Json record, const std::string& type = "") {
    // The record is a by-value copy, so the erase doesn't touch the caller's JSON. On a record
    // without the key, such as the load requests, it does nothing.
    record.erase("arrival_time");
    record["device"] = "pc";
    record["access_token"] = "";
    if (!type.empty()) record["type"] = type;
    return record;
}

// Asks for all maps of the level to be dropped, with del set and 999999 in place of a real mid.
// Like other map requests it is staged and needs the level record first. New maps sent after it
// are numbered from 1 again.
Json ClearAll(int gid) { return Request(Json{{"del", 1}, {"gid", gid}, {"mid", 999999}}); }

class MapToolLevelStoreTest : public ::testing::Test {
protected:
    // Also called by the tests themselves to start a case over. It rewrites the two tables but
    // removes no other file, so a leftover temporary would still be there for the next open. The
    // map counts 1, 3 and 1 have to match the five map records below.
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        // Level 1 with one map, level 2 with three, level 3 with one.
        Json levels = Json::array({LevelRecord(1, 1), LevelRecord(2, 3), LevelRecord(3, 1)});
        Json maps = Json::array({MapRecord(1, 1), MapRecord(2, 1), MapRecord(2, 2), MapRecord(2, 3), MapRecord(3, 1)});
        levelText = LevelTableText(levels);
        mapText = LevelTableText(maps);
        StoreTestWrite(folder.Path() / "LevelData", levelText);
        StoreTestWrite(folder.Path() / "MapData", mapText);
    }

    // Returns null after a failed open, so callers assert on the result before using it. Opening
    // can itself change the folder: it finishes or drops a replace that was cut short.
    std::unique_ptr<MapToolLevelStore> OpenStore() {
        auto opened = MapToolLevelStore::Open(folder.Path());
        EXPECT_TRUE(opened) << opened.error();
        return opened ? opened.take() : nullptr;
    }

    Json FileTable(const char* name) { return Json::parse(StoreTestRead(folder.Path() / name)); }

    // The (gid, mid) pairs of the map file, in file order.
    std::vector<std::pair<int, int>> FileMids() {
        std::vector<std::pair<int, int>> out;
        for (const auto& m : FileTable("MapData")) out.emplace_back(m["gid"].get<int>(), m["mid"].get<int>());
        return out;
    }

    // Compares the text rather than parsed JSON, so a rewrite that changed only spacing or key
    // order would fail too.
    void ExpectFilesUnchanged() {
        EXPECT_EQ(StoreTestRead(folder.Path() / "LevelData"), levelText);
        EXPECT_EQ(StoreTestRead(folder.Path() / "MapData"), mapText);
    }

    testsupport::TempFolder folder{"vex-level-store"};
    std::string levelText, mapText;
};

TEST_F(MapToolLevelStoreTest, LoadsAnswerWithTheTablesOrOneLevel) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    struct Case {
        const char* subUrl;
        Json request;
        const char* key;
        std::vector<std::pair<int, int>> records;  // gid, mid (0 for level records)
    };
    // Without a gid the whole table comes back; with one, just that level's records. The unknown
    // gid 99 gives an empty list, not an error.
    const std::vector<Case> cases = {
        {"load_game", Request(Json::object()), "game", {{1, 0}, {2, 0}, {3, 0}}},
        {"load_game", Request(Json{{"gid", 2}}), "game", {{2, 0}}},
        {"load_game", Request(Json{{"gid", 99}}), "game", {}},
        {"load_map", Request(Json::object()), "map", {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}}},
        {"load_map", Request(Json{{"gid", 2}}), "map", {{2, 1}, {2, 2}, {2, 3}}},
        {"load_map", Request(Json{{"gid", 99}}), "map", {}},
    };
    for (const auto& c : cases) {
        auto reply = store->Handle(c.subUrl, c.request);
        ASSERT_TRUE(reply) << c.subUrl << " " << reply.error();
        const Json& list = reply.value()[c.key];
        ASSERT_TRUE(list.is_array()) << c.subUrl;
        std::vector<std::pair<int, int>> got;
        // Level records carry no mid, so they count as 0 and one pair type serves both tables.
        for (const auto& r : list) got.emplace_back(r["gid"].get<int>(), r.contains("mid") ? r["mid"].get<int>() : 0);
        EXPECT_EQ(got, c.records) << c.subUrl << " " << c.request.dump();
    }
    // The level records read back as the table holds them.
    auto one = store->Handle("load_game", Request(Json{{"gid", 1}}));
    EXPECT_EQ(one.value()["game"][0], LevelRecord(1, 1));
}

TEST_F(MapToolLevelStoreTest, SavesLandWithTheirMapsAsTheTypeAndMidSay) {
    struct Step {
        const char* subUrl;
        Json request;
        const char* replyMid;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<int, int>> mids;  // the map file afterwards
        int gid;
        int moves;  // of gid in the level file
    };
    // In these chains map_count equals the number of map saves, and a clear-all is not counted.
    // Level 2 with a count of 4, for example, sends mids 1, 2 and 3 as UP and then mid 0 as IN,
    // which becomes mid 4 and completes the save. With a count of 0 there is nothing to wait for,
    // so save_game writes at once.
    const std::vector<Case> cases = {
        {"UP replaces the level and its map",
         {{"save_game", Request(LevelRecord(1, 1, 30), "UP"), ""},
          {"save_map", Request(MapRecord(1, 1, "00-1:-1-1"), "UP"), "1"}},
         {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}},
         1,
         30},
        {"mid 0 gets the next free mid",
         {{"save_game", Request(LevelRecord(2, 4, 25), "UP"), ""},
          {"save_map", Request(MapRecord(2, 1), "UP"), "1"},
          {"save_map", Request(MapRecord(2, 2), "UP"), "2"},
          {"save_map", Request(MapRecord(2, 3), "UP"), "3"},
          {"save_map", Request(MapRecord(2, 0), "IN"), "4"}},
         {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 1}},
         2,
         25},
        {"clear-all, then two new maps land as 1 and 2",
         {{"save_game", Request(LevelRecord(2, 2, 26), "UP"), ""},
          {"save_map", ClearAll(2), ""},
          {"save_map", Request(MapRecord(2, 0), "IN"), "1"},
          {"save_map", Request(MapRecord(2, 0), "IN"), "2"}},
         {{1, 1}, {2, 1}, {2, 2}, {3, 1}},
         2,
         26},
        {"a new level goes in gid order",
         {{"save_game", Request(LevelRecord(5, 1, 11), "IN"), ""},
          {"save_map", Request(MapRecord(5, 0), "IN"), "1"}},
         {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {5, 1}},
         5,
         11},
        {"a level without maps lands at once",
         {{"save_game", Request(LevelRecord(4, 0, 9), "IN"), ""}},
         {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}},
         4,
         9},
    };
    for (const auto& c : cases) {
        SetUp();
        auto store = OpenStore();
        ASSERT_TRUE(store) << c.name;
        for (const auto& s : c.steps) {
            auto reply = store->Handle(s.subUrl, s.request);
            ASSERT_TRUE(reply) << c.name << ": " << reply.error();
            // Replies to a level record or a clear-all carry an empty mid. The "?" default makes a
            // reply with no mid at all fail here instead of passing as empty.
            EXPECT_EQ(reply.value().value("mid", "?"), s.replyMid) << c.name << " " << s.request.dump();
        }
        // The last step reached the map count, so the level must have left staging and the files
        // are ready to be read.
        EXPECT_FALSE(store->IsStaged(c.gid)) << c.name;
        EXPECT_EQ(FileMids(), c.mids) << c.name;
        bool found = false;
        std::vector<int> gids;
        for (const auto& l : FileTable("LevelData")) {
            gids.push_back(l["gid"].get<int>());
            if (l["gid"] == c.gid) {
                found = true;
                EXPECT_EQ(l["move_count"], c.moves) << c.name;
                // Levels 1 to 3 were in the table and keep their 7; levels 4 and 5 are new and get
                // 0, as no request carries the field.
                EXPECT_EQ(l["arrival_time"], c.gid <= 3 ? 7 : 0) << c.name << ": kept from the table, not sent";
                EXPECT_FALSE(l.contains("type")) << c.name;
                EXPECT_FALSE(l.contains("device")) << c.name;
            }
        }
        EXPECT_TRUE(found) << c.name;
        // The new levels 4 and 5 have the highest gids here, and the file has to stay in ascending
        // order with them added.
        EXPECT_TRUE(std::is_sorted(gids.begin(), gids.end())) << c.name;
        // What the files hold is what a reopened store answers.
        auto reopened = OpenStore();
        EXPECT_EQ(reopened->Maps(), store->Maps()) << c.name;
        EXPECT_EQ(reopened->Levels(), store->Levels()) << c.name;
    }
}

TEST_F(MapToolLevelStoreTest, RefusedRequestsChangeNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Json>> before;  // accepted first
        const char* subUrl;
        Json request;
    };
    // The type must fit what is there: IN for a level or map that is new, UP for one that exists,
    // and mid 0 only with IN. In the last case one of two announced maps is already staged when
    // the clear-all arrives, and it is refused.
    const std::vector<Case> cases = {
        {"unknown sub-URL", {}, "delete_game", Request(Json{{"gid", 1}})},
        {"not an object", {}, "save_game", Json::array()},
        {"IN over a level that is there", {}, "save_game", Request(LevelRecord(1, 1), "IN")},
        {"UP of a level that is not there", {}, "save_game", Request(LevelRecord(9, 1), "UP")},
        {"no type", {}, "save_game", Request(LevelRecord(1, 1))},
        {"gid 0", {}, "save_game", Request(LevelRecord(0, 1), "IN")},
        {"a map without its level record", {}, "save_map", Request(MapRecord(1, 1), "UP")},
        {"a clear without its level record", {}, "save_map", ClearAll(1)},
        {"mid 0 sent as UP", {{"save_game", Request(LevelRecord(1, 1), "UP")}}, "save_map", Request(MapRecord(1, 0), "UP")},
        {"mid 1 sent as IN", {{"save_game", Request(LevelRecord(1, 1), "UP")}}, "save_map", Request(MapRecord(1, 1), "IN")},
        {"a map record that does not read",
         {{"save_game", Request(LevelRecord(1, 1), "UP")}},
         "save_map",
         Request(Json{{"gid", 1}, {"mid", 1}, {"road", 5}}, "UP")},
        {"more maps than map_count",
         {{"save_game", Request(LevelRecord(2, 2), "UP")}, {"save_map", Request(MapRecord(2, 1), "UP")}},
         "save_map",
         ClearAll(2)},
    };
    for (const auto& c : cases) {
        SetUp();
        auto store = OpenStore();
        ASSERT_TRUE(store) << c.name;
        // These saves are accepted but stay below their map count, so they are only staged. That
        // is why the files can still be compared with the text from SetUp after the refusal.
        for (const auto& [subUrl, request] : c.before) ASSERT_TRUE(store->Handle(subUrl, request)) << c.name;
        auto reply = store->Handle(c.subUrl, c.request);
        EXPECT_FALSE(reply) << c.name;
        EXPECT_FALSE(reply.error().empty()) << c.name;
        ExpectFilesUnchanged();
    }
}

TEST_F(MapToolLevelStoreTest, AChainCutShortLeavesBothFilesAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Json>> steps;
    };
    // All three chains announce two maps for level 2 and stop before the second one, so none of
    // them may reach the files.
    const std::vector<Case> cases = {
        {"after the level record", {{"save_game", Request(LevelRecord(2, 2, 40), "UP")}}},
        {"after the clear-all", {{"save_game", Request(LevelRecord(2, 2, 40), "UP")}, {"save_map", ClearAll(2)}}},
        {"after one of two maps",
         {{"save_game", Request(LevelRecord(2, 2, 40), "UP")},
          {"save_map", ClearAll(2)},
          {"save_map", Request(MapRecord(2, 0), "IN")}}},
    };
    for (const auto& c : cases) {
        SetUp();
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (const auto& [subUrl, request] : c.steps) ASSERT_TRUE(store->Handle(subUrl, request)) << c.name;
        EXPECT_TRUE(store->IsStaged(2)) << c.name;
        ExpectFilesUnchanged();
        // Loads answer from the finished tables and ignore what is staged: level 2 still has its
        // three old maps, even after a staged clear-all.
        auto maps = store->Handle("load_map", Request(Json{{"gid", 2}}));
        EXPECT_EQ(maps.value()["map"].size(), 3u) << c.name << ": the store answers with the old level";
        // The editor starts the save over: the cut one is dropped, the new one lands alone.
        ASSERT_TRUE(store->Handle("save_game", Request(LevelRecord(2, 1, 41), "UP")));
        // The restarted chain announces one map. The clear-all removes the three old ones, the new
        // map takes mid 1, and the count is reached, so the files change on the next request.
        ASSERT_TRUE(store->Handle("save_map", ClearAll(2)));
        ASSERT_TRUE(store->Handle("save_map", Request(MapRecord(2, 0), "IN")));
        EXPECT_EQ(FileMids(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}})) << c.name;
        // Index 1 is level 2, since the file is in gid order. The 41 moves belong to the restarted
        // save; the dropped one had 40.
        EXPECT_EQ(FileTable("LevelData")[1]["move_count"], 41) << c.name;
    }
}

// Covers the three points where replacing the pair can stop: before any rename, between the two
// renames, and before the commit mark. Reopening must always end with both files new or both old,
// never one of each.
TEST_F(MapToolLevelStoreTest, AReplaceStoppedBeforeTheRenamesEndsWholeWhenReopened) {
    const std::string newLevels = LevelTableText(Json::array({LevelRecord(1, 1, 33)}));
    const std::string newMaps = LevelTableText(Json::array({MapRecord(1, 1, "01-1:-1-1")}));
    ASSERT_TRUE(MapToolLevelStore::StagePair(folder.Path(), newLevels, newMaps));
    ExpectFilesUnchanged();  // nothing renamed yet
    // Opening is what completes the replace. The store has to read its tables after the renames,
    // as the checks on Levels and Maps below show.
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(StoreTestRead(folder.Path() / "LevelData"), newLevels);
    EXPECT_EQ(StoreTestRead(folder.Path() / "MapData"), newMaps);
    EXPECT_EQ(store->Levels().size(), 1u);
    EXPECT_EQ(store->Maps().at(0).road, "01-1:-1-1");
    for (const char* left : {"LevelData.new", "MapData.new", MapToolLevelStore::kCommitMark})
        EXPECT_FALSE(fs::exists(folder.Path() / left)) << left;

    // Stopped after the first rename: the second is finished.
    SetUp();
    ASSERT_TRUE(MapToolLevelStore::StagePair(folder.Path(), newLevels, newMaps));
    // Does the first rename by hand. LevelData.new is then gone while MapData.new is still
    // waiting, and the open must accept that state and carry on with the maps alone.
    fs::rename(folder.Path() / "LevelData.new", folder.Path() / "LevelData");
    ASSERT_TRUE(OpenStore());
    EXPECT_EQ(StoreTestRead(folder.Path() / "MapData"), newMaps);

    // Stopped before the commit mark: the temporaries are dropped and the old pair stays.
    SetUp();
    StoreTestWrite(folder.Path() / "LevelData.new", newLevels);
    // The maps text breaks off inside a record, as a write cut short would leave it, while
    // LevelData.new is complete. Without the commit mark neither may be used, not even the
    // complete one.
    StoreTestWrite(folder.Path() / "MapData.new", "[\n {\"gid\"");
    ASSERT_TRUE(OpenStore());
    ExpectFilesUnchanged();
    EXPECT_FALSE(fs::exists(folder.Path() / "LevelData.new"));
    EXPECT_FALSE(fs::exists(folder.Path() / "MapData.new"));
}

TEST_F(MapToolLevelStoreTest, AnUnwritableFolderFailsTheSaveAndKeepsTheTables) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // A copy, not a reference, so that it can show whether the failed save altered the store's own
    // list.
    const auto levelsBefore = store->Levels();
    // The folder goes away and a plain file takes its name: nothing can be written in it.
    fs::remove_all(folder.Path());
    StoreTestWrite(folder.Path(), "not a folder");
    // With a map count of 0 the save is written within this very request, so the write error comes
    // back in its reply. A count of 1 would only stage the level.
    auto reply = store->Handle("save_game", Request(LevelRecord(3, 0, 44), "UP"));
    EXPECT_FALSE(reply);
    EXPECT_NE(reply.error().find("cannot write"), std::string::npos) << reply.error();
    EXPECT_EQ(store->Levels(), levelsBefore);
    EXPECT_FALSE(store->IsStaged(3));
    // The folder is gone, so this answer comes from memory. It must show the old 20 moves: a
    // failed write may not leave the store holding 44.
    auto load = store->Handle("load_game", Request(Json{{"gid", 3}}));
    EXPECT_EQ(load.value()["game"][0]["move_count"], 20);
    fs::remove(folder.Path());
    fs::create_directory(folder.Path());  // for the folder's own clean-up
}

TEST_F(MapToolLevelStoreTest, OpeningAFolderWithoutTablesFailsAndSeedingCopiesTheShippedOnes) {
    testsupport::TempFolder empty{"vex-level-store-empty"};
    // The levels subfolder doesn't exist yet; opening it is an error and does not start an empty
    // table.
    auto none = MapToolLevelStore::Open(empty.Path() / "levels");
    EXPECT_FALSE(none);
    auto seeded = MapToolLevelStore::Seed(empty.Path() / "levels", folder.Path());
    ASSERT_TRUE(seeded) << seeded.error();
    // True tells that the tables were copied, as opposed to a folder that already had them.
    EXPECT_TRUE(seeded.value());
    EXPECT_EQ(StoreTestRead(empty.Path() / "levels" / "MapData"), mapText);
    // A seeded folder is never seeded again: its saves stay.
    StoreTestWrite(empty.Path() / "levels" / "LevelData", levelText + " ");
    // The extra space makes the file differ from its source, so a second copy would show. Seeding
    // again still counts as success.
    ASSERT_TRUE(MapToolLevelStore::Seed(empty.Path() / "levels", folder.Path()));
    EXPECT_EQ(StoreTestRead(empty.Path() / "levels" / "LevelData"), levelText + " ");
}

// Any save rewrites both whole tables, so saving shipped levels unchanged checks every one of
// the 700 records' text.
TEST(MapToolLevelStoreShippedTest, ShippedLevelsSavedUnchangedLeaveBothTablesByteForByte) {
    testsupport::TempFolder folder{"vex-level-store-shipped"};
    const fs::path shipped = fs::path(VEX_SOURCE_DIR) / "data" / "table";
    ASSERT_TRUE(MapToolLevelStore::Seed(folder.Path(), shipped));
    auto opened = MapToolLevelStore::Open(folder.Path());
    ASSERT_TRUE(opened) << opened.error();
    auto store = opened.take();
    ASSERT_EQ(store->Levels().size(), 700u);
    // The expected text is read from the shipped folder, which the store never writes to, and not
    // from the seeded copy.
    const std::string levels = StoreTestRead(shipped / "LevelData");
    const std::string maps = StoreTestRead(shipped / "MapData");
    // One level, one with several maps, the last.
    for (int gid : {1, 30, 700}) {
        auto game = store->Handle("load_game", Request(Json{{"gid", gid}}));
        auto mapList = store->Handle("load_map", Request(Json{{"gid", gid}}));
        ASSERT_TRUE(game && mapList);
        Json level = game.value()["game"][0];
        level.erase("arrival_time");  // not a field of the save request
        ASSERT_TRUE(store->Handle("save_game", Request(level, "UP")));
        // Every map goes back with its own mid as UP. The level's map_count is reached with the
        // last of them, which triggers the write; a level with several maps stays staged until
        // then.
        for (const auto& m : mapList.value()["map"]) ASSERT_TRUE(store->Handle("save_map", Request(m, "UP"))) << gid;
        EXPECT_FALSE(store->IsStaged(gid));
        EXPECT_EQ(StoreTestRead(folder.Path() / "LevelData"), levels) << gid;
        EXPECT_EQ(StoreTestRead(folder.Path() / "MapData"), maps) << gid;
    }
}

}  // namespace
