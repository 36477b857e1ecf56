/*
 * Tests a level's data for faults that would spoil play or put its goals out of reach, and returns
 * a line of text per problem. Check turns the records into a MapData, gathers the reader's
 * warnings and passes the result to CheckLevel. That runs level-wide rules, then the rules of each
 * sub-board, then the goals that need totals from all sub-boards, and finally the playability
 * check. The helpers share one Problems object, which keeps their lines in the order found, so
 * several faults are reported together.
 */
#include "board/level/LevelCheck.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>
#include <utility>

#include "board/level/LevelPlayability.h"
#include "board/level/LevelText.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"

namespace {

constexpr int kLeastMoves = 10;
constexpr int kMostMoves = 60;
// Fewer plain colours and nearly every refill matches again: one move cascades for minutes.
constexpr int kMinColours = 3;

using CellXY = std::pair<int, int>;

// Collects the lines and puts the place in front of them. At builds on Board, so a cell's line
// names the level, the sub-board and the cell, while Line adds its text as it stands.
class Problems {
public:
    explicit Problems(int gid) : level_("level " + std::to_string(gid)) {}
    void Level(const std::string& text) { lines_.push_back(level_ + ": " + text); }
    void Board(int index, const std::string& text) {
        // Sub-boards are counted from 0 in the code and from 1 in the text, so index 0 reads as
        // sub-board 1.
        lines_.push_back(level_ + " sub-board " + std::to_string(index + 1) + ": " + text);
    }
    void At(int index, int x, int y, const std::string& text) {
        Board(index, "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") " + text);
    }
    void Line(const std::string& text) { lines_.push_back(text); }
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::string level_;
    std::vector<std::string> lines_;
};

// The range test comes first, so callers may pass positions off the board, such as a figure's cell
// past the edge.
bool HasSlot(const MapBoardData& b, int x, int y) {
    return b.slots.InRange(x, y) && b.GetSlot(x, y);
}

bool StopsFalling(IBlockType b) {
    return b != IBlockType::None && !MapData::IsBlockTypeIncludingChip(b);
}

// Relies on the SpriteDrink values standing together in the enum, from 1_HP1 to 6_HP3; a value put
// between them would count as one.
bool IsSpriteDrink(IBlockType b) {
    return b >= IBlockType::SpriteDrink_1_HP1 && b <= IBlockType::SpriteDrink_6_HP3;
}

// What keeps a rescue figure hidden: it is freed once none of its cells holds one of these.
bool IsFigureCover(const MapBoardData& b, int x, int y) {
    const IBlockType block = b.blocks(x, y);
    return b.rockCandyTile(x, y) > 0 || block == IBlockType::ChocolateJail ||
           block == IBlockType::GreenSlimeChild || IsSpriteDrink(block);
}

// The played cells are one area (tunnels bridge gaps in a column), every column is fed by a
// generator on its top cell, no column is cut by a gap no tunnel bridges, and blocks that stop
// falling chips stand at the bottom of their columns.
void CheckCells(const MapBoardData& b, int index, Problems& out) {
    std::set<CellXY> cells;
    for (int x = 0; x < b.width; ++x)
        for (int y = 0; y < b.height; ++y)
            if (HasSlot(b, x, y)) cells.emplace(x, y);
    if (cells.empty()) {
        out.Board(index, "has no cells");
        return;
    }
    // Split the cells into areas; every area but the largest is cut off.
    std::map<CellXY, int> area;
    std::vector<std::pair<int, CellXY>> areas;  // size, first cell
    // The set is ordered by x, then y, so an area's first cell is the lowest one in its leftmost
    // column. That is the cell named when the area is cut off.
    for (const CellXY& start : cells) {
        if (area.count(start)) continue;
        const int id = static_cast<int>(areas.size());
        areas.push_back({0, start});
        area[start] = id;
        std::queue<CellXY> todo;
        todo.push(start);
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop();
            ++areas[id].first;
            for (auto [dx, dy] : {CellXY{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                CellXY n{x + dx, y + dy};
                // A vertical step into a gap looks past it. From y 5 downward, with 4 and 3
                // missing, the search begins at 3 and stops at 2, the first cell it finds; that
                // cell joins the area if both tunnel numbers are equal.
                if (!cells.count(n) && dx == 0 && b.tunnel(x, y) > 0) {
                    // a tunnel carries chips over the gap to the next cell with the same tunnel
                    for (int ty = y + 2 * dy; ty >= 0 && ty < b.height; ty += dy)
                        if (HasSlot(b, x, ty)) {
                            if (b.tunnel(x, ty) == b.tunnel(x, y)) n = {x, ty};
                            break;
                        }
                }
                // emplace succeeds for a cell that has no area yet, so each cell is queued once
                // and the fill ends.
                if (cells.count(n) && area.emplace(n, id).second) todo.push(n);
            }
        }
    }
    // The strict comparison keeps the earliest of equal areas: sizes 20, 20 and 3 leave area 0 as
    // the board and report the other two.
    std::size_t largest = 0;
    for (std::size_t i = 1; i < areas.size(); ++i)
        if (areas[i].first > areas[largest].first) largest = i;
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (i != largest)
            out.At(index, areas[i].second.first, areas[i].second.second,
                   "is cut off from the rest of the board");
    for (int x = 0; x < b.width; ++x) {
        // Rows count upward and chips fall toward 0, so the highest y with a slot is where the
        // column must be fed, by either kind of generator.
        int top = -1;
        for (int y = b.height - 1; y >= 0 && top < 0; --y)
            if (HasSlot(b, x, y)) top = y;
        if (top < 0) continue;
        const BoardPosition pos(x, top);
        if (!b.dicGeneratorDropBlock.ContainsKey(pos) && !b.dicGeneratorSpecialDropBlock.ContainsKey(pos))
            out.At(index, x, top, "tops column " + std::to_string(x) + " without a generator");
        bool blocked = false;
        for (int y = top; y >= 0; --y) {
            if (!HasSlot(b, x, y)) {
                // Compares the tunnel of the cell above the gap with that of the next cell below.
                // With cells at y 5 and 3 and tunnel 1 on both, the gap at 4 passes. A gap with no
                // cell under it separates nothing, so it passes too.
                const bool bridged = y + 1 <= top && b.tunnel(x, y + 1) > 0;
                int below = y - 1;
                while (below >= 0 && !HasSlot(b, x, below)) --below;
                if (below >= 0 && !(bridged && b.tunnel(x, below) == b.tunnel(x, y + 1))) {
                    out.At(index, x, y, "is a gap that cuts column " + std::to_string(x));
                    break;
                }
                continue;
            }
            // Blocks may fill a column from the bottom. With one at y 1 and a free cell at y 0,
            // that free cell is reported; the walk then stops, so cells further down add no more
            // lines.
            if (StopsFalling(b.blocks(x, y))) {
                blocked = true;
            } else if (blocked) {
                out.At(index, x, y, "is under a block, so no chip ever falls into it");
                break;
            }
        }
    }
}

void CheckColours(const MapBoardData& b, int index, Problems& out) {
    int colours = 0;
    for (int w : b.dropBlockProb) colours += w > 0;
    if (colours < kMinColours)
        out.Board(index,
                  "drops " + std::to_string(colours) + " colours, at least " + std::to_string(kMinColours));
    // A special generator drops only its list.
    for (const auto& [pos, list] : b.dicGeneratorSpecialDropBlock) {
        // Chip colours start at 1, so the array has one extra place and index 0 stays false.
        // Marking instead of counting keeps duplicates out: entries of colours 1, 1 and 2 give 2,
        // which is reported.
        bool colour[MapData::MaxBlockColor + 1] = {};
        for (const MapDataDropProbBlock& e : list.dropBlocks)
            if (e.prob > 0 && e.chipType == ChipType::SimpleChip && e.chipColor >= 1 &&
                e.chipColor <= MapData::MaxBlockColor)
                colour[e.chipColor] = true;
        int plain = 0;
        for (bool c : colour) plain += c;
        if (plain < kMinColours)
            out.At(index, pos.x, pos.y,
                   "has a special drop list of " + std::to_string(plain) + " plain colours, at least " +
                       std::to_string(kMinColours));
    }
}

// Every cell of every figure exists and starts covered: a bare figure would be freed by nothing.
void CheckFigures(const MapBoardData& b, int index, Problems& out, int& figures) {
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            const RescueGingerManSize size = b.rescueGinerManSize(x, y);
            if (size == RescueGingerManSize::Null) continue;
            // Not reset per sub-board: the caller lets the count run over all of them and compares
            // the total with the goal.
            ++figures;
            const int w = RescueGingerManSizeWidth(size), h = RescueGingerManSizeHeight(size);
            for (int i = 0; i < w; ++i)
                for (int k = 0; k < h; ++k) {
                    // The stored position is the figure's top left cell: a figure 2 wide and 3
                    // high at (1, 5) covers x 1 to 2 and y 5 down to 3.
                    const int cx = x + i, cy = y - k;
                    const std::string figure =
                        "of the rescue figure at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    if (!HasSlot(b, cx, cy)) {
                        out.At(index, cx, cy, "is no cell, but part " + figure);
                        // Leaves before IsFigureCover, which reads the tiles without a range test
                        // of its own.
                        continue;
                    }
                    if (!IsFigureCover(b, cx, cy)) out.At(index, cx, cy, "has no cover over part " + figure);
                }
        }
}

