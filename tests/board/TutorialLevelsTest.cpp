// The tutorial levels among the fixed levels: the swap each one frames, played through the
// replay, makes the special chip its tutorial teaches or a match that shows its new block at work.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/BoardReplay.h"
#include "board/ControlAssistant.h"
#include "board/level/LevelCheck.h"
#include "board/level/LevelPlayability.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "tests/board/BoardFixture.h"

namespace {

std::string ReadFileOfSourceTree(const std::string& path) {
    std::ifstream in(std::string(VEX_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string& FixedLevelsText() {
    static const std::string text = ReadFileOfSourceTree("tools/level-generator/fixed-levels.json");
    return text;
}

// LevelData row of each level number in the fixed-level file.
std::map<int, int> FixedLevelRows() {
    std::map<int, int> rows;
    const auto file = nlohmann::json::parse(FixedLevelsText(), nullptr, false);
    if (file.is_discarded() || !file.contains("LevelData")) return rows;
    for (size_t i = 0; i < file["LevelData"].size(); ++i) rows[file["LevelData"][i].value("gid", 0)] = static_cast<int>(i);
    return rows;
}

// The levels the option table names as tutorial levels ("TUTORIAL_LV_1" .. "TUTORIAL_LV_8").
std::set<int> TutorialOptionLevels() {
    std::set<int> levels;
    const auto options = nlohmann::json::parse(ReadFileOfSourceTree("data/table/Option.json"), nullptr, false);
    if (!options.is_array()) return levels;
    for (const auto& o : options)
        if (o.value("option_id", "").rfind("TUTORIAL_LV_", 0) == 0) levels.insert(std::stoi(o.value("option_value", "0")));
    return levels;
}

}  // namespace

class TutorialLevelTest : public BoardTest {
protected:
    // Starts the fixed level `gid` and plays its tutorial swap; the replay's line of it.
    nlohmann::json PlayTutorialSwap(int gid) {
        const auto rows = FixedLevelRows();
        const auto row = rows.find(gid);
        if (row == rows.end()) {
            ADD_FAILURE() << "no fixed level " << gid;
            return {};
        }
        LevelResult<MapData> level = BoardReplay::LevelFromText(FixedLevelsText(), row->second);
        if (!level) {
            ADD_FAILURE() << level.error();
            return {};
        }
        const MapBoardData& first = *level.value().listBoardData.front();
        const int x1 = first.tutorial1X, y1 = first.tutorial1Y, x2 = first.tutorial2X, y2 = first.tutorial2Y;
        const int dx = x2 - x1, dy = y2 - y1;
        if (std::abs(dx) + std::abs(dy) != 1) {
            ADD_FAILURE() << "the tutorial cells of level " << gid << " are no neighbours";
            return {};
        }
        moves = level.value().moveCount;
        const char dir = dx > 0 ? 'R' : dx < 0 ? 'L' : dy > 0 ? 'U' : 'D';

        session = true;
        game->StartProto(std::make_shared<MapData>(level.take()));
        game->gameObject()->AddComponent<ControlAssistant>();
        BoardReplay* replay = game->gameObject()->AddComponent<BoardReplay>();
        std::vector<nlohmann::json> lines;
        replay->onLine = [&lines](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); };
        std::string error;
        EXPECT_TRUE(BoardReplay::ParseSwipes(std::to_string(x1) + "," + std::to_string(y1) + "," + dir, replay->swipes, error))
            << error;
        EXPECT_TRUE(engine::Engine::RunUntil([replay] { return replay->Done(); }, 60.0, 50.0));
        if (lines.size() != 1) {
            ADD_FAILURE() << "level " << gid << " reported " << lines.size() << " lines";
            return {};
        }
        return lines[0];
    }
    int moves = 0;
};

TEST_F(TutorialLevelTest, EveryTutorialOptionLevelIsAFixedLevelWithTutorialCells) {
    const std::set<int> levels = TutorialOptionLevels();
    EXPECT_EQ(levels, (std::set<int>{1, 3, 5, 7, 10, 15, 25, 40}));
    const auto rows = FixedLevelRows();
    for (int gid : levels) {
        SCOPED_TRACE("level " + std::to_string(gid));
        ASSERT_TRUE(rows.count(gid));
        LevelResult<MapData> level = BoardReplay::LevelFromText(FixedLevelsText(), rows.at(gid));
        ASSERT_TRUE(level) << level.error();
        EXPECT_EQ(level.value().gid, gid);
        const MapBoardData& b = *level.value().listBoardData.front();
        EXPECT_NE(b.tutorial1X, -1);
        EXPECT_NE(b.tutorial2X, -1);
    }
    // No other fixed level frames a swap: the frame belongs to the tutorial popup's levels.
    for (const auto& [gid, row] : rows) {
        if (levels.count(gid)) continue;
        LevelResult<MapData> level = BoardReplay::LevelFromText(FixedLevelsText(), row);
        ASSERT_TRUE(level) << "level " << gid << ": " << level.error();
        EXPECT_EQ(level.value().listBoardData.front()->tutorial1X, -1) << "level " << gid;
    }
}

// Every fixed level reads from the file, keeps its number and is one this build plays.
TEST_F(TutorialLevelTest, EveryFixedLevelIsOneTheGamePlays) {
    const auto rows = FixedLevelRows();
    ASSERT_FALSE(rows.empty());
    // one row per level number
    EXPECT_EQ(rows.size(), nlohmann::json::parse(FixedLevelsText())["LevelData"].size());
    for (const auto& [gid, row] : rows) {
        SCOPED_TRACE("level " + std::to_string(gid));
        EXPECT_GE(gid, 1);
        EXPECT_LE(gid, 700);
        LevelResult<MapData> level = BoardReplay::LevelFromText(FixedLevelsText(), row);
        ASSERT_TRUE(level) << level.error();
        EXPECT_EQ(level.value().gid, gid);
        EXPECT_EQ(level.value().SubMapCount(), level.value().receivedServerMapCount);
        EXPECT_EQ(LevelPlayability::Check(level.value()), "");
    }
}

// Every fixed level passes the static check the shipped levels pass, with no warning from
// the lenient reader on the way.
TEST_F(TutorialLevelTest, EveryFixedLevelPassesTheLevelCheck) {
    const auto file = nlohmann::ordered_json::parse(FixedLevelsText(), nullptr, false);
    ASSERT_FALSE(file.is_discarded());
    for (const auto& levelRow : file["LevelData"]) {
        auto record = PacketGameLevelData::FromJson(levelRow);
        ASSERT_TRUE(record) << record.error();
        SCOPED_TRACE("level " + std::to_string(record.value().gid));
        std::vector<std::shared_ptr<PacketGameMapData>> maps;
        for (const auto& mapRow : file["MapData"]) {
            if (mapRow.value("gid", 0) != record.value().gid) continue;
            auto map = PacketGameMapData::FromJson(mapRow);
            ASSERT_TRUE(map) << map.error();
            maps.push_back(std::make_shared<PacketGameMapData>(map.take()));
        }
        std::string problems;
        for (const std::string& p : LevelCheck::Check(record.value(), maps)) problems += p + "\n";
        EXPECT_EQ(problems, "");
    }
}

// The level tables get these rows through the level writer: each row is already as the
// writer writes it, so the copy changes nothing.
TEST_F(TutorialLevelTest, EveryFixedRowIsAsTheWriterWritesIt) {
    const auto file = nlohmann::ordered_json::parse(FixedLevelsText(), nullptr, false);
    ASSERT_FALSE(file.is_discarded());
    for (const auto& [gid, row] : FixedLevelRows()) {
        SCOPED_TRACE("level " + std::to_string(gid));
        LevelResult<MapData> level = BoardReplay::LevelFromText(FixedLevelsText(), row);
        ASSERT_TRUE(level) << level.error();
        auto written = PacketGameLevelData::FromMapData(level.value());
        ASSERT_TRUE(written) << written.error();
        EXPECT_EQ(written.value().ToJson().dump(), file["LevelData"][static_cast<size_t>(row)].dump());
        int mid = 0;
        for (const auto& map : file["MapData"]) {
            if (map.value("gid", 0) != gid) continue;
            ASSERT_LT(mid, level.value().SubMapCount());
            auto mapRow = PacketGameMapData::FromBoard(gid, mid + 1, level.value().target, *level.value().listBoardData[static_cast<size_t>(mid)]);
            ASSERT_TRUE(mapRow) << mapRow.error();
            EXPECT_EQ(mapRow.value().ToJson().dump(), map.dump()) << "map " << mid + 1;
            ++mid;
        }
        EXPECT_EQ(mid, level.value().SubMapCount());
    }
}

// The special chips: four in a row make a line bomb, an L or T of five a bomb, five in a row a
// rainbow chip, each where the swiped chip lands.
TEST_F(TutorialLevelTest, TheSpecialChipTutorialsMakeTheirChip) {
    struct Case {
        int gid;
        const char* token;
        int x, y;
    } cases[] = {
        {3, "N3V", 4, 4},
        {5, "N2B", 4, 4},
        {7, "N0W", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.gid));
        TearDown();
        SetUp();
        const nlohmann::json line = PlayTutorialSwap(c.gid);
        ASSERT_FALSE(line.is_null());
        EXPECT_EQ(line["moves_left"], moves - 1);
        ASSERT_GE(line["specials"].size(), 1u) << line.dump();
        // Refills may make more; the swap's own special is the first.
        EXPECT_EQ(line["specials"][0]["token"], c.token);
        EXPECT_EQ(line["specials"][0]["x"], c.x);
        EXPECT_EQ(line["specials"][0]["y"], c.y);
    }
}

// The goal tutorials: the swap matches three and the new block answers at once.
TEST_F(TutorialLevelTest, TheGoalTutorialsShowTheirBlockAtWork) {
    struct Case {
        int gid;
        const char* goal;
        int before;  // the goal's count at the start
    } cases[] = {
        {1, "N1", 12},   // the three reds of the swap count
        {10, "J", 15},   // the match spreads the jelly
        {15, "N0D", 3},  // the object under the match falls onto its exit
        {40, "RB", 2},   // the match breaks the last cover of a figure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.gid));
        TearDown();
        SetUp();
        const nlohmann::json line = PlayTutorialSwap(c.gid);
        ASSERT_FALSE(line.is_null());
        EXPECT_EQ(line["moves_left"], moves - 1);
        ASSERT_TRUE(line["goals"].contains(c.goal)) << line.dump();
        EXPECT_LT(line["goals"][c.goal].get<int>(), c.before) << line.dump();
        EXPECT_GE(line["goals"][c.goal].get<int>(), 0);
    }
}

// The milk path: the match breaks the rock candy in the wall between the gates and the milk
// flows into the opened cells.
TEST_F(TutorialLevelTest, TheMilkTutorialOpensTheWall) {
    const nlohmann::json line = PlayTutorialSwap(25);
    ASSERT_FALSE(line.is_null());
    EXPECT_EQ(line["moves_left"], moves - 1);
    for (int y = 3; y <= 5; ++y) {
        SCOPED_TRACE("cell 3," + std::to_string(y));
        ASSERT_NE(S(3, y), nullptr);
        EXPECT_FALSE(S(3, y)->IsExistRockCandy());
        EXPECT_TRUE(S(3, y)->IsFilledSweet);
    }
    // The second column of the wall still stands, so the gates are not joined yet.
    EXPECT_TRUE(S(4, 4)->IsExistRockCandy());
    EXPECT_FALSE(S(5, 4)->IsFilledSweet);
    EXPECT_TRUE(line["result"].is_null());
}
