// What the generator checks beyond the game's own level check: modes the game does not play,
// milk paths that connect before the first move, goals the rules of play leave out of reach,
// and across the tables the variety and the
// curve of the plan.
#include <algorithm>
#include <set>

#include "board/level/LevelCheck.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "tools/level-generator/LevelGenerator.h"

namespace levelgen {

namespace {

// Groups goal codes into the kinds that variety is counted in, so a red and a blue goal are both
// "colour". A code outside the listed groups keeps its text before the first dot, as "O11.3" gives
// "O11"; without a dot find returns npos and substr keeps the whole code.
std::string Kind(const std::string& code) {
    const CollectBlockType t = MapDataCollectBlock::GetCollectBlockTypeFromString(code);
    switch (t) {
        case CollectBlockType::NormalRed:
        case CollectBlockType::NormalOrange:
        case CollectBlockType::NormalYellow:
        case CollectBlockType::NormalGreen:
        case CollectBlockType::NormalBlue:
        case CollectBlockType::NormalPurple: return "colour";
        case CollectBlockType::MakeSimpleBomb:
        case CollectBlockType::MakeHBomb:
        case CollectBlockType::MakeVBomb:
        case CollectBlockType::MakeRainbowChip: return "special";
        case CollectBlockType::Crow:
        case CollectBlockType::MagicalCrow: return "crow";
        case CollectBlockType::DiggingCandy:
        case CollectBlockType::DiggingTreasure_G1:
        case CollectBlockType::DiggingTreasure_G2:
        case CollectBlockType::DiggingTreasure_G3: return "dig";
        case CollectBlockType::RockCandy: return "rock";
        default: return code.substr(0, code.find('.'));
    }
}

// Modes the level format has and this game does not play.
bool IsUnplayedMode(GoalTarget t) {
    return t == GoalTarget::RescueMouse || t == GoalTarget::BonusRoulette || t == GoalTarget::BonusScore;
}

// The outline of a board as text, row by row from y = 0, so that a set can count distinct shapes.
// Blocks and candy do not enter it: two boards with the same open cells count as one shape.
std::string SlotMask(const MapBoardData& b) {
    std::string s;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) s += b.GetSlot(x, y) ? '#' : '.';
    return s;
}

// The cells milk fills before the first move: from the enter gate over every cell without
// rock candy or rail, a diagonal step only past a filled straight neighbour (as the flood runs).
Grid<bool> MilkAtStart(const MapBoardData& b) {
    Grid<bool> milk(MapData::MaxWidth, MapData::MaxHeight, false);
    // InRange has to come first: the flood asks for neighbours at -1 and past the far edge, and
    // the short circuit keeps the grids from being read there. Blocks are not asked about, so milk
    // runs through a cell that holds one.
    const auto open = [&](int x, int y) {
        return b.slots.InRange(x, y) && b.GetSlot(x, y) && b.rockCandyTile(x, y) == 0 && !b.rail(x, y);
    };
    // A gate on a closed cell lets no milk in, and the empty grid then raises no problem in
    // CheckMilkPath.
    if (!open(b.gateEnterX, b.gateEnterY)) return milk;
    std::vector<std::pair<int, int>> todo{{b.gateEnterX, b.gateEnterY}};
    milk(b.gateEnterX, b.gateEnterY) = true;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || !open(nx, ny) || milk(nx, ny)) continue;
                // Testing for open is enough here: an open straight neighbour of a filled cell
                // gets filled as well. From (2, 3) to (3, 4) the milk needs (3, 3) or (2, 4) open.
                // This also makes the result independent of the order in which cells are taken
                // from the list.
                if (dx != 0 && dy != 0 && !open(x + dx, y) && !open(x, y + dy)) continue;
                // Marked when it is added and not when it is taken out, so no cell enters the list
                // twice and the loop ends.
                milk(nx, ny) = true;
                todo.emplace_back(nx, ny);
            }
    }
    return milk;
}

