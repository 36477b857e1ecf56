// The editor's requests answered by the level store in-process: replies on a later frame, in
// order, and a level saved through the requests reads back from the folder as the same level.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/LocalDataManager.h"
#include "core/NetRequest.h"
#include "core/ReqPacket.h"
#include "core/ServerDataTable.h"
#include "maptool/MapToolLevelStoreService.h"
#include "tests/maptool/MapToolFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using vantrel::qm::maptool::MapToolLevelStoreService;

// Sends requests through the NetRequest classes to a level store service running in the same
// process, over a temporary copy of the shipped tables. A request only queues work: the handler
// runs while the driver steps frames, so a test sends, steps, and then looks at what its handler
// recorded. The save test follows one level the whole way round, from MapData to request records,
// into the folder's files and back to MapData. It also reloads the process-wide level tables from
// the temporary folder, and has to load the shipped ones again before it ends.
class MapToolLevelStoreServiceTest : public MapToolTest {
protected:
    // The folder must be seeded before Install, which opens the tables in it. A failed ASSERT
    // returns from SetUp and skips the test body, but TearDown still runs, so Uninstall can be
    // reached with nothing installed.
    void SetUp() override {
        MapToolTest::SetUp();
        ASSERT_TRUE(vantrel::qm::maptool::MapToolLevelStore::Seed(levels.Path() / "levels",
                                                                    fs::path(VEX_SOURCE_DIR) / "data" / "table"));
        auto installed = MapToolLevelStoreService::Install(levels.Path() / "levels");
        ASSERT_TRUE(installed) << installed.error();
    }
    // Undoes SetUp in reverse: the service goes first, while the base fixture and the temporary
    // folder are still there.
    void TearDown() override {
        MapToolLevelStoreService::Uninstall();
        MapToolTest::TearDown();
    }

    // Parses the file anew on each call instead of asking the service, so a test sees what a save
    // really wrote to disk.
    nlohmann::ordered_json Table(const char* name) {
        std::ifstream in(levels.Path() / "levels" / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::ordered_json::parse(text.str());
    }

    testsupport::TempFolder levels{"vex-store-service"};
};

// The second request is made inside the first one's handler, during frame 1. It must wait for
// frame 2, so after one frame the list holds only the game reply.
TEST_F(MapToolLevelStoreServiceTest, RepliesComeOnALaterFrameAndAChainRunsOneStepAFrame) {
    std::vector<std::string> got;
    NetRequestLoadGameData::Request([&](std::shared_ptr<ResPacketLoadGameData> res) {
        // A failed ASSERT in a handler leaves only the handler, not the test. Nothing is pushed in
        // that case, and the comparison of the list below fails as well.
        ASSERT_TRUE(res);
        got.push_back("game " + std::to_string(res->game.size()));
        // The next step of the chain, from the reply's handler.
        NetRequestLoadMapData::Request(3, [&](std::shared_ptr<ResPacketLoadMapData> maps) {
            ASSERT_TRUE(maps);
            got.push_back("map " + std::to_string(maps->map.size()) + " gid " + std::to_string(maps->map.at(0)->gid));
        });
    });
    EXPECT_TRUE(got.empty()) << "never answered inside the request";
    driver.Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"game 700"});
    driver.Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"game 700", "map 1 gid 3"}));
    EXPECT_EQ(MapToolLevelStoreService::Instance()->PendingCount(), 0u);
}

TEST_F(MapToolLevelStoreServiceTest, ARefusedRequestReachesItsHandlerAsNoReply) {
    int calls = 0;
    // Starts out non-null, so the null check at the end proves that the handler was given a null
    // reply and not that it never ran.
    std::shared_ptr<ResPacketSaveMapData> reply = std::make_shared<ResPacketSaveMapData>();
    // A map record with no level record before it.
    auto req = std::make_shared<ReqPacketSaveMapData>(3, 1, GoalTarget::Score, MapBoardData());
    NetRequestSaveMapData::Request(req, [&](std::shared_ptr<ResPacketSaveMapData> res) {
        ++calls;
        reply = res;
    });
    driver.Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reply, nullptr);
}

