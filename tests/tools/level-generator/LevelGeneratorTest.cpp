// The level generator: the plan in the tree gives 700 levels that read back to what was
// written, pass the shipping checks, vary, use the whole level format, and come out byte for
// byte the same for the same inputs.
#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/board/level/LevelTestSupport.h"
#include "tools/level-generator/LevelGenerator.h"
#include "tools/level-generator/Random.h"

namespace {

using Json = nlohmann::ordered_json;

const std::string kDir = std::string(VEX_SOURCE_DIR) + "/tools/level-generator/";

// A file that cannot be read fails the test here, but the function still returns a null value, so
// the caller goes on and may report further failures.
Json Load(const std::string& path) {
    auto j = levelgen::ReadJsonFile(path);
    EXPECT_TRUE(j) << j.error();
    return j ? j.take() : Json();
}

// Reads the file again on each call and returns a plan of the caller's own, which tests are free
// to cut or to change.
levelgen::Plan TreePlan() {
    auto plan = levelgen::ReadPlan(Load(kDir + "plan.json"));
    EXPECT_TRUE(plan) << plan.error();
    return plan ? plan.take() : levelgen::Plan{};
}

// The fixed levels the generator takes by default.
Json TreeFixed() { return Load(kDir + "fixed-levels.json"); }

// The tables are kept as text and not as parsed rows, so that two runs can be compared byte for
// byte.
struct Output {
    std::string levels, maps;
    std::vector<std::string> notes;
};

// Runs the generator from its inputs to the text of both tables. When generation fails the test is
// marked as failed and both texts stay empty, and Json::parse throws on an empty text.
Output Generated(const levelgen::Plan& plan, const Json& fixedJson, const levelgen::Calibration& calibration, uint64_t seed) {
    auto fixed = levelgen::ReadFixedLevels(fixedJson);
    EXPECT_TRUE(fixed) << fixed.error();
    Output out;
    levelgen::GenerateOptions options;
    options.seed = seed;
    // The generator writes its notes through this pointer, so out has to exist before the run and
    // outlive it.
    options.notes = &out.notes;
    const std::map<int, MapData> none;
    auto tables = levelgen::Generate(plan, fixed ? fixed.value() : none, calibration, options);
    EXPECT_TRUE(tables) << tables.error();
    if (!tables) return out;
    out.levels = levelgen::TableText(tables.value().levels);
    out.maps = levelgen::TableText(tables.value().maps);
    return out;
}

// The tree's plan run once for the whole suite: 700 levels take a few seconds.
const Output& TreeOutput() {
    // Built on first use and then shared read-only. A run that is compared with it must use the
    // same seed, 1, and the same fixed levels; an empty calibration is part of it too.
    static const Output out = Generated(TreePlan(), TreeFixed(), {}, 1);
    return out;
}

// The tree's plan cut to its first episodes: levels are drawn in order, so these are the first
// levels of the whole plan, for the tests that look only at a few levels.
levelgen::Plan FirstEpisodes(int episodes) {
    levelgen::Plan plan = TreePlan();
    // Cuts from the end only, so the level numbers that remain keep their meaning; asking for more
    // episodes than there are keeps them all. Two episodes of twenty leave levels 1 to 40.
    plan.episodes.resize(std::min<std::size_t>(plan.episodes.size(), episodes));
    return plan;
}

// Each level's rows: its LevelData row and its MapData rows, or its MapData rows alone.
std::map<int, std::string> RowsByLevel(const Output& o, bool levelRows = true) {
    // The rows of a level are joined in table order, the LevelData row first and then one row for
    // each board. Two equal strings therefore mean that all the rows of that level are equal.
    std::map<int, std::string> rows;
    if (levelRows)
        for (const Json& l : Json::parse(o.levels)) rows[l["gid"].get<int>()] += l.dump();
    for (const Json& m : Json::parse(o.maps)) rows[m["gid"].get<int>()] += m.dump();
    return rows;
}

class LevelGeneratorTest : public LevelTest {
protected:
    // Loads generated tables into the level tables, as the game loads the shipped ones.
    void Install(const Output& out) {
        // MapData::Load reads from the static tables filled here, so a test has to call Install
        // before it loads a level. The tables are replaced for the whole process and not for one
        // object.
        std::vector<std::shared_ptr<PacketGameLevelData>> levels;
        std::vector<std::shared_ptr<PacketGameMapData>> maps;
        for (const Json& j : Json::parse(out.levels)) levels.push_back(std::make_shared<PacketGameLevelData>(PacketGameLevelData::FromJson(j).take()));
        for (const Json& j : Json::parse(out.maps)) maps.push_back(std::make_shared<PacketGameMapData>(PacketGameMapData::FromJson(j).take()));
        MapData::ReceiveServerGameData(levels);
        MapData::ReceiveServerMapData(maps);
        mapRecords = maps;
    }
    // The installed board rows, kept so that the read-back test can compare their number with the
    // boards it reached through the levels.
    std::vector<std::shared_ptr<PacketGameMapData>> mapRecords;
};

TEST_F(LevelGeneratorTest, ThePlanHasThirtyFiveEpisodesOfTwenty) {
    const levelgen::Plan plan = TreePlan();
    EXPECT_EQ(plan.episodes.size(), 35u);
    EXPECT_EQ(plan.levelsPerEpisode, 20);
    EXPECT_EQ(plan.LevelCount(), 700);
    // About one hard level an episode from the third on.
    for (const levelgen::EpisodePlan& e : plan.episodes) {
        if (e.episode < 3) continue;
        // hardLevel counts from 1 within its episode, so 0 means that the episode has none.
        EXPECT_GT(e.hardLevel, 0) << "episode " << e.episode;
    }
}

TEST_F(LevelGeneratorTest, SameInputsGiveTheSameBytesAndAnotherSeedOtherLevels) {
    const Output& first = TreeOutput();
    // A second full run is needed here: TreeOutput would only hand back the same stored text and
    // the comparison would prove nothing.
    const Output again = Generated(TreePlan(), TreeFixed(), {}, 1);
    EXPECT_EQ(first.levels, again.levels);
    EXPECT_EQ(first.maps, again.maps);
    // Another seed, other boards from the first levels on.
    const Output cut = Generated(FirstEpisodes(2), TreeFixed(), {}, 1);
    // Differs from the run above in its seed alone.
    const Output other = Generated(FirstEpisodes(2), TreeFixed(), {}, 2);
    EXPECT_NE(cut.maps, other.maps);
    const std::map<int, std::string> cutRows = RowsByLevel(cut), firstRows = RowsByLevel(first);
    ASSERT_EQ(cutRows.size(), 40u);
    // This also proves what FirstEpisodes relies on: a cut plan gives the same first levels as the
    // whole one. Other tests depend on it when they compare a short run with TreeOutput.
    for (const auto& [gid, rows] : cutRows) ASSERT_EQ(rows, firstRows.at(gid)) << "level " << gid;
    // The same seed in a fresh generator draws the same numbers.
    levelgen::Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());
}