// A milk path that reaches a friend, or the exit gate of a board the path leaves, before the
// first move is won without play.
void CheckMilkPath(const MapData& level, std::vector<std::string>& problems) {
    if (level.target != GoalTarget::Lollimere) return;
    for (int i = 0; i < level.SubMapCount(); ++i) {
        const MapBoardData& b = *level.listBoardData[i];
        // Each sub-board is flooded from its own enter gate, as if the milk had just arrived
        // there.
        const Grid<bool> milk = MilkAtStart(b);
        const std::string at = "level " + std::to_string(level.gid) + " sub-board " + std::to_string(i + 1) + ": ";
        for (int x = 0; x < b.width; ++x)
            for (int y = 0; y < b.height; ++y)
                if (milk(x, y) && b.blocks(x, y) == IBlockType::RescueFriend)
                    problems.push_back(at + "milk reaches the rescue friend at (" + std::to_string(x) + ", " +
                                       std::to_string(y) + ") before the first move");
        // The last sub-board has no next one to lead to, so its exit gate is not checked; with
        // three boards the first two are.
        const bool leaves = i + 1 < level.SubMapCount();
        if (leaves && b.slots.InRange(b.gateExitX, b.gateExitY) && milk(b.gateExitX, b.gateExitY))
            problems.push_back(at + "milk reaches the exit gate before the first move");
    }
}

// Goals the rules of play leave out of reach: a jelly level's jelly cells start painted and
// its goal counts the cells painted after them; its matches paint and never crush rock candy;
// and a match on a block's cell crushes the block, never rock candy over it.
void CheckReach(const MapData& level, std::vector<std::string>& problems) {
    const std::string at = "level " + std::to_string(level.gid) + ": ";
    // Summed over all the sub-boards, since a goal counts for the level as a whole.
    int jelly = 0, paintable = 0;
    for (int i = 0; i < level.SubMapCount(); ++i) {
        const MapBoardData& b = *level.listBoardData[i];
        for (int x = 0; x < b.width; ++x)
            for (int y = 0; y < b.height; ++y) {
                if (!b.GetSlot(x, y)) continue;
                // The flags add up as 0 or 1. An open cell counts as jelly if it starts painted,
                // otherwise as paintable unless a rail runs over it, so no cell is in both sums.
                jelly += b.jellyTile(x, y);
                paintable += !b.jellyTile(x, y) && !b.rail(x, y);
                const IBlockType block = b.blocks(x, y);
                // (a friend clears the candy of its own cell)
                if (b.rockCandyTile(x, y) > 0 && block != IBlockType::None && block != IBlockType::RescueFriend)
                    problems.push_back(at + "sub-board " + std::to_string(i + 1) + ": cell (" + std::to_string(x) +
                                       ", " + std::to_string(y) + ") has rock candy over a block, never crushed");
            }
    }
    for (const MapDataCollectBlock& c : level.collectBlocks) {
        if (c.blockType.empty() || c.count <= 0) continue;
        const CollectBlockType kind = c.GetCollectBlockType();
        // The candy over blocks above is reported in every mode; the goal checks below hold for
        // jelly levels only.
        if (level.target != GoalTarget::Jelly) continue;
        // With 40 open cells free of rails, 15 of them jelly, 25 are left to paint: a goal of 15
        // passes and one of 26 is reported.
        if (kind == CollectBlockType::Jelly && c.count > paintable)
            problems.push_back(at + "asks for " + std::to_string(c.count) + " jelly, only " + std::to_string(paintable) +
                               " cells are left to paint");
        if (kind == CollectBlockType::RockCandy)
            problems.push_back(at + "asks for rock candy on a jelly level, whose matches never crush it");
    }
}

}  // namespace

// The kinds of a level's goals, each named once, in the order of the goals. Slots without a code
// or with a count of zero or less are unused and are skipped. CheckTables compares these lists
// between levels, and the generator uses them to keep a kind from running on.
std::vector<std::string> GoalKinds(const MapData& level) {
    std::vector<std::string> out;
    for (const MapDataCollectBlock& c : level.collectBlocks) {
        if (c.blockType.empty() || c.count <= 0) continue;
        const std::string k = Kind(c.blockType);
        if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    }
    return out;
}