// The chip a tutorial swap moves: its colour, 0 when it has no fixed colour.
int SwapColour(const MapBoardData& b, int x, int y) {
    if (!HasSlot(b, x, y) || b.blocks(x, y) != IBlockType::None) return 0;
    const int chip = b.chips(x, y);
    return chip > 0 ? chip : 0;
}

// Tells whether a chip of the given colour, landing on (x, y), completes a row or column of at
// least three. For a move from (2, 3) to (2, 4), equal chips on (1, 4) and (3, 4) give a run of 3.
bool MakesLine(const MapBoardData& b, int x, int y, int colour, CellXY from) {
    auto same = [&](int cx, int cy) {
        if (CellXY{cx, cy} == from) return false;  // that chip moved away
        return HasSlot(b, cx, cy) && b.blocks(cx, cy) == IBlockType::None && b.powerUps(cx, cy) == 0 &&
               b.chips(cx, cy) == colour;
    };
    for (auto [dx, dy] : {CellXY{1, 0}, CellXY{0, 1}}) {
        int run = 1;
        for (int s = 1; same(x + s * dx, y + s * dy); ++s) ++run;
        for (int s = 1; same(x - s * dx, y - s * dy); ++s) ++run;
        if (run >= 3) return true;
    }
    return false;
}

// The two tutorial cells are neighbours whose swap makes a match the player is shown.
void CheckTutorial(const MapBoardData& b, int index, Problems& out) {
    if (b.tutorial1X < 0 && b.tutorial2X < 0) return;
    const int x1 = b.tutorial1X, y1 = b.tutorial1Y, x2 = b.tutorial2X, y2 = b.tutorial2Y;
    const std::string cells = "the tutorial cells (" + std::to_string(x1) + ", " + std::to_string(y1) +
                              ") and (" + std::to_string(x2) + ", " + std::to_string(y2) + ")";
    if (std::abs(x1 - x2) + std::abs(y1 - y2) != 1) {
        out.Board(index, cells + " are no neighbours");
        return;
    }
    const bool special1 = HasSlot(b, x1, y1) && b.powerUps(x1, y1) != 0;
    const bool special2 = HasSlot(b, x2, y2) && b.powerUps(x2, y2) != 0;
    const bool rainbow = (special1 && b.powerUps(x1, y1) == static_cast<int>(Powerup::RainbowBomb)) ||
                         (special2 && b.powerUps(x2, y2) == static_cast<int>(Powerup::RainbowBomb));
    // Two specials together, or a rainbow bomb on either cell, are accepted without looking for a
    // line of three.
    if ((special1 && special2) || rainbow) return;
    const int c1 = SwapColour(b, x1, y1), c2 = SwapColour(b, x2, y2);
    // One matching side is enough, but both chips need a fixed colour: if either colour is 0 the
    // match cannot be promised, and the swap is reported.
    if (c1 > 0 && c2 > 0 && (MakesLine(b, x2, y2, c1, {x1, y1}) || MakesLine(b, x1, y1, c2, {x2, y2})))
        return;
    out.Board(index, cells + " swap into no match");
}

