// The level generator's plan is on the built boards: every shipped level's boards are built
// headless by the board itself, and every block kind, goal piece and mode feature is counted
// on them. A feature the plan names for a level that no built board shows fails, naming the
// level (data the builder does not read, such as yarn without a second button, builds nothing).
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "board/blocks/Yarn.h"
#include "core/ServerDataTable.h"
#include "tests/board/BoardFixture.h"

namespace {

// What the built boards of one level hold, summed over its sub-boards.
struct Census {
    std::map<int, int> blocks;  // block objects by code
    int boards = 0, gates = 0, yarn = 0, buttons = 0, rock = 0, jelly = 0, rails = 0, railLoops = 0;
    int walls = 0, drops = 0, safe = 0, moving = 0, rotation = 0, figures = 0, bringDownStarts = 0;
    int exits = 0, specials = 0, empty = 0, dropLists = 0, specialLists = 0;
    int numberChips = 0;  // links of a number-chocolate chain already woken into their chip
    int Blocks(int lo, int hi) const {
        int n = 0;
        for (const auto& [code, count] : blocks) n += code >= lo && code <= hi ? count : 0;
        return n;
    }
};

int Goal(const MapData& level, const std::string& prefix) {
    int n = 0;
    for (const MapDataCollectBlock& g : level.collectBlocks)
        // the code itself or one of its variants ("O13.3"), never a longer code ("O13" is no "O1")
        if (!g.blockType.empty() && g.blockType.rfind(prefix, 0) == 0 &&
            (g.blockType.size() == prefix.size() || g.blockType[prefix.size()] == '.'))
            n += g.count;
    return n;
}

// Why a feature the plan names is not on the boards; empty when it is.
std::string Missing(const std::string& f, const MapData& level, const Census& c) {
    const auto need = [](bool ok, const std::string& what) { return ok ? std::string() : what; };
    const auto atLeast = [](int have, int goal, const std::string& what) {
        return have > 0 && have >= goal ? std::string()
                                        : what + " (" + std::to_string(have) + " built, goal " + std::to_string(goal) + ")";
    };
    if (f == "colour") {
        int n = 0;
        for (int colour = 1; colour <= 6; ++colour) n += Goal(level, "N" + std::to_string(colour));
        return need(n > 0, "no colour goal");
    }
    if (f == "jelly") return need(level.target == GoalTarget::Jelly && c.jelly > 0, "no jelly cell");
    if (f == "jail") return atLeast(c.Blocks(1, 1), Goal(level, "O1"), "chocolate jails");
    if (f == "crunky") return atLeast(c.Blocks(9, 11), Goal(level, "O2"), "crunky blocks");
    if (f == "rock") return need(c.rock > 0, "no rock candy");
    if (f == "special") {
        const int n = Goal(level, "N0H") + Goal(level, "N0V") + Goal(level, "N0B") + Goal(level, "N0W");
        return need(n > 0, "no make-special goal");
    }
    if (f == "crow") {
        std::string why = atLeast(c.Blocks(16, 16), Goal(level, "O4"), "crows");
        if (why.empty() && Goal(level, "O7") > 0) why = atLeast(c.Blocks(17, 17), Goal(level, "O7"), "magical crows");
        return why;
    }
    if (f == "drink") return atLeast(c.Blocks(51, 68), Goal(level, "O11"), "drinks");
    if (f == "numberchoc") return atLeast(c.Blocks(69, 75) + c.numberChips, Goal(level, "O13"), "number chocolates");
    if (f == "pocket") return need(c.Blocks(40, 40) > 0, "no pocket");
    if (f == "bringdown" || f == "cracker")
        return need(c.bringDownStarts > 0 && c.exits > 0, "no start or exit of the objects");
    if (f == "rescue") return atLeast(c.figures, Goal(level, "RB"), "rescue figures");
    if (f == "milk") {
        if (c.boards < 2) return "one board, the path needs a second";
        if (c.gates < c.boards) return "a board without its gate";
        return atLeast(c.Blocks(15, 15), Goal(level, "O5"), "rescue friends");
    }
    if (f == "dig") return need(c.Blocks(21, 35) + c.Blocks(42, 50) > 0, "no ground");
    if (f == "vs") return need(level.target == GoalTarget::RescueVS, "not a versus level");
    if (f == "pastry") return need(c.Blocks(18, 18) > 0, "no pastry bag");
    if (f == "factory") return need(c.Blocks(3, 8) > 0, "no candy factory");
    if (f == "slime") return need(c.Blocks(36, 36) > 0, "no slime");
    if (f == "walls") return need(c.walls > 0, "no wall");
    if (f == "drops") return need(c.drops > 0, "no drop direction or lock");
    if (f == "rails") return need(c.rails > 0 && c.railLoops > 0, "no rail ring");
    if (f == "safe") return need(c.safe > 0, "no safe cell");
    if (f == "moving") return need(c.moving > 0, "no moving part");
    if (f == "rotation") return need(c.rotation > 0, "no rotating part");
    if (f == "yarn") return need(c.yarn > 0 && c.buttons >= 2, "no yarn between two buttons");
    if (f == "droplists") return need(c.dropLists > 0, "no drop list");
    if (f == "speciallists") return need(c.specialLists > 0, "no special drop list");
    if (f == "specials") return need(c.specials > 0, "no special chip");
    if (f == "empty") return need(c.empty > 0, "no cell without a chip");
    if (f == "reduce") return need(level.reducingMoveCount > 0, "no move reduction");
    return "an unknown feature";
}

}  // namespace