TEST_F(LevelGeneratorTest, EveryLevelReadsBackAsWrittenAndPassesTheChecks) {
    const Output& out = TreeOutput();
    Install(out);
    ASSERT_EQ(MapData::LevelCount(), 700);
    std::size_t maps = 0;
    for (const auto& [gid, record] : MapData::dicServerGameData) {
        SCOPED_TRACE("level " + std::to_string(gid));
        auto level = MapData::Load(gid);
        ASSERT_TRUE(level) << level.error();
        // CheckLevel returns the fault as text, so an empty string means that the level passes.
        EXPECT_EQ(levelgen::CheckLevel(level.value()), "");
        maps += level.value().SubMapCount();
        // Goes the way back, from the loaded level to a record. Comparing the two JSON texts shows
        // a field that was dropped or changed by reading, even if the level still loads.
        auto written = PacketGameLevelData::FromMapData(level.value());
        ASSERT_TRUE(written);
        EXPECT_EQ(written.value().ToJson().dump(), record->ToJson().dump());
        for (int i = 0; i < level.value().SubMapCount(); ++i) {
            // Board numbers start at 1 while both lists start at 0: the board at index 0 is
            // written as map 1 and compared with row 0 of the level.
            auto map = PacketGameMapData::FromBoard(gid, i + 1, level.value().target, *level.value().listBoardData[i]);
            ASSERT_TRUE(map);
            EXPECT_EQ(map.value().ToJson().dump(), MapData::dicArrayServerMapData[gid][i]->ToJson().dump());
        }
    }
    // The boards reached through the levels must add up to all the installed rows, so a board row
    // that no level claims shows up here.
    EXPECT_EQ(maps, mapRecords.size());
    EXPECT_TRUE(errors.empty());
}

// Gives 81 characters, the row y = 0 first, with # for a cell and a dot for a hole. Cell (x, y) is
// at y * 9 + x, so (7, 0) is character 7 and (0, 1) is character 9; the first nine characters are
// the bottom row.
std::string SlotMask(const MapBoardData& b) {
    std::string s;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) s += b.GetSlot(x, y) ? '#' : '.';
    return s;
}

TEST_F(LevelGeneratorTest, LevelsVary) {
    Install(TreeOutput());
    // Lives outside the episode loop, so a board may not come back anywhere in the 700 levels,
    // whereas the kinds and shapes below start afresh with each episode.
    std::set<std::string> boards;
    std::vector<std::vector<std::string>> kinds;
    for (int episode = 0; episode < 35; ++episode) {
        std::set<std::string> episodeKinds, shapes;
        int hard = 0;
        for (int i = 1; i <= 20; ++i) {
            // The loop counts episodes from 0, so episode 2 with i = 5 is level 45, in the third
            // episode; that is why the messages print episode + 1.
            const int gid = episode * 20 + i;
            auto level = MapData::Load(gid);
            ASSERT_TRUE(level) << gid;
            std::string board;
            // Boards and drop lists go into the key together: the same board with other drops
            // counts as a new one. The separators mark where one part ends and the next begins.
            for (const auto& m : MapData::dicArrayServerMapData[gid]) board += m->board_data + "|" + m->drop + "#";
            EXPECT_TRUE(boards.insert(board).second) << "level " << gid << " repeats a board and its drop lists";
            // Pushed in level order, so kinds[0] belongs to level 1. The run check after the loop
            // depends on this.
            kinds.push_back(levelgen::GoalKinds(level.value()));
            for (const std::string& k : kinds.back()) episodeKinds.insert(k);
            shapes.insert(SlotMask(*level.value().listBoardData[0]));
            hard += MapData::IsHardLevel(gid);
        }
        EXPECT_GE(episodeKinds.size(), 3u) << "episode " << episode + 1;
        EXPECT_GE(shapes.size(), 2u) << "episode " << episode + 1;
        // The first two episodes are exempt; from the third on there must be one or two hard
        // levels.
        if (episode >= 2) {
            EXPECT_GE(hard, 1) << "episode " << episode + 1;
            EXPECT_LE(hard, 2) << "episode " << episode + 1;
        }
    }
    for (std::size_t i = 3; i < kinds.size(); ++i)
        for (const std::string& k : kinds[i]) {
            // Looks back at the three levels before i, which is why i starts at 3. For i = 3 these
            // are levels 1 to 3, and the fault is reported for level 4: three in a row are fine, a
            // fourth is not.
            const auto has = [&](std::size_t j) { return std::count(kinds[j].begin(), kinds[j].end(), k) > 0; };
            EXPECT_FALSE(has(i - 1) && has(i - 2) && has(i - 3)) << "goal kind " << k << " runs four levels to " << i + 1;
        }
}