bool HasBringDownPieces(GoalTarget t) {
    return t == GoalTarget::BringDown || t == GoalTarget::CollectCracker;
}

// The bring-down pieces need cells to come from and cells to leave by; the cracker mode's milk
// starts at or below the row of its exits and a carton raises it when it starts below.
void CheckBringDown(const MapData& m, Problems& out) {
    if (!HasBringDownPieces(m.target)) return;
    for (int i = 0; i < m.SubMapCount(); ++i) {
        const MapBoardData& b = *m.listBoardData[i];
        bool starts = false, exits = false, carton = false;
        // target keeps the highest exit row and milk the highest milk row. milk starts at 0, so a
        // board without milk tiles is treated as starting at row 0.
        int target = -1, milk = 0;
        for (int x = 0; x < b.width; ++x)
            for (int y = 0; y < b.height; ++y) {
                if (!HasSlot(b, x, y)) continue;
                starts = starts || b.bringDownGenerator(x, y);
                if (b.bringDownGoal(x, y)) {
                    exits = true;
                    target = std::max(target, y);
                }
                if (b.milkTile(x, y)) milk = std::max(milk, y);
                carton = carton || b.blocks(x, y) == IBlockType::MilkCarton;
            }
        if (!starts) out.Board(i, "has no bring-down generator cell");
        if (!exits) out.Board(i, "has no bring-down exit cell");
        // Without an exit, target is still -1, and the milk comparison would add a misleading
        // second line.
        if (m.target != GoalTarget::CollectCracker || !exits) continue;
        // With a target row of 6, milk at 7 is too high, milk at 2 needs a carton, and milk at 6
        // passes without one.
        if (milk > target)
            out.Board(i, "starts its milk at row " + std::to_string(milk) + ", above its target row " +
                             std::to_string(target));
        else if (milk < target && !carton)
            out.Board(i, "has no milk carton to raise the milk from row " + std::to_string(milk) +
                             " to row " + std::to_string(target));
    }
}

}  // namespace