class LevelPlanOnBoardTest : public BoardTest {
protected:
    // Builds every sub-board of the level as the board does and counts what stands on it.
    Census Count(const std::shared_ptr<MapData>& level) {
        Census c;
        game->StartProto(level);
        game->StopSession();
        for (int i = 0; i < level->SubMapCount(); ++i) {
            if (i > 0) {
                // The next sub-board, built as the move on to it builds it.
                MapData::main->currentBoardDataIndex = i;
                board->CurrentMapIndex = i;
                board->CreateBoard();
            }
            if (!board->slotGroup) continue;
            ++c.boards;
            const MapBoardData& d = *board->boardData;
            c.gates += board->objLollimereGateEnter ? 1 : 0;
            c.railLoops += static_cast<int>(board->listRailStartSlot.size());
            c.walls += static_cast<int>(board->listWall.size());
            c.figures += static_cast<int>(board->ObjRescueGingerMan.size());
            // The live generators of the built board, with an entry that is no random chip.
            for (const auto& [pos, list] : board->dicGeneratorDrop) c.dropLists += list.IsAllRandomValue() ? 0 : 1;
            c.specialLists += static_cast<int>(board->dicGeneratorSpecialDrop.Count());
            for (const MapDataMovingSlot& m : d.listMovingSlot) c.moving += board->GetSlot(m.startX, m.startY) ? 1 : 0;
            c.rotation += static_cast<int>(d.listRotationSlot.size());
            for (int x = 0; x < d.width; ++x)
                for (int y = 0; y < d.height; ++y) {
                    Slot* s = board->GetSlot(x, y);
                    if (!s) continue;
                    if (BlockInterface* b = s->GetBlock()) {
                        ++c.blocks[static_cast<int>(b->blockType)];
                        if (auto* yarn = dynamic_cast<Yarn*>(b)) {
                            ++c.yarn;
                            c.buttons += yarn->clothButtonLevel > 0 ? 1 : 0;
                        }
                    }
                    Chip* chip = s->GetChip();
                    if (chip && chip->chipType == ChipType::NumberChocolate) ++c.numberChips;
                    else if (chip && chip->chipType != ChipType::SimpleChip) ++c.specials;
                    if (!chip && !s->GetBlock()) ++c.empty;
                    c.rock += s->rockCandy ? 1 : 0;
                    c.jelly += d.jellyTile(x, y) && s->JellyLayer ? 1 : 0;
                    c.rails += s->isRailRoad ? 1 : 0;
                    c.drops += s->DropDir() != DropDirection::Down || s->DropLock() ? 1 : 0;
                    c.safe += s->isSafeObs ? 1 : 0;
                    c.exits += s->bringDownEndSlot ? 1 : 0;
                    c.bringDownStarts += board->bringDownGenerator.InRange(x, y) && board->bringDownGenerator(x, y) ? 1 : 0;
                }
        }
        return c;
    }
    // The plan's features that no built board of the level shows, one line each.
    std::vector<std::string> Problems(const std::shared_ptr<MapData>& level, const std::vector<std::string>& features) {
        const Census c = Count(level);
        std::vector<std::string> out;
        for (const std::string& f : features)
            if (std::string why = Missing(f, *level, c); !why.empty())
                out.push_back("level " + std::to_string(level->gid) + ": " + f + ": " + why);
        return out;
    }
};