// Boards vary past the first episodes: the levels that need a solid bottom row and unbroken
// columns take several such shapes, moving parts slide in several layouts (each from cells
// into a hole beside it), and later episodes combine three kinds of goal pieces.
TEST_F(LevelGeneratorTest, BoardsPartsAndCombinationsVary) {
    Install(TreeOutput());
    std::set<std::string> solidShapes;
    int fullBoards = 0, boards = 0, threeKinds = 0;
    std::set<std::string> layouts;
    for (int gid = 1; gid <= 700; ++gid) {
        auto level = MapData::Load(gid);
        ASSERT_TRUE(level) << gid;
        const MapData& l = level.value();
        for (const auto& b : l.listBoardData) {
            ++boards;
            const std::string mask = SlotMask(*b);
            fullBoards += mask == std::string(81, '#');
            for (const MapDataMovingSlot& m : b->listMovingSlot) {
                // The part's JSON text is the key, so two parts with the same layout count once,
                // whichever levels they are on.
                layouts.insert(m.GetJsonFormat().value());
                for (int x = 0; x < m.width; ++x)
                    for (int y = 0; y < m.height; ++y) {
                        // A part reaches down from its start row, hence the minus: with startY 5
                        // and height 2 it covers rows 5 and 4. The target area is walked the same
                        // way, and each of its cells must be a hole.
                        EXPECT_TRUE(b->GetSlot(m.startX + x, m.startY - y)) << "level " << gid << ": the part's cell";
                        EXPECT_FALSE(b->GetSlot(m.targetX + x, m.targetY - y)) << "level " << gid << ": the hole's cell";
                    }
            }
        }
        std::set<std::string> pieces;
        for (const std::string& k : levelgen::GoalKinds(l))
            if (k != "colour" && k != "special") pieces.insert(k);
        // Colours and specials are left out above because they are not pieces on the board. Levels
        // up to 200, the first ten episodes, do not count here even when they combine three kinds.
        threeKinds += gid > 200 && pieces.size() >= 3;
        // Levels with either of these targets need both a solid bottom row and unbroken columns.
        const bool objects = l.target == GoalTarget::BringDown || l.target == GoalTarget::CollectCracker;
        bool setPlaces = false;
        for (const MapDataCollectBlock& c : l.collectBlocks)
            setPlaces = setPlaces || c.blockType.rfind("O11", 0) == 0 || c.blockType.rfind("O13", 0) == 0;
        // O11 and O13 goals bring in the check of the bottom row alone; levels with neither these
        // goals nor the two targets may have gaps anywhere.
        if (!objects && !setPlaces) continue;
        const MapBoardData& b = *l.listBoardData[0];
        const std::string mask = SlotMask(b);
        solidShapes.insert(mask);
        EXPECT_EQ(mask.substr(0, 9), std::string(9, '#')) << "level " << gid << " has a gap in its bottom row";
        if (!objects) continue;
        // Walks up over the cells and then over the holes above them. A column with cells in rows
        // 0 to 2 and holes above ends at 9; with cells in rows 0, 1 and 3 the walk stops at 3,
        // because a cell follows a hole.
        for (int x = 0; x < 9; ++x) {
            int y = 0;
            while (y < 9 && b.GetSlot(x, y)) ++y;
            while (y < 9 && !b.GetSlot(x, y)) ++y;
            EXPECT_EQ(y, 9) << "level " << gid << ": column " << x << " is broken";
        }
    }
    EXPECT_GE(solidShapes.size(), 4u);
    EXPECT_GE(layouts.size(), 4u);
    EXPECT_GT(threeKinds, 0);
    // Doubling one side keeps this in whole numbers: fewer than half of the boards may be full.
    EXPECT_LT(fullBoards * 2, boards) << fullBoards << " of " << boards << " boards are full";
}

// A hard level is harder by its board, not only by its moves: more colours fall on the board
// it opens on than on the other levels of its episode (up to six), while its goals keep to the
// episode's colours. (The fixed levels keep their own colours.)
TEST_F(LevelGeneratorTest, AHardLevelDropsMoreColoursThanItsEpisode) {
    Install(TreeOutput());
    const levelgen::Plan plan = TreePlan();
    std::set<int> fixed;
    // Held in a variable on purpose: looping directly over a member of the returned temporary
    // would leave the loop reading a destroyed object.
    const Json fixedJson = TreeFixed();
    for (const Json& l : fixedJson["LevelData"]) fixed.insert(l["gid"].get<int>());
    for (const levelgen::EpisodePlan& e : plan.episodes)
        for (int i = 1; i <= plan.levelsPerEpisode; ++i) {
            // Here e.episode counts from 1, so one is taken off first: episode 3 with i = 5 is
            // level (3 - 1) * 20 + 5 = 45.
            const int gid = (e.episode - 1) * plan.levelsPerEpisode + i;
            if (fixed.count(gid)) continue;
            SCOPED_TRACE("level " + std::to_string(gid));
            auto level = MapData::Load(gid);
            ASSERT_TRUE(level) << level.error();
            const bool hard = i == e.hardLevel;
            ASSERT_EQ(MapData::IsHardLevel(gid), hard);
            // An episode that already uses the largest number of colours has none to add, so a
            // strict increase is asked for only below that limit.
            if (hard && e.colours < MapData::MaxBlockColor) {
                EXPECT_GT(e.hardColours, e.colours);
            }
            // In an episode with all colours in use hardColours need not be larger; taking the
            // maximum then keeps the episode's own number.
            const int want = hard ? std::max(e.colours, e.hardColours) : e.colours;
            int falling = 0;
            // A colour falls when its drop probability is above zero, and each such comparison
            // adds 1. Only the first board is counted, the one the level opens on.
            for (int c = 0; c < MapData::MaxBlockColor; ++c) falling += level.value().listBoardData[0]->dropBlockProb[c] > 0;
            EXPECT_EQ(falling, want);
            // Colour goals, and drinks and number chocolates of one colour.
            static const std::regex colourGoal("N([1-6])|O1[13]\\.([0-6])");
            for (const MapDataCollectBlock& goal : level.value().collectBlocks) {
                std::smatch m;
                // The whole code must match, so N1H is not taken for a colour goal. Goals with
                // count 0 are skipped.
                if (goal.count == 0 || !std::regex_match(goal.blockType, m, colourGoal)) continue;
                // The digit is in the first group for a code like N4 and in the second for one
                // like O11.4. Both give 4, which passes in an episode of four or more colours; a 0
                // passes everywhere.
                EXPECT_LE(std::stoi(m[1].matched ? m[1].str() : m[2].str()), e.colours) << goal.blockType;
            }
        }
}