// Checks one level in the form the tables store it, and returns an empty list when it passes. The
// game's own check and the mode come first, then the checks that need the level built from its
// records.
std::vector<std::string> CheckRecords(const PacketGameLevelData& record,
                                      const std::vector<std::shared_ptr<PacketGameMapData>>& maps) {
    std::vector<std::string> problems = LevelCheck::Check(record, maps);
    const GoalTarget mode = static_cast<GoalTarget>(record.game_mode);
    if (IsUnplayedMode(mode))
        problems.push_back("level " + std::to_string(record.gid) + ": mode " + std::to_string(record.game_mode) +
                           " is not played");
    // The checks below walk the boards of a built level, so records that already failed go no
    // further.
    if (!problems.empty()) return problems;
    if (auto level = MapData::FromRecords(record, maps)) {
        CheckMilkPath(level.value(), problems);
        CheckReach(level.value(), problems);
    }
    return problems;
}

// Writes a level in memory to records and checks those, so it meets the same rules as a level read
// from the tables. The result is empty when the level passes, otherwise its problems joined by ";
// ". A level that cannot be written returns the writer's error at once.
std::string CheckLevel(const MapData& level) {
    auto record = PacketGameLevelData::FromMapData(level);
    if (!record) return "level " + std::to_string(level.gid) + ": " + record.error();
    std::vector<std::shared_ptr<PacketGameMapData>> maps;
    for (int i = 0; i < level.SubMapCount(); ++i) {
        // Records number the sub-boards from 1, the list from 0.
        auto map = PacketGameMapData::FromBoard(level.gid, i + 1, level.target, *level.listBoardData[i]);
        if (!map) return "level " + std::to_string(level.gid) + ": " + map.error();
        maps.push_back(std::make_shared<PacketGameMapData>(map.take()));
    }
    std::string out;
    for (const std::string& p : CheckRecords(record.value(), maps)) out += (out.empty() ? "" : "; ") + p;
    return out;
}