TEST_F(LevelPlanOnBoardTest, EveryShippedLevelShowsEveryFeatureOfItsPlan) {
    ServerDataTable* t = ServerDataTable::Instance();
    ASSERT_TRUE(t->LoadGameLevelDataFromLocalFile() && t->LoadGameMapDataFromLocalFile());
    std::ifstream in(std::string(VEX_SOURCE_DIR) + "/data/table/LevelPlan");
    ASSERT_TRUE(in) << "no data/table/LevelPlan: run level-generator generate";
    const nlohmann::json plan = nlohmann::json::parse(in);
    ASSERT_EQ(static_cast<int>(plan.size()), MapData::LevelCount());
    std::set<std::string> seen;
    std::string problems;
    for (const nlohmann::json& entry : plan) {
        const int gid = entry.at("gid").get<int>();
        const auto features = entry.at("features").get<std::vector<std::string>>();
        LevelResult<MapData> loaded = MapData::Load(gid);
        ASSERT_TRUE(loaded) << "level " << gid << ": " << loaded.error();
        for (const std::string& p : Problems(std::make_shared<MapData>(loaded.take()), features)) problems += p + "\n";
        seen.insert(features.begin(), features.end());
    }
    EXPECT_EQ(problems, "");
    // Every feature the generator knows is on some level's board.
    for (const char* f : {"yarn", "milk", "rails", "slime", "moving", "rotation", "pastry", "dig", "vs"})
        EXPECT_TRUE(seen.count(f)) << "no level plans " << f;
}

// The check itself: yarn with a single cloth button and a milk path of one board are data the
// board turns into no yarn and no second board; a line between two buttons is yarn.
TEST_F(LevelPlanOnBoardTest, NamesTheLevelWhoseYarnOrSecondBoardIsNotBuilt) {
    struct Case {
        std::vector<std::string> rows;
        GoalTarget target;
        int boards;
        std::string feature;
        bool onBoard;
    };
    const std::string plain = "R R R R R R R R R";
    const Case cases[] = {
        {{"R:YARN.1 R:YARN R:YARN R R R R R R", plain, plain}, GoalTarget::Score, 1, "yarn", false},
        {{"R:YARN.1 R:YARN R:YARN.2 R R R R R R", plain, plain}, GoalTarget::Score, 1, "yarn", true},
        {{plain, plain, plain}, GoalTarget::Lollimere, 1, "milk", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.feature + (k.onBoard ? " built" : " not built"));
        boardCount = k.boards;
        road = k.target == GoalTarget::Lollimere ? "00:80" : "-1-1:-1-1";
        collect = k.target == GoalTarget::Lollimere ? "O5:1" : "N1:5";
        ASSERT_TRUE(Build(k.rows, k.target));
        auto level = MapData::main;
        const std::vector<std::string> problems = Problems(level, {k.feature});
        if (k.onBoard) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].rfind("level 1: " + k.feature + ": ", 0), 0u) << problems[0];
        }
    }
}