TEST_F(MapToolLevelStoreServiceTest, ALevelSavedThroughTheRequestsReadsBackAsTheSameLevel) {
    constexpr int kGid = 3;
    auto loaded = MapData::Load(kGid);
    ASSERT_TRUE(loaded) << loaded.error();
    MapData edited = loaded.take();
    const int loadedMoves = edited.moveCount;
    // The edit is recognised by its 33 moves. Were the shipped level to have 33 already, the
    // checks below would pass without any save.
    ASSERT_NE(loadedMoves, 33);
    edited.moveCount = edited.orgMoveCount = 33;
    edited.scorePoint = {111, 222, 333};
    edited.CurrentMapBoardData().jellyTile(4, 4) = true;

    auto level = std::make_shared<ReqPacketSaveGameData>(edited);
    level->type = "UP";
    ASSERT_TRUE(level->packError.empty()) << level->packError;
    std::vector<std::string> replies;
    // The map request goes out from the level's reply handler because the store takes a map only
    // after its level record. Both handlers capture locals by reference, which is fine as the
    // frames are stepped within this test.
    NetRequestSaveGameData::Request(level, [&](std::shared_ptr<ResPacketSaveGameData> res) {
        replies.push_back(res ? "game" : "none");
        auto map = std::make_shared<ReqPacketSaveMapData>(kGid, 1, edited.target, edited.CurrentMapBoardData());
        NetRequestSaveMapData::Request(map, [&](std::shared_ptr<ResPacketSaveMapData> m) {
            replies.push_back(m ? "map " + m->mid : "none");
        });
    });
    // The two replies need a frame each; the third frame is slack.
    driver.Frames(3);
    ASSERT_EQ(replies, (std::vector<std::string>{"game", "map 1"}));

    // Read back from the folder as the game reads its tables.
    std::shared_ptr<PacketGameLevelData> levelRecord;
    for (const auto& j : Table("LevelData"))
        if (j["gid"] == kGid) levelRecord = std::make_shared<PacketGameLevelData>(PacketGameLevelData::FromJson(j).take());
    std::vector<std::shared_ptr<PacketGameMapData>> mapRecords;
    for (const auto& j : Table("MapData"))
        if (j["gid"] == kGid) mapRecords.push_back(std::make_shared<PacketGameMapData>(PacketGameMapData::FromJson(j).take()));
    ASSERT_TRUE(levelRecord);
    ASSERT_EQ(mapRecords.size(), 1u);
    auto back = MapData::FromRecords(*levelRecord, mapRecords);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().moveCount, 33);
    EXPECT_EQ(back.value().scorePoint, edited.scorePoint);
    EXPECT_TRUE(back.value().CurrentMapBoardData().jellyTile(4, 4));
    // Packing both levels into records and comparing those covers every packed field, not just the
    // three edited above.
    EXPECT_EQ(PacketGameLevelData::FromMapData(back.value()).value(), PacketGameLevelData::FromMapData(edited).value());
    EXPECT_EQ(PacketGameMapData::FromBoard(kGid, 1, back.value().target, back.value().CurrentMapBoardData()).value(),
              PacketGameMapData::FromBoard(kGid, 1, edited.target, edited.CurrentMapBoardData()).value());

    // The game's own table loader, pointed at the folder, builds the same level.
    LocalDataManager::levelTableFolder = (levels.Path() / "levels").string();
    ServerDataTable* tables = ServerDataTable::Instance();
    const bool read = tables->LoadGameLevelDataFromLocalFile() && tables->LoadGameMapDataFromLocalFile();
    // Cleared before the result is asserted: a failed read would otherwise leave the test early
    // with later tests still pointed at the temporary folder.
    LocalDataManager::levelTableFolder.clear();
    ASSERT_TRUE(read);
    EXPECT_EQ(MapData::dicServerGameData.size(), 700u);
    auto played = MapData::Load(kGid);
    ASSERT_TRUE(played) << played.error();
    EXPECT_EQ(played.value().moveCount, 33);
    EXPECT_TRUE(played.value().CurrentMapBoardData().jellyTile(4, 4));
    EXPECT_EQ(PacketGameLevelData::FromMapData(played.value()).value(), PacketGameLevelData::FromMapData(edited).value());
    EXPECT_EQ(PacketGameMapData::FromBoard(kGid, 1, played.value().target, played.value().CurrentMapBoardData()).value(),
              PacketGameMapData::FromBoard(kGid, 1, edited.target, edited.CurrentMapBoardData()).value());
    // Back to the shipped tables for the tests after this one.
    ASSERT_TRUE(tables->LoadGameLevelDataFromLocalFile() && tables->LoadGameMapDataFromLocalFile());
    // The loaded move count, not 33, shows that the shipped tables are really back in place.
    EXPECT_EQ(MapData::Load(kGid).value().moveCount, loadedMoves);
}

}  // namespace
