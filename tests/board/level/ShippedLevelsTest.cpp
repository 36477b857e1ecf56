// The shipped level tables: every level reads, writes and reads back to the same model, and
// every level passes the level check.
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "LevelModelCompare.h"
#include "LevelTestSupport.h"
#include "board/level/LevelCheck.h"

namespace {

// A non-empty environment variable points the tests at another data folder. An empty one counts as
// unset and falls back to the source tree.
std::string DataDir() {
    if (const char* dir = std::getenv("VEX_DATA_DIR"); dir && *dir) return dir;
    return std::string(VEX_SOURCE_DIR) + "/data";
}

// A file that can't be opened is reported with EXPECT, since ASSERT can't be used in a function
// that returns a value. Parsing throws no exceptions: bad text gives a discarded value, which the
// is_array checks in SetUp then catch.
nlohmann::ordered_json ReadTable(const std::string& name) {
    std::ifstream in(DataDir() + "/table/" + name);
    EXPECT_TRUE(in) << "missing table " << name;
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str(), nullptr, false);
}

class ShippedLevelsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        const auto levels = ReadTable("LevelData");
        const auto maps = ReadTable("MapData");
        // A fatal failure in SetUp keeps the test body from running, so no test works on
        // half-loaded tables.
        ASSERT_TRUE(levels.is_array());
        ASSERT_TRUE(maps.is_array());
        std::vector<std::shared_ptr<PacketGameLevelData>> levelRecords;
        for (const auto& j : levels) {
            auto r = PacketGameLevelData::FromJson(j);
            ASSERT_TRUE(r) << r.error();
            levelRecords.push_back(std::make_shared<PacketGameLevelData>(r.take()));
        }
        for (const auto& j : maps) {
            auto r = PacketGameMapData::FromJson(j);
            ASSERT_TRUE(r) << r.error();
            mapRecords.push_back(std::make_shared<PacketGameMapData>(r.take()));
        }
        MapData::ReceiveServerGameData(levelRecords);
        MapData::ReceiveServerMapData(mapRecords);
        // The count shows whether a level record was lost or merged on its way into MapData.
        ASSERT_EQ(MapData::LevelCount(), static_cast<int>(levelRecords.size()));
    }

    // Kept after SetUp so the round trip can compare the number of records with the number the
    // levels use.
    std::vector<std::shared_ptr<PacketGameMapData>> mapRecords;
};

// Each level goes from records to a model, back to records, and to a second model that must equal
// the first. Comparing models rather than JSON text leaves differences in spelling out of the
// result.
TEST_F(ShippedLevelsTest, EveryLevelReadsWritesAndReadsBack) {
    ASSERT_GE(MapData::LevelCount(), 20);
    std::size_t mapsUsed = 0;
    for (const auto& [gid, record] : MapData::dicServerGameData) {
        SCOPED_TRACE("level " + std::to_string(gid));
        auto first = MapData::Load(gid);
        ASSERT_TRUE(first) << first.error();
        // The number of boards read must match the level record, because the write loop and the
        // sum of used maps build on it.
        ASSERT_EQ(first.value().SubMapCount(), record->map_count);
        mapsUsed += first.value().SubMapCount();

        auto level = PacketGameLevelData::FromMapData(first.value());
        ASSERT_TRUE(level) << level.error();
        std::vector<std::shared_ptr<PacketGameMapData>> maps;
        for (int i = 0; i < first.value().SubMapCount(); ++i) {
            // Map records number their boards from 1 while listBoardData starts at 0, hence i + 1
            // beside [i].
            auto map = PacketGameMapData::FromBoard(gid, i + 1, first.value().target, *first.value().listBoardData[i]);
            ASSERT_TRUE(map) << map.error();
            maps.push_back(std::make_shared<PacketGameMapData>(map.take()));
        }
        auto second = MapData::FromRecords(level.value(), maps);
        ASSERT_TRUE(second) << second.error();
        // An empty string means equal; otherwise the text tells what differs.
        EXPECT_EQ(levelcompare::CompareLevels(first.value(), second.value()), "");
    }
    // Summed over all levels, so a map record that belongs to no level, or lies beyond a level's
    // map count, makes the two numbers differ.
    EXPECT_EQ(mapsUsed, mapRecords.size());  // no map record is left unused
    EXPECT_TRUE(errors.empty());
}

// Every level passes the static level check, its read included.
TEST_F(ShippedLevelsTest, EveryLevelPassesTheLevelCheck) {
    for (const auto& [gid, record] : MapData::dicServerGameData) {
        const std::vector<std::string> problems = LevelCheck::Check(*record, MapData::dicArrayServerMapData[gid]);
        // All problems of a level are joined into one message, and EXPECT lets the loop go on, so
        // a single run lists every failing level.
        std::string lines;
        for (const std::string& p : problems) lines += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << "level " << gid << ":" << lines;
    }
}

// The round trip proves little if the tables leave parts of the format unused, so this asks that
// each listed feature occurs in at least one level.
TEST_F(ShippedLevelsTest, TheTablesUseTheFormatBroadly) {
    std::set<GoalTarget> modes;
    bool multiBoard = false, dropLists = false, specialLists = false, jelly = false, blocks = false;
    for (const auto& [gid, record] : MapData::dicServerGameData) {
        const MapData m = MapData::Load(gid).take();
        modes.insert(m.target);
        // Digging levels with several boards don't count here, so some other mode must have them
        // too.
        multiBoard = multiBoard || (m.target != GoalTarget::Digging && m.SubMapCount() > 1);
        for (const auto& b : m.listBoardData) {
            // A drop list that is random throughout says nothing about weighted lists, so at least
            // one must differ from that. The flags only ever turn true, which makes the order of
            // levels irrelevant.
            for (const auto& [pos, list] : b->dicGeneratorDropBlock) dropLists = dropLists || !list.IsAllRandomValue();
            specialLists = specialLists || !b->dicGeneratorSpecialDropBlock.Empty();
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) {
                    jelly = jelly || b->jellyTile(x, y);
                    blocks = blocks || b->blocks(x, y) != IBlockType::None;
                }
        }
    }
    EXPECT_TRUE(modes.count(GoalTarget::Score));
    EXPECT_TRUE(modes.count(GoalTarget::Jelly));
    EXPECT_TRUE(modes.count(GoalTarget::Digging));
    EXPECT_TRUE(modes.count(GoalTarget::BringDown));
    EXPECT_TRUE(multiBoard);
    EXPECT_TRUE(dropLists);
    EXPECT_TRUE(specialLists);
    EXPECT_TRUE(jelly);
    EXPECT_TRUE(blocks);
}

}  // namespace