TEST_F(LevelGeneratorTest, EveryPlayableTokenIsUsedAndNothingUnplayableIs) {
    // First collects everything the tables contain into sets, then holds the sets against lists of
    // what must and must not occur. A set is enough, since one use anywhere in the 700 levels
    // satisfies the check.
    const Output& out = TreeOutput();
    std::set<std::string> tokens, goals, modes, options;
    std::set<std::string> moving, rotation, drop, params, roads;
    for (const Json& m : Json::parse(out.maps)) {
        std::string board = m["board_data"];
        std::stringstream cells(board);
        // Cells are separated by commas and the layers of a cell by colons, so a cell written
        // R:G:BDS adds the three tokens R, G and BDS.
        for (std::string cell; std::getline(cells, cell, ',');) {
            std::stringstream layers(cell);
            for (std::string layer; std::getline(layers, layer, ':');) tokens.insert(layer);
        }
        if (!m["moving"].get<std::string>().empty()) moving.insert(m["moving"]);
        if (!m["rotation"].get<std::string>().empty()) rotation.insert(m["rotation"]);
        std::stringstream lists(m["drop"].get<std::string>());
        for (std::string part; std::getline(lists, part, ',');) {
            // The part before the equals sign only tells special lists from ordinary ones, and
            // each entry loses what follows its dash. A part GS|x=N1-30:N2V-10 adds "GS N1" and
            // "GS N2V". Without an equals sign, find gives npos, npos + 1 is 0, and the whole part
            // is read as entries.
            const bool special = part.rfind("GS|", 0) == 0;
            std::stringstream entries(part.substr(part.find('=') + 1));
            for (std::string e; std::getline(entries, e, ':');)
                drop.insert((special ? "GS " : "G ") + e.substr(0, e.find('-')));
        }
        if (!m["map_param"].get<std::string>().empty()) params.insert(m["map_param"]);
        roads.insert(m["road"]);
    }
    for (const Json& l : Json::parse(out.levels)) {
        modes.insert(std::to_string(l["game_mode"].get<int>()));
        std::stringstream parts(l["collect_data"].get<std::string>());
        // Only the code before the colon is kept, so N1:10 and N1:25 are the same goal here. An
        // empty slot adds an empty string, which no check below looks for.
        for (std::string g; std::getline(parts, g, ',');) goals.insert(g.substr(0, g.find(':')));
        std::stringstream opts(l["map_mode"].get<std::string>());
        for (std::string o; std::getline(opts, o, ',');)
            if (!o.empty()) options.insert(o.substr(0, o.find(':')));
    }
    std::vector<std::string> wanted = {
        "R", "E", "0", "G", "GS", "DR", "DL", "DU", "DDL", "DRL", "DLL", "WH", "WV", "SAFE", "MK", "J", "B1", "B2",
        "BDS", "BDE", "YARN", "N0W", "N0L", "N0R", "N0D", "N0O", "RB12", "RB21", "RB24", "RB42", "RB36", "RB63",
        "RB48", "RB84", "O1", "O2.1", "O2.2", "O2.3", "O4", "O5", "O6", "O7", "O9", "O10", "O12",
        "O8.H1", "O8.H2", "O8.H3",
    };
    for (int n = 1; n <= 6; ++n) {
        wanted.push_back("TN" + std::to_string(n));
        wanted.push_back("O3." + std::to_string(n));
        for (int h = 1; h <= 3; ++h) wanted.push_back("O11." + std::to_string(n) + ".H" + std::to_string(h));
    }
    // Starts at 0, unlike the numbers of O11 above: O13.0 is a token of its own and has to occur
    // as well.
    for (int n = 0; n <= 6; ++n) wanted.push_back("O13." + std::to_string(n));
    // Four numbers with four endings give 16 tokens, from N1 to N4B.
    for (int n = 1; n <= 4; ++n)
        for (const char* k : {"", "H", "V", "B"}) wanted.push_back("N" + std::to_string(n) + k);
    for (const char* hp : {"H1", "H2", "H3"}) {
        for (const char* s : {".C1", ".B1", ".B2", ".B3"}) wanted.push_back(std::string("O8.") + hp + s);
    }
    for (const char* t : {"G", "S", "B"})
        for (int n = 1; n <= 3; ++n) wanted.push_back(std::string("O8.") + t + std::to_string(n) + ".T1");
    for (const std::string& w : wanted) EXPECT_TRUE(tokens.count(w)) << "no level uses the token " << w;
    // The digits of these tokens vary from level to level, so one match for each pattern is
    // enough. regex_match wants the whole token to fit, which keeps a longer token from counting
    // as a single digit.
    const std::regex rail("RAIL\\d\\d\\d\\d"), button("YARN\\.[1-9]"), pastry("O6\\.\\d\\.\\d"), order("[1-9]");
    for (const auto& [re, what] : {std::pair{rail, "a rail with its picture"}, {button, "a yarn button"},
                                   {pastry, "a pastry bag's timing"}, {order, "a number chocolate's order"}}) {
        EXPECT_TRUE(std::any_of(tokens.begin(), tokens.end(), [&](const std::string& t) { return std::regex_match(t, re); }))
            << "no level has " << what;
    }
    for (const std::string& t : tokens) EXPECT_EQ(t.rfind("RBN", 0), std::string::npos) << "a ribbon: " << t;

    for (const char* g : {"N1", "N2", "N3", "N4", "N5", "N6", "RB", "N0D", "B", "O4", "O5", "O2", "O1", "J", "O7", "N0B",
                          "N0H", "N0V", "N0W", "O8", "O8.1", "O8.2", "O8.3", "N0O", "O11", "O13"})
        EXPECT_TRUE(goals.count(g)) << "no level has the goal " << g;
    for (const char* g : {"N0L", "N0R", "O6"}) EXPECT_FALSE(goals.count(g)) << "a level has the uncounted goal " << g;
    for (const char* m : {"0", "1", "2", "3", "5", "8", "9", "10"}) EXPECT_TRUE(modes.count(m)) << "no level of mode " << m;
    // None of these modes may ship; CheckLevel refuses mode 4 by itself, as the test of its faults
    // shows.
    for (const char* m : {"4", "6", "7"}) EXPECT_FALSE(modes.count(m)) << "a level of mode " << m;
    for (const char* o : {"ReducingMoveCount", "KeepShow", "Prob", "ThrowProb", "Direction"})
        EXPECT_TRUE(options.count(o)) << "no level has the option " << o;
    EXPECT_FALSE(moving.empty());
    EXPECT_TRUE(std::any_of(rotation.begin(), rotation.end(), [](const std::string& r) { return r.find('C') != std::string::npos; }));
    EXPECT_TRUE(std::any_of(rotation.begin(), rotation.end(), [](const std::string& r) { return r.find('R') != std::string::npos; }));
    EXPECT_TRUE(std::any_of(params.begin(), params.end(), [](const std::string& p) { return p.rfind("Tutorial:", 0) == 0; }));
    EXPECT_GT(roads.size(), 1u);  // milk-path gates besides "no gates"
    for (const char* e : {"G N1", "G N1H", "G N1V", "G N1B", "G N0W", "G N0L", "G N0R", "G N0D", "G N0O", "G 0"})
        EXPECT_TRUE(drop.count(e)) << "no drop list holds " << e;
    for (const char* e : {"GS N1", "GS N1H", "GS N2V", "GS N3B", "GS N0W", "GS N0L", "GS N0R"})
        EXPECT_TRUE(drop.count(e)) << "no special drop list holds " << e;
}

// A level drawn afresh changes; each level draws from its own sequence, so the levels before it
// stay byte for byte as they were.
TEST_F(LevelGeneratorTest, ARedrawnLevelChangesAndTheLevelsBeforeItStay) {
    const int gid = 250;
    levelgen::Plan plan = FirstEpisodes(13);  // levels 1 to 260
    // Adds to the count the plan may already hold for this level, so the draw differs from the
    // tree's own even if that level was redrawn before.
    plan.redraw[gid] += 1;
    const Output& before = TreeOutput();
    const Output after = Generated(plan, TreeFixed(), {}, 1);
    const std::map<int, std::string> beforeMaps = RowsByLevel(before, false), afterMaps = RowsByLevel(after, false);
    EXPECT_NE(beforeMaps.at(gid), afterMaps.at(gid));
    // Stops before 250 on purpose: this kind of redraw promises nothing about the levels after it.
    // A board redraw, tested next, does.
    for (int level = 1; level < gid; ++level) ASSERT_EQ(beforeMaps.at(level), afterMaps.at(level)) << "level " << level;

    // One episode ends at level 20, so 21 is the first number that does not exist.
    auto bad = levelgen::ReadPlan(Json::parse(R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"]}], "redraw": [{"level": 21, "draw": 1}]})"));
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("no such level"), std::string::npos) << bad.error();
}

