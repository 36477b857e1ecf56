// The shipped level tables: every level reads, writes and reads back to the same model, and
// every board is one that can be played.
#include <cstdlib>
#include <fstream>
#include <queue>
#include <set>
#include <sstream>

#include "LevelModelCompare.h"
#include "LevelTestSupport.h"

namespace {

std::string DataDir() {
    if (const char* dir = std::getenv("VEX_DATA_DIR"); dir && *dir) return dir;
    return std::string(VEX_SOURCE_DIR) + "/data";
}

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
        ASSERT_EQ(MapData::LevelCount(), static_cast<int>(levelRecords.size()));
    }

    std::vector<std::shared_ptr<PacketGameMapData>> mapRecords;
};

TEST_F(ShippedLevelsTest, EveryLevelReadsWritesAndReadsBack) {
    ASSERT_GE(MapData::LevelCount(), 20);
    std::size_t mapsUsed = 0;
    for (const auto& [gid, record] : MapData::dicServerGameData) {
        SCOPED_TRACE("level " + std::to_string(gid));
        auto first = MapData::Load(gid);
        ASSERT_TRUE(first) << first.error();
        ASSERT_EQ(first.value().SubMapCount(), record->map_count);
        mapsUsed += first.value().SubMapCount();

        auto level = PacketGameLevelData::FromMapData(first.value());
        ASSERT_TRUE(level) << level.error();
        std::vector<std::shared_ptr<PacketGameMapData>> maps;
        for (int i = 0; i < first.value().SubMapCount(); ++i) {
            auto map = PacketGameMapData::FromBoard(gid, i + 1, first.value().target, *first.value().listBoardData[i]);
            ASSERT_TRUE(map) << map.error();
            maps.push_back(std::make_shared<PacketGameMapData>(map.take()));
        }
        auto second = MapData::FromRecords(level.value(), maps);
        ASSERT_TRUE(second) << second.error();
        EXPECT_EQ(levelcompare::CompareLevels(first.value(), second.value()), "");
    }
    EXPECT_EQ(mapsUsed, mapRecords.size());  // no map record is left unused
    EXPECT_TRUE(errors.empty());
}

bool IsLayerOneBlock(IBlockType b) {
    return b != IBlockType::None && !MapData::IsBlockTypeIncludingChip(b);
}

// The played cells are one connected area, every column is fed by a generator on its top cell,
// no column is cut by a gap that no tunnel bridges, and blocks that stop falling chips stand at
// the bottom of their columns.
std::string CheckPlayable(const MapBoardData& b) {
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < b.width; ++x)
        for (int y = 0; y < b.height; ++y)
            if (b.GetSlot(x, y)) cells.emplace(x, y);
    if (cells.empty()) return "no cells";
    std::set<std::pair<int, int>> seen{*cells.begin()};
    std::queue<std::pair<int, int>> todo;
    todo.push(*cells.begin());
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            std::pair<int, int> n{x + dx, y + dy};
            bool tunnel = b.GetSlot(x, y) && b.tunnel(x, y) > 0;
            if (!cells.count(n) && tunnel && dx == 0) {
                // a tunnel carries chips over the gap to the next cell with the same tunnel
                for (int ty = y + 2 * dy; ty >= 0 && ty < b.height; ty += dy)
                    if (b.GetSlot(x, ty)) {
                        if (b.tunnel(x, ty) == b.tunnel(x, y)) n = {x, ty};
                        break;
                    }
            }
            if (cells.count(n) && seen.insert(n).second) todo.push(n);
        }
    }
    if (seen.size() != cells.size()) return "cells are cut off from the rest of the board";
    for (int x = 0; x < b.width; ++x) {
        int top = -1;
        for (int y = b.height - 1; y >= 0 && top < 0; --y)
            if (b.GetSlot(x, y)) top = y;
        if (top < 0) continue;
        const BoardPosition pos(x, top);
        if (!b.dicGeneratorDropBlock.ContainsKey(pos) && !b.dicGeneratorSpecialDropBlock.ContainsKey(pos))
            return "column " + std::to_string(x) + " has no generator on its top cell";
        bool blocked = false;
        for (int y = top; y >= 0; --y) {
            if (!b.GetSlot(x, y)) {
                const bool bridged = y + 1 <= top && b.tunnel(x, y + 1) > 0;
                int below = y - 1;
                while (below >= 0 && !b.GetSlot(x, below)) --below;
                if (below >= 0 && !(bridged && b.tunnel(x, below) == b.tunnel(x, y + 1)))
                    return "column " + std::to_string(x) + " is cut at row " + std::to_string(y);
                continue;
            }
            if (IsLayerOneBlock(b.blocks(x, y))) blocked = true;
            else if (blocked) return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is under a block";
        }
    }
    return "";
}