// Checks the finished tables against the plan in one pass over the levels, then judges the totals
// gathered per episode. The generator hands out its tables only when this list comes back empty.
std::vector<std::string> CheckTables(const Plan& plan, const Tables& tables) {
    std::vector<std::string> problems;
    // Map records grouped by level id; within a level they keep the order of the table.
    std::map<int, std::vector<std::shared_ptr<PacketGameMapData>>> maps;
    for (const nlohmann::ordered_json& j : tables.maps) {
        auto map = PacketGameMapData::FromJson(j);
        if (!map) {
            problems.push_back("a map record does not read: " + map.error());
            // A map that does not read is left out and the pass goes on, so the other maps are
            // still checked. A level that does not read ends the whole check below, because the
            // numbering, the runs and the episode totals all build on the levels before.
            continue;
        }
        maps[map.value().gid].push_back(std::make_shared<PacketGameMapData>(map.take()));
    }
    const int perEpisode = plan.levelsPerEpisode;
    std::map<std::string, int> boards;  // board and drop lists -> first level
    std::vector<std::vector<std::string>> kinds;
    // These three are indexed by episode from 0, as plan.episodes is.
    std::vector<std::set<std::string>> episodeKinds(plan.episodes.size()), episodeShapes(plan.episodes.size());
    std::vector<int> episodeHard(plan.episodes.size(), 0);
    int expected = 1;
    for (const nlohmann::ordered_json& j : tables.levels) {
        auto record = PacketGameLevelData::FromJson(j);
        if (!record) {
            problems.push_back("a level record does not read: " + record.error());
            return problems;
        }
        const int gid = record.value().gid;
        const std::string at = "level " + std::to_string(gid) + ": ";
        if (gid != expected) problems.push_back(at + "stands where level " + std::to_string(expected) + " belongs");
        // Counts on from the id found, so a gap is named once: ids 1, 2, 4, 5 give a problem at 4
        // and none at 5.
        expected = gid + 1;
        // Indexing creates an empty list for a level without map records, and CheckRecords is
        // given that list.
        const auto& levelMaps = maps[gid];
        for (std::string& p : CheckRecords(record.value(), levelMaps)) problems.push_back(std::move(p));
        auto level = MapData::FromRecords(record.value(), levelMaps);
        if (!level) continue;  // named by the check above

        std::string board;
        for (const auto& m : levelMaps) board += m->board_data + "|" + m->drop + "#";
        // emplace keeps the entry already there, so a third copy is also reported against the
        // first level with that board.
        if (auto [it, fresh] = boards.emplace(board, gid); !fresh)
            problems.push_back(at + "repeats the board and drop lists of level " + std::to_string(it->second));

        kinds.push_back(GoalKinds(level.value()));
        const std::size_t n = kinds.size();
        // The current level is at n - 1 and the three before it at n - 2 to n - 4. The indexes are
        // unsigned, so with fewer than four entries n - 4 would wrap round to a huge one.
        if (n >= 4)
            for (const std::string& k : kinds.back()) {
                const auto has = [&](std::size_t i) { return std::count(kinds[i].begin(), kinds[i].end(), k) > 0; };
                if (has(n - 2) && has(n - 3) && has(n - 4))
                    problems.push_back(at + "goal kind " + k + " runs a fourth level");
            }

        // Ids count from 1: with 20 levels an episode, level 20 falls in episode 0 and level 21 in
        // episode 1.
        const std::size_t episode = static_cast<std::size_t>((gid - 1) / perEpisode);
        if (episode >= plan.episodes.size()) {
            problems.push_back(at + "lies beyond the plan's episodes");
            // Going on would index the episode lists past their end.
            continue;
        }
        for (const std::string& k : kinds.back()) episodeKinds[episode].insert(k);
        // Only the first sub-board counts towards the episode's shapes.
        if (level.value().SubMapCount() > 0) episodeShapes[episode].insert(SlotMask(*level.value().listBoardData[0]));
        const EpisodePlan& ep = plan.episodes[episode];
        // The place in the episode counts from 1, so level 21 of the example is at 1 again. A
        // hardLevel of 0 matches no place and means the episode plans no hard level.
        const int inEpisode = (gid - 1) % perEpisode + 1;
        const int res = record.value().res_level;
        // A res_level of 1 or 3 counts as hard wherever it stands in the episode.
        episodeHard[episode] += res == 1 || res == 3;
        if (inEpisode == ep.hardLevel && res != ep.hardRes)
            problems.push_back(at + "is the episode's hard level, but its res_level is " + std::to_string(res) + ", not " +
                               std::to_string(ep.hardRes));
    }
    // expected - 1 is the id of the last level read, which is also the number of levels when the
    // ids run from 1 without a gap.
    if (expected - 1 != plan.LevelCount())
        problems.push_back("the tables hold " + std::to_string(expected - 1) + " levels, the plan " +
                           std::to_string(plan.LevelCount()));
    // Walks the plan's episodes and not the levels, so an episode that got no levels is reported
    // too, with 0 kinds and 0 shapes.
    for (std::size_t e = 0; e < plan.episodes.size(); ++e) {
        const std::string at = "episode " + std::to_string(e + 1) + ": ";
        if (episodeKinds[e].size() < 3)
            problems.push_back(at + "mixes " + std::to_string(episodeKinds[e].size()) + " goal kinds, at least 3");
        if (episodeShapes[e].size() < 2)
            problems.push_back(at + "has " + std::to_string(episodeShapes[e].size()) + " board shapes, at least 2");
        if (plan.episodes[e].hardLevel > 0 && episodeHard[e] == 0) problems.push_back(at + "has no hard level");
    }
    return problems;
}

}  // namespace levelgen