// A level whose board is drawn afresh keeps its features and goal kinds, and every other level,
// before and after it, stays byte for byte as it was: the turns the later levels take, the
// shapes and the goal kinds they see are those of its first draw.
TEST_F(LevelGeneratorTest, ABoardRedrawChangesItsLevelAloneAndKeepsItsFeatures) {
    const levelgen::Plan base = FirstEpisodes(4);  // levels 1 to 80
    // A jelly level with walls, a level already drawn afresh as a whole, a yarn level and a
    // bring-down level with rails and yarn.
    levelgen::Plan plan = base;
    const std::vector<int> redrawn = {24, 51, 66, 79};
    // The board count is separate from the redraw count of the whole level, and level 51 gets
    // both.
    for (const int gid : redrawn) plan.boardRedraw[gid] = 1;
    plan.redraw[51] = 1;
    auto fixed = levelgen::ReadFixedLevels(TreeFixed());
    ASSERT_TRUE(fixed) << fixed.error();
    levelgen::Plan firstDraws = base;
    // The base for comparison has the same whole-level redraw of 51, so the board draw is the only
    // difference between the two runs.
    firstDraws.redraw[51] = 1;
    // Returns empty tables when generation fails. That is why the sizes are asserted before the
    // loop below indexes into the rows.
    auto drawn = [&](const levelgen::Plan& p) {
        levelgen::GenerateOptions options;
        auto t = levelgen::Generate(p, fixed.value(), {}, options);
        EXPECT_TRUE(t) << t.error();
        return t ? t.take() : levelgen::Tables{};
    };
    const levelgen::Tables first = drawn(firstDraws), again = drawn(plan);
    // Has to come after again was drawn: the plan is changed in place, and second then differs
    // from again in the board draw of level 24 alone.
    plan.boardRedraw[24] = 2;
    const levelgen::Tables second = drawn(plan);
    ASSERT_EQ(again.levels.size(), 80u);
    ASSERT_EQ(second.levels.size(), 80u);
    const auto mapsOf = [](const levelgen::Tables& t, int gid) {
        std::string rows;
        for (const Json& m : t.maps)
            if (m["gid"] == gid) rows += m.dump();
        return rows;
    };
    // Goal kinds as the run rule counts them (a colour goal may take another colour).
    const auto kindsOf = [](const levelgen::Tables& t, int gid) {
        // The rows stand in level order from 1, so level gid is at gid - 1. The goal kinds are
        // worked out from a level loaded from the raw records, without touching the installed
        // tables.
        auto record = PacketGameLevelData::FromJson(t.levels[gid - 1]);
        std::vector<std::shared_ptr<PacketGameMapData>> maps;
        for (const Json& m : t.maps)
            if (m["gid"] == gid) maps.push_back(std::make_shared<PacketGameMapData>(PacketGameMapData::FromJson(m).take()));
        auto level = record ? MapData::FromRecords(record.value(), maps) : LevelResult<MapData>::Fail(record.error());
        // A level that cannot be read gives its error in place of its goal kinds, so the reason
        // appears when the comparison fails.
        return level ? levelgen::GoalKinds(level.value()) : std::vector<std::string>{"unreadable: " + level.error()};
    };
    for (int gid = 1; gid <= 80; ++gid) {
        SCOPED_TRACE("level " + std::to_string(gid));
        const bool isRedrawn = std::count(redrawn.begin(), redrawn.end(), gid) > 0;
        // Holds for the redrawn levels too: a board draw may change the board but not what was
        // planned for the level.
        EXPECT_EQ(again.plan[gid - 1], first.plan[gid - 1]);
        EXPECT_EQ(kindsOf(again, gid), kindsOf(first, gid));
        EXPECT_EQ(again.levels[gid - 1]["game_mode"], first.levels[gid - 1]["game_mode"]);
        if (isRedrawn) {
            EXPECT_NE(mapsOf(again, gid), mapsOf(first, gid));
            // The rest of a redrawn level's row may differ, but its mode and its number of boards
            // may not.
            EXPECT_EQ(again.levels[gid - 1]["map_count"], first.levels[gid - 1]["map_count"]);
        } else {
            EXPECT_EQ(again.levels[gid - 1], first.levels[gid - 1]);
            EXPECT_EQ(mapsOf(again, gid), mapsOf(first, gid));
        }
        // The next board draw is another board again, and still the only change.
        if (gid == 24) EXPECT_NE(mapsOf(second, gid), mapsOf(again, gid));
        else EXPECT_EQ(mapsOf(second, gid), mapsOf(again, gid));
    }
    // A hand-made level has no board to draw.
    levelgen::Plan handMade = base;
    // Level 6 comes from the fixed levels, so the request cannot be met, and Generate must report
    // this instead of ignoring it.
    handMade.boardRedraw[6] = 1;
    levelgen::GenerateOptions options;
    auto refused = levelgen::Generate(handMade, fixed.value(), {}, options);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("level 6 is hand-made"), std::string::npos) << refused.error();
}

TEST_F(LevelGeneratorTest, CalibrationSetsMovesAndStarsOfItsLevels) {
    levelgen::Calibration calibration;
    // The first figure is the number of moves, then come the three star scores.
    calibration[30] = {41, {700, 1400, 2900}};
    calibration[5] = {33, {900, 1900, 3900}};  // a fixed level takes its figures too
    const Output out = Generated(FirstEpisodes(2), TreeFixed(), calibration, 1);
    const std::map<int, std::string> outRows = RowsByLevel(out), plainRows = RowsByLevel(TreeOutput());
    // Takes the direct neighbours of both calibrated levels, 4 and 6 around 5 and 29 and 31 around
    // 30, and the two ends of the run, to show that the figures do not spill over.
    for (const int gid : {1, 4, 6, 29, 31, 40})
        EXPECT_EQ(outRows.at(gid), plainRows.at(gid)) << "level " << gid << " has no calibration";
    for (const Json& l : Json::parse(out.levels)) {
        const int gid = l["gid"];
        if (!calibration.count(gid)) continue;
        EXPECT_EQ(l["move_count"], calibration[gid].moveCount);
        EXPECT_EQ(l["star_point_1"], calibration[gid].starPoints[0]);
        EXPECT_EQ(l["star_point_3"], calibration[gid].starPoints[2]);
    }
    // The star scores must rise; here the second, 4, is below the first, 5.
    auto bad = levelgen::ReadCalibration(Json::parse(R"({"levels": [{"gid": 3, "move_count": 20, "star_points": [5, 4, 9]}]})"));
    EXPECT_FALSE(bad);
}