std::vector<std::string> LevelCheck::CheckLevel(const MapData& m) {
    Problems out(m.gid);

    int goals = 0;
    for (const MapDataCollectBlock& c : m.collectBlocks) {
        if (c.blockType.empty()) continue;
        ++goals;
        if (c.count <= 0) out.Level("goal \"" + c.blockType + "\" asks for " + std::to_string(c.count));
        // a colour goal needs chips of that colour to fall
        const int colour = static_cast<int>(c.GetCollectBlockType());
        // Kinds from 0 to MaxBlockColor - 1 are taken as plain colours and index dropBlockProb
        // directly; other kinds leave here. One sub-board that drops the colour is enough.
        if (colour < 0 || colour >= MapData::MaxBlockColor) continue;
        bool drops = false;
        for (const auto& b : m.listBoardData) drops = drops || b->dropBlockProb[colour] > 0;
        if (!drops) out.Level("goal \"" + c.blockType + "\" asks for a colour that never falls");
    }
    if (goals == 0) out.Level("has no goal");
    if (m.moveCount < kLeastMoves || m.moveCount > kMostMoves)
        out.Level("gives " + std::to_string(m.moveCount) + " moves, not " + std::to_string(kLeastMoves) +
                  " to " + std::to_string(kMostMoves));
    if (!(m.scorePoint[0] > 0 && m.scorePoint[0] < m.scorePoint[1] && m.scorePoint[1] < m.scorePoint[2]))
        out.Level("star scores " + std::to_string(m.scorePoint[0]) + ", " + std::to_string(m.scorePoint[1]) +
                  ", " + std::to_string(m.scorePoint[2]) + " do not rise from above 0");

    // Only the milk path moves on to a later sub-board, and a Digging level digs into them.
    const bool milkPath = m.target == GoalTarget::Lollimere;
    if (m.target == GoalTarget::Digging && m.SubMapCount() < 2)
        out.Level("digs with no ground below its board");
    if (m.SubMapCount() > 1 && !milkPath && m.target != GoalTarget::Digging)
        out.Level("has " + std::to_string(m.SubMapCount()) +
                  " sub-boards, but only milk-path and Digging levels " + "ever leave the first");

    // A Digging level plays its first sub-board; the others are the ground dug into.
    const int played = m.target == GoalTarget::Digging ? std::min(1, m.SubMapCount()) : m.SubMapCount();
    int figures = 0, friends = 0;
    for (int i = 0; i < m.SubMapCount(); ++i) {
        const MapBoardData& b = *m.listBoardData[i];
        if (i < played) {
            CheckCells(b, i, out);
            CheckColours(b, i, out);
        }
        // Runs for the ground of a Digging level too, since figures found there count toward the
        // goal compared below.
        CheckFigures(b, i, out, figures);
        CheckTutorial(b, i, out);
        for (int x = 0; x < b.width; ++x)
            for (int y = 0; y < b.height; ++y)
                if (HasSlot(b, x, y) && b.blocks(x, y) == IBlockType::RescueFriend) {
                    ++friends;
                    // milk frees a friend; without the milk path nothing does
                    if (!milkPath) out.At(i, x, y, "holds a rescue friend on a level without a milk path");
                }
        if (milkPath) {
            if (!HasSlot(b, b.gateEnterX, b.gateEnterY)) out.Board(i, "has its milk enter gate on no cell");
            if (!HasSlot(b, b.gateExitX, b.gateExitY)) out.Board(i, "has its milk exit gate on no cell");
        }
    }
    // A second pass over the goals, because the totals of friends and figures are not complete
    // until every sub-board has been visited.
    for (const MapDataCollectBlock& c : m.collectBlocks) {
        if (c.blockType.empty()) continue;
        const CollectBlockType kind = c.GetCollectBlockType();
        if (kind == CollectBlockType::RescueFriend && !milkPath)
            out.Level("asks for rescue friends on a level without a milk path");
        if (kind == CollectBlockType::RescueFriend && c.count > friends)
            out.Level("asks for " + std::to_string(c.count) + " rescue friends, the boards hold " +
                      std::to_string(friends));
        if (kind == CollectBlockType::RescueGingerMan && c.count > figures)
            out.Level("asks for " + std::to_string(c.count) + " rescue figures, the boards hold " +
                      std::to_string(figures));
        if (kind == CollectBlockType::Jelly) {
            int jelly = 0;
            for (const auto& b : m.listBoardData)
                for (int x = 0; x < MapData::MaxWidth; ++x)
                    for (int y = 0; y < MapData::MaxHeight; ++y) jelly += b->jellyTile(x, y);
            // The count must match exactly, while friends and figures may exceed their goals.
            // Tiles are summed by value, so three cells of 2 and two of 1 need a goal of 8.
            if (c.count != jelly)
                out.Level("asks for " + std::to_string(c.count) + " jelly, the boards have " +
                          std::to_string(jelly));
        }
    }
    CheckBringDown(m, out);

    // An empty string means no problem was found; other text is added without a level prefix.
    if (const std::string playable = LevelPlayability::Check(m); !playable.empty()) out.Line(playable);
    return out.Take();
}

std::vector<std::string> LevelCheck::Check(const PacketGameLevelData& record,
                                           const std::vector<std::shared_ptr<PacketGameMapData>>& maps) {
    std::vector<std::string> problems;
    // Must be open before FromRecords runs, so that the reader's warnings are collected in it.
    leveltext::WarningScope scope;
    auto level = MapData::FromRecords(record, maps);
    for (const std::string& warning : scope.Warnings()) problems.push_back(warning);
    if (!level) {
        problems.push_back(level.error());
        return problems;
    }
    for (std::string& p : CheckLevel(level.value())) problems.push_back(std::move(p));
    return problems;
}