TEST_F(ShippedLevelsTest, EveryLevelIsPlayable) {
    for (const auto& [gid, record] : MapData::dicServerGameData) {
        SCOPED_TRACE("level " + std::to_string(gid));
        auto loaded = MapData::Load(gid);
        ASSERT_TRUE(loaded) << loaded.error();
        const MapData& m = loaded.value();

        int goals = 0;
        for (const MapDataCollectBlock& c : m.collectBlocks) {
            if (c.blockType.empty()) continue;
            ++goals;
            EXPECT_NE(c.GetCollectBlockType(), CollectBlockType::Null) << c.blockType;
            EXPECT_GT(c.count, 0);
        }
        EXPECT_GE(goals, 1);
        // a colour goal needs chips of that colour to fall
        for (const MapDataCollectBlock& c : m.collectBlocks) {
            const int colour = static_cast<int>(c.GetCollectBlockType());
            if (c.blockType.empty() || colour < 0 || colour >= MapData::MaxBlockColor) continue;
            bool drops = false;
            for (const auto& b : m.listBoardData) drops = drops || b->dropBlockProb[colour] > 0;
            EXPECT_TRUE(drops) << c.blockType << " never falls";
        }
        EXPECT_GE(m.moveCount, 10);
        EXPECT_LE(m.moveCount, 60);
        EXPECT_GT(m.scorePoint[0], 0);
        EXPECT_LT(m.scorePoint[0], m.scorePoint[1]);
        EXPECT_LT(m.scorePoint[1], m.scorePoint[2]);

        // A Digging level plays its first sub-board; the others are the ground dug into.
        const int played = m.target == GoalTarget::Digging ? 1 : m.SubMapCount();
        for (int i = 0; i < played; ++i) {
            EXPECT_EQ(CheckPlayable(*m.listBoardData[i]), "") << "sub-board " << i;
            int colours = 0;
            for (int w : m.listBoardData[i]->dropBlockProb) colours += w > 0;
            EXPECT_GE(colours, 3);
            // A special generator drops only its list: with fewer than three plain colours
            // nearly every refill matches again and one move cascades for minutes.
            for (const auto& [pos, list] : m.listBoardData[i]->dicGeneratorSpecialDropBlock) {
                bool colour[7] = {};
                for (const MapDataDropProbBlock& e : list.dropBlocks)
                    if (e.prob > 0 && e.chipType == ChipType::SimpleChip && e.chipColor >= 1 && e.chipColor <= 6)
                        colour[e.chipColor] = true;
                int plain = 0;
                for (bool c : colour) plain += c;
                EXPECT_GE(plain, 3) << "special drop list at " << pos.x << "," << pos.y;
            }
        }
        if (m.target == GoalTarget::Digging) {
            EXPECT_GE(m.SubMapCount(), 2);
        }

        // a jelly goal asks for the jelly the boards have
        for (const MapDataCollectBlock& c : m.collectBlocks) {
            if (c.blockType != "J") continue;
            int jelly = 0;
            for (const auto& b : m.listBoardData)
                for (int x = 0; x < 9; ++x)
                    for (int y = 0; y < 9; ++y) jelly += b->jellyTile(x, y);
            EXPECT_EQ(c.count, jelly);
        }
    }
}

TEST_F(ShippedLevelsTest, TheTablesUseTheFormatBroadly) {
    std::set<GoalTarget> modes;
    bool multiBoard = false, dropLists = false, specialLists = false, jelly = false, blocks = false;
    for (const auto& [gid, record] : MapData::dicServerGameData) {
        const MapData m = MapData::Load(gid).take();
        modes.insert(m.target);
        multiBoard = multiBoard || (m.target != GoalTarget::Digging && m.SubMapCount() > 1);
        for (const auto& b : m.listBoardData) {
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