// Goals by code for each level of an output.
std::map<int, std::map<std::string, int>> GoalsByLevel(const Output& o) {
    std::map<int, std::map<std::string, int>> out;
    for (const Json& l : Json::parse(o.levels)) {
        std::stringstream list(l["collect_data"].get<std::string>());
        std::string item;
        while (std::getline(list, item, ','))
            if (!item.empty())  // a goal slot left empty between two
                out[l["gid"].get<int>()][item.substr(0, item.find(':'))] = std::stoi(item.substr(item.find(':') + 1));
    }
    return out;
}

// Exactly N1 to N6: N0 is outside the digits, and N1H is too long.
bool IsColourCode(const std::string& code) { return code.size() == 2 && code[0] == 'N' && code[1] >= '1' && code[1] <= '6'; }

// A calibrated goal percent scales the goals the board leaves free: colours, specials to make
// and jelly (whose cells grow with it); a level whose goals the board fixes takes a colour goal
// instead. Nothing else changes, on that level or on any other.
TEST_F(LevelGeneratorTest, CalibrationScalesTheFreeGoalsOfItsLevels) {
    const levelgen::Plan plan = FirstEpisodes(2);
    const Output plain = Generated(plan, TreeFixed(), {}, 1);
    const auto plainGoals = GoalsByLevel(plain);
    // From the second episode (drawn levels): a colour level, a jelly level, a crow level.
    int colourLevel = 0, jellyLevel = 0;
    std::vector<int> crowLevels;
    for (const auto& [gid, goals] : plainGoals) {
        if (gid <= 20) continue;
        // allColour holds only if every goal of the level is a colour. free holds as soon as one
        // goal is of a kind that the percent can scale, so a level with free false has its goals
        // fixed by the board.
        bool allColour = true, free = false;
        for (const auto& [code, n] : goals) {
            allColour = allColour && IsColourCode(code);
            free = free || IsColourCode(code) || code == "J" || code.rfind("N0", 0) == 0;
        }
        if (allColour && !colourLevel) colourLevel = gid;
        if (goals.count("J") && goals.size() == 1 && !jellyLevel) jellyLevel = gid;
        // Takes all such levels, not just the first, because some of them may get no colour goal
        // and the test needs at least one that does.
        if (!free && goals.count("O4")) crowLevels.push_back(gid);
    }
    ASSERT_TRUE(colourLevel && jellyLevel && !crowLevels.empty());

    levelgen::Calibration calibration;
    const auto plainRow = [&](int gid) { return Json::parse(plain.levels)[gid - 1]; };
    // Repeats the level's own moves and star scores, so the percent is the only thing the
    // calibration changes.
    const auto entry = [&](int gid, int percent) {
        const Json row = plainRow(gid);
        calibration[gid] = {row["move_count"].get<int>(),
                            {row["star_point_1"].get<int>(), row["star_point_2"].get<int>(), row["star_point_3"].get<int>()},
                            percent};
    };
    entry(colourLevel, 150);
    entry(jellyLevel, 150);
    for (int gid : crowLevels) entry(gid, 200);
    const Output out = Generated(plan, TreeFixed(), calibration, 1);
    const auto goals = GoalsByLevel(out);

    for (const auto& [code, n] : plainGoals.at(colourLevel))
        EXPECT_EQ(goals.at(colourLevel).at(code), (n * 150 + 50) / 100) << code;
    // No exact figure is asked of the jelly goal, only that it grows.
    EXPECT_GT(goals.at(jellyLevel).at("J"), plainGoals.at(jellyLevel).at("J"));
    int coloured = 0;
    for (int gid : crowLevels) {
        // Starts as a copy of the new goals and loses each old one in turn, so what is left is
        // what the calibration added. An old goal that has gone missing reads as 0 and fails the
        // comparison.
        std::map<std::string, int> added = goals.at(gid);
        for (const auto& [code, n] : plainGoals.at(gid)) {
            EXPECT_EQ(added[code], n) << "level " << gid << " keeps its " << code;
            added.erase(code);
        }
        if (added.empty()) continue;  // a colour goal here would run a fourth colour level
        ++coloured;
        ASSERT_EQ(added.size(), 1u) << "level " << gid;
        EXPECT_TRUE(IsColourCode(added.begin()->first)) << added.begin()->first;
    }
    // Keeps the loop above from passing with nothing checked, which would happen if every level
    // had been skipped.
    EXPECT_GT(coloured, 0);

    // The boards change only where the jelly grew; every other level is as it was.
    const auto outMaps = RowsByLevel(out, false), plainMaps = RowsByLevel(plain, false);
    const auto outRows = RowsByLevel(out), plainRows = RowsByLevel(plain);
    for (const auto& [gid, row] : plainRows) {
        if (gid == jellyLevel) {
            EXPECT_NE(outMaps.at(gid), plainMaps.at(gid));
            continue;
        }
        EXPECT_EQ(outMaps.at(gid), plainMaps.at(gid)) << "level " << gid;
        // Calibrated levels may differ in their LevelData row, so for them only the boards are
        // compared; the others must match in both tables.
        if (!calibration.count(gid)) {
            EXPECT_EQ(outRows.at(gid), row) << "level " << gid;
        }
    }

    // Halved, a colour goal halves.
    calibration.clear();
    entry(colourLevel, 50);
    for (const auto& [code, n] : plainGoals.at(colourLevel))
        EXPECT_EQ(GoalsByLevel(Generated(plan, TreeFixed(), calibration, 1)).at(colourLevel).at(code), (n * 50 + 50) / 100);
}

TEST_F(LevelGeneratorTest, AGoalPercentOutsideItsRangeIsRefused) {
    // The last value keeps its own quotes so that the text is still valid JSON, and it is
    // ReadCalibration that has to refuse it.
    for (const char* percent : {"49", "401", "\"more\""}) {
        const std::string text = std::string(R"({"levels": [{"gid": 3, "move_count": 20, "star_points": [5, 6, 9], "goal_percent": )") +
                                 percent + "}]}";
        auto bad = levelgen::ReadCalibration(Json::parse(text));
        ASSERT_FALSE(bad) << percent;
        EXPECT_NE(bad.error().find("level 3"), std::string::npos) << bad.error();
    }
    auto good = levelgen::ReadCalibration(
        Json::parse(R"({"levels": [{"gid": 3, "move_count": 20, "star_points": [5, 6, 9], "goal_percent": 150}]})"));
    ASSERT_TRUE(good) << good.error();
    EXPECT_EQ(good.value().at(3).goalPercent, 150);
}

TEST_F(LevelGeneratorTest, FixedLevelsStandAtTheirNumberAndFaultyOnesAreReplaced) {
    const Json fixedJson = TreeFixed();
    const Output& out = TreeOutput();
    const Json levels = Json::parse(out.levels);
    // A hand-made level that passes stands as written; one that fails is generated afresh.
    std::map<int, Json> given;
    for (const Json& l : fixedJson["LevelData"]) given[l["gid"]] = l;
    int kept = 0;
    for (const Json& l : levels) {
        // A level counts as kept when the row in the output equals the given row in every field; a
        // replacement under the same number does not.
        auto g = given.find(l["gid"].get<int>());
        if (g != given.end() && g->second == l) ++kept;
    }
    EXPECT_GE(kept, 10);
    // Each fixed level that was not kept must have one note. The right side counts the notes that
    // begin with "fixed" by taking the others off the total: with 12 given and 10 kept, there must
    // be 2.
    EXPECT_EQ(static_cast<int>(given.size()) - kept, static_cast<int>(out.notes.size()) -
                                                         std::count_if(out.notes.begin(), out.notes.end(), [](const std::string& n) {
                                                             return n.rfind("fixed", 0) != 0;
                                                         }));
    for (const std::string& n : out.notes)
        if (n.rfind("fixed", 0) == 0) {
            EXPECT_NE(n.find("replaced"), std::string::npos) << n;
        }
}

TEST_F(LevelGeneratorTest, ABadPlanIsRefusedWithItsReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each plan is meant to have a single fault, and the second text is a part of the message
    // expected for it. The hard level's colours are tried on both sides: 4 in an episode of 5, and
    // 7, above the limit of 6.
    const Case cases[] = {
        {R"([])", "not a JSON object"},
        {R"({"episodes": []})", "no \"episodes\""},
        {R"({"episodes": [{"colours": 2, "shapes": ["full"], "reuse": ["colour"]}]})", "colours"},
        {R"({"episodes": [{"shapes": ["blob"], "reuse": ["colour"]}]})", "unknown name \"blob\""},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["ribbon"]}]})", "unknown name \"ribbon\""},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["walls"]}]})", "no goal kind"},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"], "moves": [30, 20]}]})", "backwards"},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"], "hard": {"level": 5, "res_level": 2}}]})", "1 or 3"},
        {R"({"episodes": [{"colours": 5, "shapes": ["full"], "reuse": ["colour"], "hard": {"level": 5, "res_level": 1, "colours": 4}}]})", "between the episode's and 6"},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"], "hard": {"level": 5, "res_level": 1, "colours": 7}}]})", "between the episode's and 6"},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"], "introduce": [{"feature": "jelly", "at": 21}]}]})",
         "outside the episode"},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"]}], "redraw": [{"level": 3}]})", "neither"},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"]}], "redraw": [{"level": 3, "board": 0}]})",
         "\"board\" must be 1 or more"},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"]}], "redraw": [{"level": 3, "board": "x"}]})",
         "\"board\" is not an integer"},
        {R"({"episodes": [{"shapes": ["full"], "reuse": ["colour"]}], "redraw": [{"level": 3, "board": 1}, {"level": 3, "draw": 1}]})",
         "given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto plan = levelgen::ReadPlan(Json::parse(c.json));
        ASSERT_FALSE(plan);
        EXPECT_NE(plan.error().find(c.reason), std::string::npos) << plan.error();
    }
}

// The shipping check names each fault of a board.
TEST_F(LevelGeneratorTest, TheCheckNamesWhatStopsALevel) {
    // An empty fault means that the level must pass. Such cases stand next to the faulty ones to
    // show that the check does not refuse too much.
    struct Case {
        const char* name;
        int mode;
        const char* collect;
        std::string board;
        const char* road;
        const char* fault;
    };
    // Repeats a cell nine times with commas between and none at the end, so callers add the comma
    // between rows themselves.
    auto row = [](const std::string& cell) {
        std::string s;
        for (int i = 0; i < 9; ++i) s += (s.empty() ? "" : ",") + cell;
        return s;
    };
    // Seven rows, which leaves the bottom and the top row to each case. Boards are written from
    // the bottom row up, so the first nine cells are y = 0.
    const std::string middle = row("R") + "," + row("R") + "," + row("R") + "," + row("R") + "," + row("R") + "," +
                               row("R") + "," + row("R");
    const std::string top = row("R:G");
    const std::string walled = "R,R,R,R:B1,R,R,R,R,R,";  // a row with rock candy on column 3
    // substr(2) drops one "R,", substr(4) two and substr(6) three, so that the special cells in
    // front still give a row of nine. In the case of 45 jelly, five rows are already covered: 81 -
    // 45 leaves 36 cells. The last two milk cases differ in the top row: with rock candy on column
    // 3 in all nine rows the milk is held, and without it there the milk gets round.
    const Case cases[] = {
        {"fine", 0, "N1:10", row("R") + "," + middle + "," + top, "", ""},
        {"no generator", 0, "N1:10", row("R") + "," + middle + "," + row("R"), "", "without a generator"},
        {"figure uncovered", 5, "RB:1", "R:RB12," + row("R").substr(2) + "," + middle + "," + top, "", "has no cover"},
        {"friend without milk", 0, "O5:1", "O5," + row("R").substr(2) + "," + middle + "," + top, "", "rescue friend"},
        {"jelly short", 8, "J:3", "R:J,R:J," + row("R").substr(4) + "," + middle + "," + top, "", "jelly"},
        {"milk above target", 10, "N0O:2", row("R:BDE") + "," + row("R:MK") + "," + row("R").substr(0) + "," + row("R") + "," +
                                                 row("R") + "," + row("R") + "," + row("R") + "," + row("R") + "," + row("R:G:BDS"),
         "", "above its target row"},
        {"uncounted goal", 0, "N0L:2", row("R") + "," + middle + "," + top, "", "cannot count"},
        {"unplayed mode", 4, "N1:10", row("R") + "," + middle + "," + top, "", "mode 4 is not played"},
        {"milk reaches its friend at once", 2, "O5:1", "R,R,R,R,R,R,R,O5,R," + middle + "," + top, "00:80",
         "milk reaches the rescue friend at (7, 0) before the first move"},
        {"jelly past the cells left to paint", 8, "J:45",
         row("R:J") + "," + row("R:J") + "," + row("R:J") + "," + row("R:J") + "," + row("R:J") + "," + row("R") + "," +
             row("R") + "," + row("R") + "," + top,
         "", "only 36 cells are left to paint"},
        {"rock candy asked of a jelly level", 8, "J:2,B:1", "R:J,R:J,R:B1," + row("R").substr(6) + "," + middle + "," + top,
         "", "never crush it"},
        {"rock candy over a block", 0, "B:1,N1:10", "O2.1:B1," + row("R").substr(2) + "," + middle + "," + top, "",
         "rock candy over a block"},
        {"milk held back by rock candy", 2, "O5:1",
         "R,R,R,R:B1,R,R,R,O5,R," + walled + walled + walled + walled + walled + walled + walled +
             "R:G,R:G,R:G,R:G:B1,R:G,R:G,R:G,R:G,R:G",
         "00:80", ""},
        {"milk past a corner of the candy", 2, "O5:1",
         "R,R,R,R:B1,R,R,R,O5,R," + walled + walled + walled + walled + walled + walled +
             "R,R,R,R:B1,R,R,R,R,R,R:G,R:G,R:G,R:G,R:G,R:G,R:G,R:G,R:G",
         "00:80", "before the first move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = LevelRecord(1, 1, c.mode, c.collect);
        auto map = MapRecord(1, 1, c.board);
        map->road = c.road;
        auto level = MapData::FromRecords(*record, {map});
        ASSERT_TRUE(level) << level.error();
        const std::string fault = levelgen::CheckLevel(level.value());
        // The empty case needs its own comparison, because searching for an empty string succeeds
        // in any text.
        if (std::string(c.fault).empty()) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
}

// The records as the game reads them: a warning of the lenient reader stops a level too.
TEST_F(LevelGeneratorTest, ARecordTheReaderWarnsAboutDoesNotShip) {
    std::string board;
    // Builds 81 cells: index 10 is cell (1, 1) and holds the stray token, and the indexes from 72
    // on are the top row with its generators.
    for (int k = 0; k < 81; ++k) board += std::string(k ? "," : "") + (k == 10 ? "QQ" : k >= 72 ? "R:G" : "R");
    auto record = LevelRecord(1, 1, 0, "N1:10");
    auto map = MapRecord(1, 1, board);
    const std::vector<std::string> problems = levelgen::CheckRecords(*record, {map});
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("QQ"), std::string::npos) << problems.front();
    // The same board without the stray token ships.
    board.replace(board.find("QQ"), 2, "R");
    EXPECT_TRUE(levelgen::CheckRecords(*record, {MapRecord(1, 1, board)}).empty());
}

// Fills only the two tables, which is what CheckTables gets to work with here.
levelgen::Tables ParsedTables(const Output& out) {
    levelgen::Tables t;
    t.levels = Json::parse(out.levels);
    t.maps = Json::parse(out.maps);
    return t;
}

// The whole tables are checked before they are written: each broken rule names its level.
TEST_F(LevelGeneratorTest, TablesThatBreakARuleAreNamed) {
    ASSERT_EQ(levelgen::CheckTables(TreePlan(), ParsedTables(TreeOutput())), std::vector<std::string>{});

    // The broken tables are the first six episodes of the sound ones, checked against the plan
    // cut to them: each case needs only a few levels, and a check of all 700 is slow.
    const levelgen::Plan plan = FirstEpisodes(6);
    const levelgen::Tables whole = ParsedTables(TreeOutput());
    levelgen::Tables sound;
    sound.levels = Json::array();
    sound.maps = Json::array();
    for (const Json& l : whole.levels)
        if (l["gid"].get<int>() <= plan.LevelCount()) sound.levels.push_back(l);
    for (const Json& m : whole.maps)
        if (m["gid"].get<int>() <= plan.LevelCount()) sound.maps.push_back(m);
    // The cut tables must be sound before they are edited; otherwise a problem found below might
    // not come from the edit.
    ASSERT_EQ(levelgen::CheckTables(plan, sound), std::vector<std::string>{});

    // Four plain score levels running, each given the same colour goal.
    int run = 0;
    // Looks for four neighbouring rows of mode 0 and keeps the index of the first. Since indexes
    // start at 0 and levels at 1, a run of 40 means levels 41 to 44, and the fault is expected on
    // level 44, which is run + 4. A result of 0 means that none was found.
    for (int i = 40; i + 4 <= plan.LevelCount(); ++i) {
        bool plain = true;
        for (int k = 0; k < 4; ++k) plain = plain && sound.levels[i + k]["game_mode"] == 0;
        if (plain) {
            run = i;
            break;
        }
    }
    ASSERT_GT(run, 0);
    // A later level of one board takes level 1's board.
    int copyGid = 0;
    for (const Json& l : sound.levels)
        if (l["gid"] > 100 && l["map_count"] == 1) {
            copyGid = l["gid"];
            break;
        }
    ASSERT_GT(copyGid, 0);
    // The level number of the third episode's hard level; its row is one lower, hence hardGid - 1
    // in the edit.
    const int hardGid = (3 - 1) * 20 + plan.episodes[2].hardLevel;
    struct Case {
        const char* name;
        std::function<void(levelgen::Tables&)> edit;
        std::string fault;
    };
    const Case cases[] = {
        {"a repeated board",
         [&](levelgen::Tables& t) {
             for (Json& m : t.maps)
                 if (m["gid"] == copyGid) m["board_data"] = t.maps[0]["board_data"], m["drop"] = t.maps[0]["drop"];
         },
         "level " + std::to_string(copyGid) + ": repeats the board and drop lists of level 1"},
        {"a goal kind four levels running",
         [&](levelgen::Tables& t) {
             for (int k = 0; k < 4; ++k) t.levels[run + k]["collect_data"] = "N1:10";
         },
         "level " + std::to_string(run + 4) + ": goal kind colour runs a fourth level"},
        {"a hard level made easy", [&](levelgen::Tables& t) { t.levels[hardGid - 1]["res_level"] = 0; },
         "level " + std::to_string(hardGid) + ": is the episode's hard level"},
        {"a level missing", [](levelgen::Tables& t) { t.levels.erase(t.levels.size() - 1); },
         "the tables hold " + std::to_string(plan.LevelCount() - 1) + " levels"},
        {"a level the game's check refuses", [](levelgen::Tables& t) { t.levels[60]["move_count"] = 5; },
         "level 61: gives 5 moves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a fresh copy, so the faults do not pile up from one case to the next.
        levelgen::Tables t = sound;
        c.edit(t);
        const std::vector<std::string> problems = levelgen::CheckTables(plan, t);
        ASSERT_FALSE(problems.empty());
        // Any of the reported problems may be the expected one, since an edit can break more than
        // one rule, but its text must begin with the level and the fault.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.rfind(c.fault, 0) == 0; }))
            << problems.front();
    }
}

}  // namespace
