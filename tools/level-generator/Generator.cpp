// Builds the levels of the plan: per level a mode and goals from the features the episode has
// introduced so far, a board shape, the features' cells, goals sized on the episode's curve.
#include <algorithm>
#include <set>
#include <tuple>

#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "tools/level-generator/LevelGenerator.h"
#include "tools/level-generator/Random.h"
#include "tools/level-generator/Shapes.h"

namespace levelgen {

namespace {

using Json = nlohmann::ordered_json;

// Goal features give a level its goal kind (and some its mode); the others add cells, lists
// and parts to a level whose goals come from elsewhere.
const std::vector<std::string> kGoalFeatures = {
    "colour", "jelly", "jail", "crunky", "rock", "special", "crow", "drink", "numberchoc",
    "bringdown", "cracker", "rescue", "milk", "dig", "vs",
};
const std::vector<std::string> kBoardFeatures = {
    "pocket", "pastry", "factory", "slime", "walls", "drops", "rails", "safe", "moving", "rotation", "yarn",
    "droplists", "speciallists", "specials", "reduce", "empty",
};
// Goal features that keep the level in score mode and so combine with any other.
const std::set<std::string> kScoreGoals = {"colour", "jail", "crunky", "rock", "special", "crow", "drink",
                                           "numberchoc"};

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

struct Build {
    MapData level;
    MapBoardData* b = nullptr;
    Random& rng;
    std::map<std::string, int>& cycle;  // coverage turns: each feature walks its variants in order
    // 0, or a board drawn afresh: each feature's turns start at another variant.
    uint64_t turnSalt = 0;
    int t = 0;                          // 0 (easy) .. 100 (hard)
    int colours = 4;
    int goal = 10;
    int episode = 1;  // blockers grow across the episodes as well as through each one
    Grid<bool> taken{MapData::MaxWidth, MapData::MaxHeight, false};
    std::array<int, MapData::MaxWidth> stack{};
    std::vector<MapDataCollectBlock> goals;
    const Shape* shape = nullptr;
    // The features whose cells, parts or goals found room on the board: the level's plan.
    std::vector<std::string> planned;

    Build(Random& r, std::map<std::string, int>& c) : rng(r), cycle(c) {}

    int Turn(const std::string& key, int n) {
        if (n <= 0) return 0;
        const uint64_t turn = static_cast<uint64_t>(cycle[key]++);
        return static_cast<int>((turn + TurnShift(key)) % static_cast<uint64_t>(n));
    }
    // A choice a level's first draw leaves at 0 and a board drawn afresh draws (0 .. n - 1):
    // for what the turns do not walk.
    int Variant(const std::string& key, int n) const {
        return n <= 0 ? 0 : static_cast<int>(TurnShift("variant:" + key) % static_cast<uint64_t>(n));
    }
    uint64_t TurnShift(const std::string& key) const {
        if (turnSalt == 0) return 0;
        uint64_t h = turnSalt;
        for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        return h >> 16;
    }
    // A blocker count: its share of the goal plus a step every five episodes.
    int Blockers(int share, int lo, int hi) const { return Clamp(share + (episode - 1) / 5, lo, hi); }
    void Goal(const std::string& code, int count) {
        if (count <= 0 || goals.size() >= static_cast<std::size_t>(MapData::MaxCollect)) return;
        for (MapDataCollectBlock& g : goals)
            if (g.blockType == code) {
                g.count += count;
                return;
            }
        goals.emplace_back(code, count);
    }
    bool HasGoal(const std::string& code) const {
        for (const MapDataCollectBlock& g : goals)
            if (g.blockType == code) return true;
        return false;
    }
    int Top(int x) const {
        for (int y = b->height - 1; y >= 0; --y)
            if (b->slots(x, y)) return y;
        return -1;
    }
    int Lowest(int x) const {
        for (int y = 0; y < b->height; ++y)
            if (b->slots(x, y)) return y;
        return -1;
    }
    // A cell that takes an over-chip layer: a cell, no block standing in it, nothing placed.
    bool Free(int x, int y) const {
        return b->GetSlot(x, y) && !taken(x, y) && b->blocks(x, y) == IBlockType::None && y < Top(x);
    }
    std::vector<std::pair<int, int>> FreeCells(int minY = 0, int maxY = 8) {
        std::vector<std::pair<int, int>> out;
        for (int x = 0; x < b->width; ++x)
            for (int y = minY; y <= maxY; ++y)
                if (Free(x, y) && b->jellyTile(x, y) == false) out.emplace_back(x, y);
        return out;
    }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[rng.Below(i + 1)]);
    }
    std::vector<std::pair<int, int>> Pick(int n, int minY = 0, int maxY = 8) {
        auto cells = FreeCells(minY, maxY);
        Shuffle(cells);
        if (static_cast<int>(cells.size()) > n) cells.resize(n);
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // Stacks a block on a column's bottom: the blocks of a column stand in one run from its
    // lowest cell, so no chip waits under one. False when the column has no room left.
    bool StackBlock(int x, IBlockType type, int* yOut = nullptr) {
        const int low = Lowest(x);
        if (low < 0) return false;
        // At most two high, and four free cells above: a column walled up to its top
        // leaves the board no room to match.
        const int y = low + stack[x];
        // Not under rock candy either: a match on a block's cell crushes the block, never the
        // candy over it.
        if (stack[x] >= 2 || y > Top(x) - 4 || !b->slots(x, y) || taken(x, y) || b->tunnel(x, y) > 0 ||
            b->rockCandyTile(x, y) > 0)
            return false;
        for (int k = low; k <= y; ++k)
            if (!b->slots(x, k)) return false;
        b->blocks(x, y) = type;
        taken(x, y) = true;
        ++stack[x];
        if (yOut) *yOut = y;
        return true;
    }
    // Up to n blocks on the bottoms of columns, spread over the board; the count placed.
    int BottomBlocks(int n, const std::function<IBlockType(int)>& type,
                     const std::function<void(int, int, int)>& placed = nullptr) {
        std::vector<int> cols;
        for (int x = 0; x < b->width; ++x) cols.push_back(x);
        Shuffle(cols);
        int done = 0;
        for (int round = 0; round < 3 && done < n; ++round)
            for (int x : cols) {
                if (done >= n) break;
                int y = 0;
                if (StackBlock(x, type(done), &y)) {
                    if (placed) placed(done, x, y);
                    ++done;
                }
            }
        return done;
    }
    std::vector<BoardPosition> Generators() const {
        std::vector<BoardPosition> out;
        for (const auto& [pos, list] : b->dicGeneratorDropBlock) out.push_back(pos);
        return out;
    }
};

// ---- goal features ----

void ColourGoals(Build& g, int count) {
    // Cascades clear colours fast: past the first episode a colour goal asks for twice the
    // episode's goal size, so that no level falls to a few lucky moves.
    if (g.episode > 1) count *= 2;
    const int n = (g.t > 50 && g.goals.size() < 3) ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        const int colour = 1 + g.Turn("colour", g.colours);
        g.Goal("N" + std::to_string(colour), std::max(6, count / n));
    }
}

void Jelly(Build& g) {
    g.level.target = GoalTarget::Jelly;
    // The jelly cells start painted and the goal counts the cells painted after them, so the
    // goal (equal to the jelly) needs as many cells left to paint, and some to spare: at most
    // three eighths of the cells a match can paint start as jelly.
    int paintable = 0;
    for (int x = 0; x < g.b->width; ++x)
        for (int y = 0; y < g.b->height; ++y) paintable += g.b->GetSlot(x, y) && !g.b->rail(x, y);
    const int n = std::min(Clamp(g.goal, 6, 45), paintable * 3 / 8);
    int placed = 0;
    for (auto [x, y] : g.Pick(n, 0, 7)) {
        g.b->jellyTile(x, y) = true;
        ++placed;
    }
    g.Goal("J", placed);
}

void Jail(Build& g) {
    int n = 0;
    for (auto [x, y] : g.Pick(g.Blockers(g.goal / 3, 3, 16), 0, 6)) {
        g.b->blocks(x, y) = IBlockType::ChocolateJail;
        g.taken(x, y) = true;
        ++n;
    }
    g.Goal("O1", n);
}

void Crunky(Build& g) {
    const int hp = 1 + Clamp(g.t / 40, 0, 2);
    const int n = g.BottomBlocks(g.Blockers(g.goal / 3, 3, 14), [&](int i) {
        return static_cast<IBlockType>(8 + 1 + (i + hp - 1) % hp);
    });
    g.Goal("O2", n);
}

void Rock(Build& g) {
    int n = 0;
    for (auto [x, y] : g.Pick(g.Blockers(g.goal / 3, 4, 18), 0, 6)) {
        g.b->rockCandyTile(x, y) = (g.t >= 50 && (x + y) % 2 == 0) ? 2 : 1;
        g.taken(x, y) = true;  // no jail or other block over it later
        ++n;
    }
    g.Goal(g.Turn("rockcode", 3) == 0 ? "B" : (g.Turn("rockcode2", 2) == 0 ? "B1" : "B2"), n);
}

void MakeSpecial(Build& g) {
    static const char* codes[] = {"N0H", "N0V", "N0B", "N0W"};
    const int n = g.t >= 60 ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        const char* code = codes[g.Turn("special", 4)];
        g.Goal(code, std::string(code) == "N0W" ? 1 : (std::string(code) == "N0B" ? 2 : 2 + g.t / 50));
    }
}

void Crow(Build& g) {
    const int crows = g.BottomBlocks(g.Blockers(2 + g.t / 30, 2, 6), [](int) { return IBlockType::Crow; });
    g.Goal("O4", crows);
    if (g.t >= 40) g.Goal("O7", g.BottomBlocks(1 + g.t / 70, [](int) { return IBlockType::MagicalCrow; }));
}

// The least used of the codes a level may take, the first of them on a tie: every code gets
// its turn as soon as some level allows it.
int LeastUsed(Build& g, const std::string& family, const std::vector<int>& codes) {
    int best = codes.front();
    for (int c : codes)
        if (g.cycle[family + std::to_string(c)] < g.cycle[family + std::to_string(best)]) best = c;
    ++g.cycle[family + std::to_string(best)];
    return best;
}

void Drink(Build& g) {
    // Drinks of the falling colours; a layer takes a match of its colour beside it, so the
    // thicker ones come only late in an episode, one of them a level (each layer wants a
    // match of its own). The five- and six-colour episodes are few: their thick drinks start
    // a little earlier, so that every colour gets one.
    const int maxHp = (g.t >= 85 || (g.colours >= 5 && g.t >= 75)) ? 3 : (g.t >= 50 ? 2 : 1);
    const auto codesOf = [&](int lowHp, int highHp) {
        std::vector<int> codes;
        for (int colour = 1; colour <= g.colours; ++colour)
            for (int hp = lowHp; hp <= highHp; ++hp) codes.push_back(47 + 3 * colour + hp);
        return codes;
    };
    const std::vector<int> thick = codesOf(maxHp, maxHp), thin = codesOf(1, 1);
    // Nothing stands on a drink: a match of its colour beside it is what opens it, and a drink
    // walled in by other blocks waits for a bomb of its colour that may never come.
    const int n = g.BottomBlocks(Clamp(2 + g.t / 60, 2, 3), [&](int i) { return static_cast<IBlockType>(LeastUsed(g, "drink", i == 0 ? thick : thin)); },
                                 [&](int, int x, int) { g.stack[x] = 9; });
    // One drink to spare: the goal asks for all but one of them, whichever the board opens.
    g.Goal(g.Turn("drinkcode", 2) == 0 ? "O11" : "O11." + std::to_string(1 + g.Turn("drinkcolour", g.colours)),
           std::max(1, n - 1));
}

void NumberChocolate(Build& g) {
    // A chain of three only on the hardest levels: each link waits for the one before it.
    const int want = g.t >= 90 ? 3 : 2;
    std::vector<int> colours;
    for (int c = 0; c <= std::min(MapData::MaxBlockColor, g.colours); ++c) colours.push_back(c);
    const int colour = LeastUsed(g, "numberchoc", colours);
    const IBlockType type = static_cast<IBlockType>(69 + colour);
    // A number chocolate turns into a chip that has to be matched where it stands: the cells
    // above it stay open for a match down the column.
    const int n = g.BottomBlocks(want, [&](int) { return type; }, [&](int i, int x, int y) {
        g.b->inOrder(x, y) = i + 1;
        g.stack[x] = 9;
    });
    g.Goal(g.Turn("numbercode", 2) == 0 ? "O13" : "O13." + std::to_string(colour), n);
}

void Pocket(Build& g) { g.BottomBlocks(1 + g.t / 60, [](int) { return IBlockType::Pocket; }); }

void BringDownCells(Build& g, bool milk) {
    auto gens = g.Generators();
    g.Shuffle(gens);
    const int starts = std::min<int>(static_cast<int>(gens.size()), 2 + g.t / 50);
    for (int i = 0; i < starts; ++i) g.b->bringDownGenerator(gens[i].x, gens[i].y) = true;
    for (int x = 0; x < g.b->width; ++x) {
        const int low = g.Lowest(x);
        if (low < 0) continue;
        g.b->bringDownGoal(x, low) = true;
        if (milk) g.b->milkTile(x, low) = true;
        g.taken(x, low) = true;
        g.stack[x] = 9;  // nothing stands on an exit
    }
    g.level.keepShowBringDownObjectCount = 2 + g.Turn("keepshow", 2);
    static const std::array<int32_t, 3> probs[] = {{40, 30, 30}, {34, 33, 33}, {30, 40, 30}, {30, 30, 40}};
    g.level.dropBringDownProb = probs[g.Turn("prob", 4)];
}

// The mode's objects also come from a drop list, on the first start cell.
void ObjectInDropList(Build& g, ChipType type) {
    for (int x = 0; x < g.b->width; ++x) {
        const int top = g.Top(x);
        if (top < 0 || !g.b->bringDownGenerator(x, top)) continue;
        if (MapDataGeneratorDrop* list = g.b->dicGeneratorDropBlock.Find(BoardPosition(x, top))) {
            list->dropBlocks[6] = MapDataDropBlock(type, 0);
            return;
        }
    }
}

void BringDown(Build& g) {
    g.level.target = GoalTarget::BringDown;
    BringDownCells(g, false);
    if (g.t >= 30) ObjectInDropList(g, ChipType::BringDown);
    g.Goal("N0D", Clamp(2 + g.t / 20, 2, 7));
}

void Cracker(Build& g) {
    g.level.target = GoalTarget::CollectCracker;
    BringDownCells(g, true);
    if (g.t >= 30) ObjectInDropList(g, ChipType::OreoCracker);
    // One cracker already waits high on the board, so the first turns show where it goes.
    for (auto [x, y] : g.Pick(1, 5, 7)) {
        g.b->SetChip(x, y, ChipType::OreoCracker, 0);
        g.taken(x, y) = true;
    }
    g.Goal("N0O", Clamp(2 + g.t / 25, 2, 6));
}

void Rescue(Build& g) {
    g.level.target = GoalTarget::RescueGingerMan;
    const int figures = g.t >= 60 ? 2 : 1;
    int placed = 0;
    for (int f = 0; f < figures; ++f) {
        for (int tries = 0; tries < 8; ++tries) {
            const RescueGingerManFootprint fp = kRescueGingerManFootprints[g.Turn("figure", 8)];
            std::vector<std::pair<int, int>> anchors;
            for (int x = 0; x + fp.w <= g.b->width; ++x)
                for (int y = fp.h - 1; y < g.b->height - 1; ++y) {
                    bool fits = true;
                    for (int i = 0; i < fp.w && fits; ++i)
                        for (int k = 0; k < fp.h && fits; ++k) fits = g.Free(x + i, y - k);
                    if (fits) anchors.emplace_back(x, y);
                }
            if (anchors.empty()) continue;
            auto [ax, ay] = anchors[g.rng.Below(static_cast<int>(anchors.size()))];
            g.b->rescueGinerManSize(ax, ay) = fp.size;
            for (int i = 0; i < fp.w; ++i)
                for (int k = 0; k < fp.h; ++k) {
                    g.b->rockCandyTile(ax + i, ay - k) = (g.t >= 50 && k == 0) ? 2 : 1;
                    g.taken(ax + i, ay - k) = true;
                }
            ++placed;
            break;
        }
    }
    g.Goal("RB", placed);
}

// Rock candy over every cell of columns 3 to 5, layers[i] on column 3 + i. A match crushes
// the rock candy of its own cells only, so the milk needs a path of broken cells through all
// three columns: one match across them opens no more than a single layer of each.
void MilkWalls(MapBoardData& b, const std::array<int, 3>& layers) {
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < b.height; ++y)
            if (b.GetSlot(3 + i, y) && b.blocks(3 + i, y) == IBlockType::None) b.rockCandyTile(3 + i, y) = layers[i];
}

// Gate rows of a path: the bottom row gate to gate, or side gates at several heights (a gate on
// the bottom row opens downwards, one on a side column sideways).
const std::array<std::pair<int, int>, 5> kMilkGates = {{{0, 0}, {4, 4}, {2, 6}, {6, 2}, {3, 5}}};

void MilkGates(MapBoardData& b, std::pair<int, int> rows) {
    b.gateEnterX = 0;
    b.gateEnterY = rows.first;
    b.gateExitX = 8;
    b.gateExitY = rows.second;
}

void Milk(Build& g) {
    g.level.target = GoalTarget::Lollimere;
    // The path runs from a gate on the left to one on the right; friends and cartons stand
    // beyond rock candy that holds the milk back until it is cleared.
    const auto rows = kMilkGates[g.Turn("milkgates", static_cast<int>(kMilkGates.size()))];
    MilkGates(*g.b, rows);
    // Milk floods every open cell it touches at once, so the friends stand beyond both walls:
    // a friend on the gate's side of them was rescued before the first move.
    int friends = 0;
    for (int x : {7, 6, 8}) {
        if (friends >= 1 + g.t / 40) break;
        if (g.stack[x] == 0 && g.StackBlock(x, IBlockType::RescueFriend)) ++friends;
    }
    // A carton on the gate's side: milk runs through a block's cell, so none stands in a wall.
    if (g.t >= 30 && g.stack[1] == 0) g.StackBlock(1, IBlockType::MilkCarton);
    for (int x : {1, 7})
        if (!g.taken(x, 0)) g.b->rockCandyTile(x, 0) = g.t >= 60 ? 2 : 1;
    // Milk floods every open cell, not only the bottom row: three whole columns of rock candy
    // keep the gates apart until the player breaks through, thicker later in an episode (a
    // board drawn afresh may take a thicker wall or a thinner one).
    static const std::array<int, 3> kWalls[] = {{1, 1, 1}, {1, 2, 1}, {2, 2, 2}};
    const int shift = std::array<int, 4>{0, 1, -1, 2}[g.Variant("milkwalls", 4)];
    MilkWalls(*g.b, kWalls[Clamp((g.t >= 60 ? 2 : g.t >= 30 ? 1 : 0) + shift, 0, 2)]);
    // Late in an episode the friends' side is candy too: the milk has to be led down to them.
    if (g.t >= 80)
        for (int x = 6; x < g.b->width; ++x)
            for (int y = 1; y < g.b->height; ++y)
                if (g.b->GetSlot(x, y) && g.b->blocks(x, y) == IBlockType::None) g.b->rockCandyTile(x, y) = 1;
    for (int x = 0; x < g.b->width; ++x) g.taken(x, 0) = true;
    // Once the gates connect the path goes on on a second board, and on a third late in the
    // game: each later board has its own wall and a friend beyond it.
    const int more = 1 + (g.episode >= 18 && g.t >= 70 ? 1 : 0);
    for (int i = 0; i < more; ++i) {
        auto next = std::make_unique<MapBoardData>();
        ApplyShape(*next, ShapeByName("full"));
        next->dropBlockProb = g.b->dropBlockProb;
        MilkGates(*next, kMilkGates[g.Turn("milkgates", static_cast<int>(kMilkGates.size()))]);
        const int fx = 6 + g.Turn("milkfriend", 3);
        int low = 0;
        while (low < next->height && !next->slots(fx, low)) ++low;
        if (low < next->height) {
            next->blocks(fx, low) = IBlockType::RescueFriend;
            ++friends;
        }
        if (g.t >= 40) next->rockCandyTile(1, 0) = 1;
        MilkWalls(*next, kWalls[Clamp((g.t >= 50 ? 1 : 0) + shift, 0, 2)]);
        g.level.listBoardData.push_back(std::move(next));
    }
    g.Goal("O5", friends);
}

void Vs(Build& g) {
    g.level.target = GoalTarget::RescueVS;
    static const std::array<int32_t, 6> probs[] = {{30, 20, 20, 10, 10, 10}, {20, 30, 20, 20, 10, 0},
                                                  {10, 20, 30, 20, 10, 10}};
    g.level.bossThrowObsProbs = probs[g.Turn("throw", 3)];
    ColourGoals(g, g.goal);
}

// ---- board features ----

void Pastry(Build& g) {
    g.BottomBlocks(1 + g.t / 60, [](int) { return IBlockType::PastryBag; }, [&](int, int x, int y) {
        g.b->param1(x, y) = 3 + g.Turn("pastry1", 3);
        g.b->param2(x, y) = 1 + g.Turn("pastry2", 2);
    });
}

void Factory(Build& g) {
    std::vector<int> codes;
    for (int colour = 1; colour <= g.colours; ++colour) codes.push_back(2 + colour);
    g.BottomBlocks(1 + g.t / 60, [&](int) { return static_cast<IBlockType>(LeastUsed(g, "factory", codes)); });
}

// One slime early on: it spreads, and two of them filled the boards of the first episodes
// until no move was left; the late, longer levels take a second.
void Slime(Build& g) { g.BottomBlocks(g.episode >= 16 && g.t >= 50 ? 2 : 1, [](int) { return IBlockType::GreenSlime; }); }

void Walls(Build& g) {
    // A wall across a column holds an object to bring down above it for good: those levels
    // get walls along columns only.
    const bool objects = g.level.target == GoalTarget::BringDown || g.level.target == GoalTarget::CollectCracker;
    for (auto [x, y] : g.Pick(2 + g.t / 30, 2, 7))
        (g.Turn("wall", 2) == 0 && !objects ? g.b->wallsH : g.b->wallsV)(x, y) = true;
}

void Drops(Build& g) {
    // Sideways gravity on the edge columns pushes chips inwards; a locked cell keeps its
    // chip; an upward cell on a top generator has nowhere to lift it.
    const int y = 2 + g.Turn("dropy", 3);
    if (g.Free(0, y)) g.b->dropDirection(0, y) = DropDirection::Right;
    if (g.Free(8, y)) g.b->dropDirection(8, y) = DropDirection::Left;
    for (auto [x, yy] : g.Pick(1 + g.t / 50, 3, 6)) {
        const int k = g.Turn("lock", 3);
        g.b->dropLock(x, yy) = true;
        if (k == 1 && x < 8) g.b->dropDirection(x, yy) = DropDirection::Right;
        if (k == 2 && x > 0) g.b->dropDirection(x, yy) = DropDirection::Left;
        g.taken(x, yy) = true;
    }
    const int x = 4;
    if (g.Top(x) >= 0) g.b->dropDirection(x, g.Top(x)) = DropDirection::Up;
}

void Rails(Build& g) {
    // A closed ring round a rectangle of w by h cells (3x3, 4x3, 3x4, 4x4, 5x3), each cell
    // with the picture of its corner or side.
    static const std::array<std::pair<int, int>, 5> sizes = {{{3, 3}, {4, 3}, {3, 4}, {4, 4}, {5, 3}}};
    const auto [w, h] = sizes[g.Turn("railring", static_cast<int>(sizes.size()))];
    // The ring walked from the top-left corner down the left side, along the bottom, up the
    // right side and back along the top.
    std::vector<std::pair<int, int>> ring;
    for (int k = h - 1; k >= 0; --k) ring.emplace_back(0, k);
    for (int i = 1; i < w; ++i) ring.emplace_back(i, 0);
    for (int k = 1; k < h; ++k) ring.emplace_back(w - 1, k);
    for (int i = w - 2; i >= 1; --i) ring.emplace_back(i, h - 1);
    const auto image = [&](int i, int k) {
        const bool left = i == 0, right = i == w - 1, bottom = k == 0, top = k == h - 1;
        if (left && top) return 7;
        if (left && bottom) return 1;
        if (right && bottom) return 3;
        if (right && top) return 5;
        if (left) return 8;
        if (bottom) return 2;
        if (right) return 4;
        return 6;
    };
    std::vector<std::pair<int, int>> corners;
    for (int x0 = 0; x0 + w <= g.b->width; ++x0)
        for (int y0 = 1; y0 + h <= g.b->height - 1; ++y0) {
            bool ok = true;
            for (auto [i, k] : ring)
                ok = ok && g.Free(x0 + i, y0 + k) && g.b->rockCandyTile(x0 + i, y0 + k) == 0 &&
                     g.b->tunnel(x0 + i, y0 + k) == 0 && !g.b->yarn(x0 + i, y0 + k);
            if (ok) corners.emplace_back(x0, y0);
        }
    if (corners.empty()) return;
    auto [x0, y0] = corners[g.rng.Below(static_cast<int>(corners.size()))];
    for (std::size_t n = 0; n < ring.size(); ++n) {
        const auto [i, k] = ring[n];
        const auto [ni, nk] = ring[(n + 1) % ring.size()];
        g.b->SetRailNextPosition(x0 + i, y0 + k, x0 + ni, y0 + nk);
        g.b->railImage(x0 + i, y0 + k) = image(i, k);
        g.taken(x0 + i, y0 + k) = true;
    }
}

void Safe(Build& g) {
    for (auto [x, y] : g.Pick(2, 0, 3)) g.b->safeObsSlot(x, y) = true;
}

void Moving(Build& g) {
    // The slide shape leaves a hole at the bottom, three cells wide, that a part of its size
    // beside it slides into and back out of: the hole in the middle, on the left or on the
    // right, one or two rows high.
    if (std::string(g.shape->name) != "slide") return;
    struct Layout {
        int hole, part, rows;
    };
    static const Layout kLayouts[] = {{3, 0, 2}, {3, 6, 2}, {0, 3, 2}, {6, 3, 2}, {3, 0, 1}, {3, 6, 1}};
    const Layout& l = kLayouts[g.Turn("moving", 6)];
    for (int x = 0; x < g.b->width; ++x)
        for (int y = 0; y < 2; ++y) g.b->slots(x, y) = y >= l.rows || x < l.hole || x >= l.hole + 3;
    for (int x = l.part; x < l.part + 3; ++x) {
        for (int y = 0; y < l.rows; ++y) g.taken(x, y) = true;
        g.stack[x] = 9;
    }
    g.b->listMovingSlot.emplace_back(l.part, l.rows - 1, l.hole, l.rows - 1, 3, l.rows);
}

void Rotation(Build& g) {
    const int size = 2 + g.Turn("rotation", 3);
    const bool grid = size % 2 == 0;
    std::vector<std::pair<int, int>> centres;
    for (int cx = 1; cx <= 7; ++cx)
        for (int cy = 2; cy <= 6; ++cy) {
            const int left = cx - size / 2, top = cy + size / 2 - (grid ? 1 : 0);
            bool ok = left >= 0 && left + size <= 9 && top - size + 1 >= 1;
            for (int x = left; ok && x < left + size; ++x)
                for (int y = top - size + 1; ok && y <= top; ++y) ok = g.Free(x, y);
            if (ok) centres.emplace_back(cx, cy);
        }
    if (centres.empty()) return;
    auto [cx, cy] = centres[g.rng.Below(static_cast<int>(centres.size()))];
    const int left = cx - size / 2, top = cy + size / 2 - (grid ? 1 : 0);
    for (int x = left; x < left + size; ++x)
        for (int y = top - size + 1; y <= top; ++y) g.taken(x, y) = true;
    g.b->AddRotationSlot(grid, cx, cy, size, g.Turn("clockwise", 2) == 0);
}

// The board threads yarn only along a straight run of yarn cells between two cloth buttons
// (a button cell is a yarn cell too): a line of free cells, a button at each end. Lines grow
// through the episode and across the episodes, and turn from rows to columns.
bool YarnLine(Build& g, int length, bool vertical) {
    std::vector<std::pair<int, int>> starts;
    for (int x = 0; x < g.b->width; ++x)
        for (int y = 1; y < g.b->height - 1; ++y) {
            bool ok = true;
            for (int i = 0; i < length && ok; ++i) {
                const int cx = vertical ? x : x + i, cy = vertical ? y + i : y;
                ok = cx < g.b->width && cy < g.b->height - 1 && g.Free(cx, cy) && !g.b->jellyTile(cx, cy) &&
                     g.b->rockCandyTile(cx, cy) == 0 && !g.b->rail(cx, cy) && g.b->tunnel(cx, cy) == 0;
            }
            if (ok) starts.emplace_back(x, y);
        }
    if (starts.empty()) return false;
    auto [x, y] = starts[g.rng.Below(static_cast<int>(starts.size()))];
    for (int i = 0; i < length; ++i) {
        const int cx = vertical ? x : x + i, cy = vertical ? y + i : y;
        g.b->yarn(cx, cy) = true;
        g.taken(cx, cy) = true;
        if (i == 0 || i == length - 1) g.b->clothButton(cx, cy) = std::min(3, 1 + g.Turn("button", 3) + g.t / 50);  // the board shows 1 to 3
    }
    return true;
}

bool Yarn(Build& g) {
    const int lines = 1 + (g.t >= 60 ? 1 : 0) + (g.episode >= 20 && g.t >= 80 ? 1 : 0);
    int made = 0;
    for (int i = 0; i < lines; ++i) {
        const int length = Clamp(3 + g.t / 35 + g.Turn("yarnlength", 2), 3, 6);
        const bool vertical = g.Turn("yarnside", 2) == 1;
        if (YarnLine(g, length, vertical) || YarnLine(g, length, !vertical) || YarnLine(g, 3, vertical)) ++made;
    }
    return made > 0;
}

MapDataDropBlock DropEntry(Build& g) {
    // Plain colours, line bombs, bombs, rainbows, candy and chameleon chips, and the mode's
    // own objects.
    std::vector<MapDataDropBlock> kinds;
    const int c = 1 + g.Turn("dropcolour", g.colours);
    kinds.emplace_back(ChipType::SimpleChip, c);
    kinds.emplace_back(ChipType::HBomb, c);
    kinds.emplace_back(ChipType::VBomb, c);
    kinds.emplace_back(ChipType::SimpleBomb, c);
    kinds.emplace_back(ChipType::RainbowBomb, 0);
    kinds.emplace_back(ChipType::CandyChip, 0);
    kinds.emplace_back(ChipType::ChamelonChip, 0);
    if (g.level.target == GoalTarget::BringDown) kinds.emplace_back(ChipType::BringDown, 0);
    if (g.level.target == GoalTarget::CollectCracker) kinds.emplace_back(ChipType::OreoCracker, 0);
    return kinds[g.Turn("dropkind" + std::to_string(kinds.size()), static_cast<int>(kinds.size()))];
}

void DropLists(Build& g) {
    auto gens = g.Generators();
    g.Shuffle(gens);
    const int n = std::min<int>(static_cast<int>(gens.size()), 2 + g.t / 40);
    for (int i = 0; i < n; ++i) {
        MapDataGeneratorDrop* list = g.b->dicGeneratorDropBlock.Find(gens[i]);
        // Mostly random chips: two set entries of seven.
        list->dropBlocks[g.rng.Below(3)] = DropEntry(g);
        list->dropBlocks[3 + g.rng.Below(4)] = DropEntry(g);
    }
}

void SpecialLists(Build& g) {
    auto gens = g.Generators();
    g.Shuffle(gens);
    const int n = std::min<int>(static_cast<int>(gens.size()), 2 + g.t / 40);
    for (int i = 0; i < n; ++i) {
        const BoardPosition pos = gens[i];
        if (g.b->bringDownGenerator(pos.x, pos.y)) continue;
        g.b->RemoveGeneratorDropList(pos);
        g.b->AddGeneratorSpecialDropList(pos);
        MapDataGeneratorSpecialDrop* list = g.b->dicGeneratorSpecialDropBlock.Find(pos);
        for (int c = 1; c <= g.colours; ++c) list->dropBlocks[c - 1] = MapDataDropProbBlock(ChipType::SimpleChip, c, 20);
        // One special entry, walking the list's line bombs, bombs and the rainbow, candy and
        // chameleon chips in turn (only colours that fall).
        for (int tries = 0; tries < 27; ++tries) {
            const int k = 6 + g.Turn("special-entry", 21);
            const std::string code = MapDataGeneratorSpecialDrop::blockListNames[k];
            const int colour = MapData::GetChipColorFromString(code);
            if (colour > g.colours) continue;
            list->dropBlocks[k] = MapDataDropProbBlock(MapData::GetChipTypeFromString(code), colour, 3 + g.rng.Below(5));
            break;
        }
    }
}

void Specials(Build& g) {
    static const ChipType kinds[] = {ChipType::HBomb,       ChipType::VBomb,     ChipType::SimpleBomb,
                                     ChipType::RainbowBomb, ChipType::CandyChip, ChipType::ChamelonChip};
    for (auto [x, y] : g.Pick(2 + g.t / 40, 1, 7)) {
        const ChipType kind = kinds[g.Turn("boardspecial", 6)];
        g.b->SetChip(x, y, kind, 1 + g.Turn("boardcolour", g.colours));
        g.taken(x, y) = true;
    }
    if (g.level.target == GoalTarget::BringDown || g.level.target == GoalTarget::CollectCracker) {
        for (auto [x, y] : g.Pick(1, 5, 7))
            g.b->SetChip(x, y, g.level.target == GoalTarget::BringDown ? ChipType::BringDown : ChipType::OreoCracker, 0);
    }
    // Set colours as well as random ones.
    for (auto [x, y] : g.Pick(2, 1, 7)) g.b->chips(x, y) = 1 + g.Turn("setcolour", g.colours);
}

void Empty(Build& g) {
    for (auto [x, y] : g.Pick(1 + g.t / 50, 2, 7)) {
        g.b->chips(x, y) = -1;
        g.taken(x, y) = true;
    }
}

void Reduce(Build& g) { g.level.reducingMoveCount = 1 + g.Turn("reduce", 3); }

void ApplyFeatureOnce(Build& g, const std::string& f) {
    if (f == "colour") ColourGoals(g, g.goal);
    else if (f == "jelly") Jelly(g);
    else if (f == "jail") Jail(g);
    else if (f == "crunky") Crunky(g);
    else if (f == "rock") Rock(g);
    else if (f == "special") MakeSpecial(g);
    else if (f == "crow") Crow(g);
    else if (f == "drink") Drink(g);
    else if (f == "numberchoc") NumberChocolate(g);
    else if (f == "pocket") Pocket(g);
    else if (f == "bringdown") BringDown(g);
    else if (f == "cracker") Cracker(g);
    else if (f == "rescue") Rescue(g);
    else if (f == "milk") Milk(g);
    else if (f == "vs") Vs(g);
    else if (f == "pastry") Pastry(g);
    else if (f == "factory") Factory(g);
    else if (f == "slime") Slime(g);
    else if (f == "walls") Walls(g);
    else if (f == "drops") Drops(g);
    else if (f == "rails") Rails(g);
    else if (f == "safe") Safe(g);
    else if (f == "moving") Moving(g);
    else if (f == "rotation") Rotation(g);
    else if (f == "yarn") Yarn(g);
    else if (f == "droplists") DropLists(g);
    else if (f == "speciallists") SpecialLists(g);
    else if (f == "specials") Specials(g);
    else if (f == "empty") Empty(g);
    else if (f == "reduce") Reduce(g);
}

// What a feature can change: every board's text, the goals, the mode and the move rules.
std::string Fingerprint(const Build& g) {
    std::string s = std::to_string(static_cast<int>(g.level.target)) + "|" + std::to_string(g.level.reducingMoveCount) +
                    "|" + std::to_string(g.level.listBoardData.size());
    for (const MapDataCollectBlock& c : g.goals) s += "|" + c.blockType + ":" + std::to_string(c.count);
    for (std::size_t i = 0; i < g.level.listBoardData.size(); ++i)
        if (auto m = PacketGameMapData::FromBoard(g.level.gid, static_cast<int>(i) + 1, g.level.target,
                                                  *g.level.listBoardData[i]))
            s += "#" + m.value().ToJson().dump();
    return s;
}

// A feature that found no room leaves the level as it was and stays out of its plan.
void ApplyFeature(Build& g, const std::string& f) {
    const std::string before = Fingerprint(g);
    ApplyFeatureOnce(g, f);
    if (Fingerprint(g) != before && !Contains(g.planned, f)) g.planned.push_back(f);
}

// Digging: the first board ends in two rows of ground, the others are ground through, with
// candies, bombs and treasures in it.
void Dig(Build& g) {
    g.level.target = GoalTarget::Digging;
    g.level.diggingScrollDirection = 1;
    for (int x = 0; x < g.b->width; ++x)
        for (int y = 0; y < 2; ++y) {
            g.b->blocks(x, y) = static_cast<IBlockType>(21 + (x + y) % 2);
            g.taken(x, y) = true;
        }
    g.b->blocks(4, 0) = IBlockType::Digging_HP1_Collect;
    int candies = 1, firstTreasure = -1;
    const int grounds = 1 + (g.t >= 50 ? 1 : 0);
    for (int i = 0; i < grounds; ++i) {
        auto board = std::make_unique<MapBoardData>();
        for (int x = 0; x < board->width; ++x)
            for (int y = 0; y < board->height; ++y) {
                const int hp = 1 + (g.rng.Percent(g.t / 3) ? 1 : 0) + (g.rng.Percent(g.t / 8) ? 1 : 0);
                board->blocks(x, y) = static_cast<IBlockType>(20 + hp);
            }
        // The top rows come in first: candies, one bomb of each kind and a treasure there.
        const auto isCandy = [&](int x, int y) {
            return board->blocks(x, y) >= IBlockType::Digging_HP1_Collect && board->blocks(x, y) <= IBlockType::Digging_HP3_Collect;
        };
        for (int k = 0; k < 3; ++k) {
            const int x = 3 * k + g.rng.Below(3), y = 6 + g.rng.Below(3);
            if (!isCandy(x, y)) ++candies;
            board->blocks(x, y) = static_cast<IBlockType>(24 + (g.rng.Percent(g.t / 2) ? 1 : 0));
        }
        for (int k = 0; k < 3; ++k) {
            const int x = 3 * k + g.rng.Below(3), y = 4 + g.rng.Below(2);
            if (isCandy(x, y)) --candies;
            board->blocks(x, y) = static_cast<IBlockType>(27 + 3 * k + g.rng.Below(3));
        }
        const int tk = g.Turn("treasure", 9);
        const int tx = 1 + g.rng.Below(7), ty = 7;
        if (isCandy(tx, ty)) --candies;
        board->blocks(tx, ty) = static_cast<IBlockType>(42 + tk);
        if (firstTreasure < 0) firstTreasure = tk / 3;
        g.level.listBoardData.push_back(std::move(board));
    }
    g.Goal("O8", Clamp(candies / 2, 1, candies));
    // The treasure asked for lies in the first ground: one deeper down left the level to luck.
    static const char* treasureGoals[3] = {"O8.1", "O8.2", "O8.3"};
    if (g.goals.size() < 2) g.Goal(treasureGoals[firstTreasure], 1);
}

}  // namespace

const std::vector<std::string>& FeatureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = kGoalFeatures;
        n.insert(n.end(), kBoardFeatures.begin(), kBoardFeatures.end());
        return n;
    }();
    return names;
}

bool IsGoalFeature(const std::string& feature) { return Contains(kGoalFeatures, feature); }

namespace {

const char* FeatureKind(const std::string& f) {
    if (f == "colour" || f == "vs") return "colour";
    if (f == "jelly") return "Jelly";
    if (f == "jail") return "ChocolateJail";
    if (f == "crunky") return "O2";
    if (f == "rock") return "rock";
    if (f == "special") return "special";
    if (f == "crow") return "crow";
    if (f == "drink") return "O11";
    if (f == "numberchoc") return "O13";
    if (f == "pocket") return "N0P";
    if (f == "bringdown") return "N0D";
    if (f == "cracker") return "N0O";
    if (f == "rescue") return "RB";
    if (f == "milk") return "O5";
    if (f == "dig") return "dig";
    return "";
}

struct LevelOrder {
    std::string primary;
    std::vector<std::string> secondary;  // further score goals
    std::vector<std::string> board;      // board features
    std::string shape;
    int t = 0;
    bool hard = false;
    bool intro = false;
};

// Milk paths and digging run along the bottom row; bring-down and cracker exits stand on it
// (an exit on a side arm half way up left objects circling under the bot).
bool NeedsSolidBottom(const std::string& f) { return f == "milk" || f == "dig" || f == "bringdown" || f == "cracker"; }
bool KeepsBottomFree(const std::string& f) { return f == "bringdown" || f == "cracker" || f == "milk" || f == "dig"; }
bool IsSetPlaceGoal(const std::string& f) { return f == "drink" || f == "numberchoc"; }
bool IsBottomBlockFeature(const std::string& f) {
    return f == "crunky" || f == "crow" || f == "drink" || f == "numberchoc" || f == "pocket" || f == "pastry" ||
           f == "factory" || f == "slime";
}

LevelResult<MapData> BuildLevel(int gid, const EpisodePlan& ep, const LevelOrder& order, Random& rng,
                                std::map<std::string, int>& cycle, std::vector<std::string>& placed,
                                uint64_t turnSalt = 0) {
    Build g(rng, cycle);
    g.turnSalt = turnSalt;
    g.episode = ep.episode;
    g.level.gid = gid;
    g.level.listBoardData.clear();
    g.level.listBoardData.push_back(std::make_unique<MapBoardData>());
    g.b = g.level.listBoardData[0].get();
    g.t = order.t;
    g.colours = ep.colours;
    g.goal = ep.goalMin + (ep.goalMax - ep.goalMin) * order.t / 100;
    // Half again the episode's largest goal: at a quarter more the bot still won the hard
    // levels more often than their neighbours with the fewest moves a level may give.
    if (order.hard) g.goal = g.goal * 3 / 2;
    std::string shapeName = order.shape;
    if (Contains(order.board, "moving")) shapeName = "slide";
    // The boards with a solid bottom and every column unbroken from its top, in turn, for the
    // levels that need one.
    static const char* const kSolid[] = {"full", "low", "vase", "tower"};
    const auto solid = [&] { return std::string(kSolid[g.Turn("solid", 4)]); };
    const auto unbroken = [](const std::string& s) {
        return s == "full" || s == "stairs" || s == "low" || s == "vase" || s == "tower";
    };
    if (NeedsSolidBottom(order.primary) && !ShapeByName(shapeName).solidBottom) shapeName = solid();
    // Objects to bring down wait in tunnels and in short columns until the few shown at once
    // are all stuck: those levels keep to boards whose columns run unbroken from the top.
    if ((order.primary == "bringdown" || order.primary == "cracker") && !unbroken(shapeName)) shapeName = solid();
    // The milk path's gates and the digging grounds are laid out on the whole board.
    if (order.primary == "dig" || order.primary == "milk") shapeName = "full";
    // Drinks and number chocolates stand on the bottom row and want matches beside them: not
    // in the narrow arms of a board.
    bool setPlaces = IsSetPlaceGoal(order.primary);
    for (const std::string& f : order.secondary) setPlaces = setPlaces || IsSetPlaceGoal(f);
    if (setPlaces && !ShapeByName(shapeName).solidBottom) shapeName = solid();
    g.shape = &ShapeByName(shapeName);
    ApplyShape(*g.b, *g.shape, 1 + g.Turn("tunnel", 6));
    // A hard level drops more colours than its episode (one more unless its plan says): with
    // the episode's colours the bot won some hard levels as often as their neighbours even at
    // the fewest moves a level may give. Goals and set chips keep to the episode's colours
    // (and to the same turns), so the other levels stay as they were.
    const int falling = order.hard ? std::max(ep.colours, ep.hardColours) : ep.colours;
    for (int c = 0; c < MapData::MaxBlockColor; ++c) g.b->dropBlockProb[c] = c < falling ? (falling == 5 ? 20 : 25) : 0;
    if (falling == 3) g.b->dropBlockProb = {34, 33, 33, 0, 0, 0};
    if (falling == 6) g.b->dropBlockProb = {17, 17, 17, 17, 16, 16};

    // Parts that claim cells first, then the mode, then goals and the rest.
    // (the moving part first: it cuts the board's hole)
    if (Contains(order.board, "moving")) ApplyFeature(g, "moving");
    for (const std::string& f : order.board)
        if (f == "rotation" || f == "rails") ApplyFeature(g, f);
    if (order.primary == "dig") {
        Dig(g);
        g.planned.push_back("dig");
    } else {
        ApplyFeature(g, order.primary);
    }
    for (const std::string& f : order.secondary) ApplyFeature(g, f);
    for (const std::string& f : order.board)
        if (f != "moving" && f != "rotation" && f != "rails") ApplyFeature(g, f);
    // Score levels whose goals did not find room fall back on a colour goal.
    bool anyGoal = false;
    for (const MapDataCollectBlock& c : g.goals) anyGoal = anyGoal || c.count > 0;
    if (!anyGoal) {
        ColourGoals(g, g.goal);
        if (!Contains(g.planned, "colour")) g.planned.push_back("colour");
    }
    placed = g.planned;

    for (std::size_t i = 0; i < g.goals.size() && i < g.level.collectBlocks.size(); ++i)
        g.level.collectBlocks[i] = g.goals[i];

    // Moves fall and goals grow through the episode; modes that take more moves per goal
    // get a few more.
    int moves = ep.movesMax - (ep.movesMax - ep.movesMin) * order.t / 100;
    if (order.hard) moves = ep.movesMin;
    if (order.intro) moves = ep.movesMax;
    const GoalTarget m = g.level.target;
    if (m == GoalTarget::Digging || m == GoalTarget::Lollimere || m == GoalTarget::RescueGingerMan) moves += 5;
    if (m == GoalTarget::BringDown || m == GoalTarget::CollectCracker) moves += 3;
    moves = Clamp(moves, 10, 60);
    g.level.moveCount = moves;
    g.level.orgMoveCount = moves;
    int goalSum = 0;
    for (const MapDataCollectBlock& c : g.goals) goalSum += c.count;
    const int star = std::max(500, (moves * 60 + goalSum * 40 + 99) / 100 * 100);
    g.level.scorePoint = {star, star * 2, star * 3};
    if (order.hard) g.level.bonusOpenConditionLevel = ep.hardRes;
    return LevelResult<MapData>::Ok(std::move(g.level));
}

// A level copied through its own records (a level is not copied as it stands).
LevelResult<MapData> CopyLevel(const MapData& level) {
    auto record = PacketGameLevelData::FromMapData(level);
    if (!record) return LevelResult<MapData>::Fail(record.error());
    std::vector<std::shared_ptr<PacketGameMapData>> maps;
    for (int i = 0; i < level.SubMapCount(); ++i) {
        auto map = PacketGameMapData::FromBoard(level.gid, i + 1, level.target, *level.listBoardData[i]);
        if (!map) return LevelResult<MapData>::Fail(map.error());
        maps.push_back(std::make_shared<PacketGameMapData>(map.take()));
    }
    return MapData::FromRecords(record.value(), maps);
}

// The records of a level through the writer, read back, checked as read, and written again:
// the reader orders drop lists by cell, so the second text is the one that reads back to
// itself.
LevelResult<std::pair<Json, Json>> WriteLevel(const MapData& level) {
    using R = LevelResult<std::pair<Json, Json>>;
    auto back = CopyLevel(level);
    if (!back) return R::Fail("level " + std::to_string(level.gid) + " does not read back: " + back.error());
    auto record = PacketGameLevelData::FromMapData(back.value());
    if (!record) return R::Fail(record.error());
    Json maps = Json::array();
    std::vector<std::shared_ptr<PacketGameMapData>> written;
    for (int i = 0; i < back.value().SubMapCount(); ++i) {
        auto map = PacketGameMapData::FromBoard(level.gid, i + 1, level.target, *back.value().listBoardData[i]);
        if (!map) return R::Fail(map.error());
        maps.push_back(map.value().ToJson());
        written.push_back(std::make_shared<PacketGameMapData>(map.take()));
    }
    // Checked as the game reads it: the records as written, warnings of the reader included.
    const std::vector<std::string> problems = CheckRecords(record.value(), written);
    if (!problems.empty()) {
        std::string all;
        for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
        return R::Fail(all);
    }
    return R::Ok({record.value().ToJson(), std::move(maps)});
}

uint64_t LevelSeed(uint64_t seed, int gid, int draw) {
    Random mix(seed ^ (static_cast<uint64_t>(gid) << 20) ^ (static_cast<uint64_t>(draw) << 48));
    return mix.Next();
}

// A board drawn afresh: its own sequence per board draw and attempt.
uint64_t BoardSeed(uint64_t seed, int gid, int draw, int board, int attempt) {
    Random mix(LevelSeed(seed, gid, draw) ^ (static_cast<uint64_t>(board) << 32) ^
               (static_cast<uint64_t>(attempt) << 40) ^ 0xB0A2Dull);
    return mix.Next();
}

std::string Signature(const Json& maps) {
    std::string s;
    for (const Json& m : maps) s += m["board_data"].get<std::string>() + "|" + m["drop"].get<std::string>() + "#";
    return s;
}

}  // namespace

bool ScaleFreeGoals(MapData& level, int percent) {
    // Cells a jelly goal may grow onto: open, free of blocks and rails, below the column's top
    // and off the top row, as the jelly feature places them. Taken in a fixed scattered order.
    struct Cell {
        int key, board, x, y;
    };
    std::vector<Cell> plain, jelly;
    int paintable = 0;
    for (int i = 0; i < level.SubMapCount(); ++i) {
        MapBoardData& b = *level.listBoardData[i];
        for (int x = 0; x < b.width; ++x) {
            int top = -1;
            for (int y = b.height - 1; y >= 0 && top < 0; --y)
                if (b.slots(x, y)) top = y;
            for (int y = 0; y < b.height; ++y) {
                if (!b.GetSlot(x, y) || b.rail(x, y)) continue;
                ++paintable;
                const Cell c{(x * 73 + y * 151 + i * 37 + level.gid * 31) % 97, i, x, y};
                if (b.jellyTile(x, y))
                    jelly.push_back(c);
                else if (b.blocks(x, y) == IBlockType::None && y < top && y <= 7)
                    plain.push_back(c);
            }
        }
    }
    const auto byKey = [](const Cell& a, const Cell& b) {
        return std::tie(a.key, a.board, a.x, a.y) < std::tie(b.key, b.board, b.x, b.y);
    };
    std::sort(plain.begin(), plain.end(), byKey);
    std::sort(jelly.begin(), jelly.end(), byKey);
    bool any = false;
    for (MapDataCollectBlock& c : level.collectBlocks) {
        if (c.blockType.empty() || c.count <= 0) continue;
        const std::string& code = c.blockType;
        const bool colour = code.size() == 2 && code[0] == 'N' && code[1] >= '1' && code[1] <= '6';
        const bool special = code == "N0H" || code == "N0V" || code == "N0B" || code == "N0W";
        const bool paint = code == "J" && level.target == GoalTarget::Jelly;
        if (!colour && !special && !paint) continue;
        any = true;
        int scaled = std::min(std::max(1, (c.count * percent + 50) / 100), MapDataCollectBlock::MaxGoalCount);
        if (paint) {
            // The goal is the jelly on the boards: jelly grows or shrinks with it, within three
            // eighths of the cells a match can paint as the jelly feature keeps it.
            const int have = static_cast<int>(jelly.size());
            scaled = std::min(scaled, std::max(have, paintable * 3 / 8));
            for (int k = have; k < scaled && k - have < static_cast<int>(plain.size()); ++k) {
                const Cell& p = plain[k - have];
                level.listBoardData[p.board]->jellyTile(p.x, p.y) = true;
            }
            for (int k = have; k > scaled; --k) {
                const Cell& p = jelly[have - k];
                level.listBoardData[p.board]->jellyTile(p.x, p.y) = false;
            }
            scaled = std::min(scaled, have + static_cast<int>(plain.size()));
        }
        c.count = scaled;
    }
    return any;
}

LevelResult<Tables> Generate(const Plan& plan, const std::map<int, MapData>& fixed, const Calibration& calibration,
                             const GenerateOptions& options) {
    using R = LevelResult<Tables>;
    Tables out;
    std::map<std::string, int> cycle;
    std::set<std::string> boards;
    std::vector<std::vector<std::string>> recentKinds;  // goal kinds of the levels so far
    // Levels to take a colour goal once all are drawn: gid -> (colours, count), and the level.
    std::map<int, std::pair<int, int>> colourLater;
    std::map<int, MapData> later;
    const int perEpisode = plan.levelsPerEpisode;
    // Per level: its board rows and the shape it drew ("" for a hand-made one).
    std::vector<Json> levelMaps;
    std::vector<std::string> shapeOf;
    // What a level whose board is drawn afresh keeps of its first draw. The first draw is made
    // all the same, so that the turns, shapes and goal kinds the later levels see stay as they
    // were; the board is drawn again once every level is drawn.
    struct KeptOrder {
        const EpisodePlan* ep = nullptr;
        LevelOrder order;
        std::map<std::string, int> cycle;  // the turns as the level found them
        std::vector<std::string> features, kinds;
        std::string signature;
    };
    std::map<int, KeptOrder> kept;
    // Moves, stars and goal percent of the calibration; a level of fixed goals whose percent
    // asks for more is noted for a colour goal.
    const auto calibrate = [&](MapData& level, const EpisodePlan& ep, const LevelOrder& order) {
        const auto c = calibration.find(level.gid);
        if (c == calibration.end()) return;
        level.moveCount = level.orgMoveCount = c->second.moveCount;
        level.scorePoint = {c->second.starPoints[0], c->second.starPoints[1], c->second.starPoints[2]};
        // A level whose goals the board fixes takes a colour goal instead (of a colour level's
        // size at that percent), once the whole tables show where it keeps goal kinds from
        // running.
        colourLater.erase(level.gid);
        if (c->second.goalPercent != 100 && !ScaleFreeGoals(level, c->second.goalPercent) && c->second.goalPercent > 100)
            colourLater[level.gid] = {ep.colours, 2 * (ep.goalMin + (ep.goalMax - ep.goalMin) * order.t / 100) *
                                                      c->second.goalPercent / 100};
    };
    for (const EpisodePlan& ep : plan.episodes) {
        std::vector<std::string> pool = ep.reuse;
        std::vector<std::string> pending;
        std::string lastShape;
        for (int i = 1; i <= perEpisode; ++i) {
            const int gid = (ep.episode - 1) * perEpisode + i;
            // Each level draws from its own sequence: a level drawn afresh leaves the boards of
            // the others as they were.
            const auto redraw = plan.redraw.find(gid);
            Random rng(LevelSeed(options.seed, gid, redraw == plan.redraw.end() ? 0 : redraw->second));
            for (const Introduction& in : ep.introduce)
                if (in.at == i) pending.push_back(in.feature);
            std::set<std::string> banned;
            if (recentKinds.size() >= 3)
                for (const std::string& k : recentKinds[recentKinds.size() - 1]) {
                    bool all = true;
                    for (std::size_t back = 2; back <= 3; ++back)
                        all = all && Contains(recentKinds[recentKinds.size() - back], k);
                    if (all) banned.insert(k);
                }

            Json levelJson, mapsJson;
            // A hand-made level names no features: the plan is the generator's.
            Json planJson = Json{{"gid", gid}, {"features", Json::array()}};
            bool done = false;
            std::string shapeHere;  // stays empty for a hand-made level
            if (auto f = fixed.find(gid); f != fixed.end()) {
                auto copied = CopyLevel(f->second);
                if (!copied) return R::Fail("fixed level " + std::to_string(gid) + ": " + copied.error());
                MapData copy = copied.take();
                if (auto c = calibration.find(gid); c != calibration.end()) {
                    copy.moveCount = copy.orgMoveCount = c->second.moveCount;
                    copy.scorePoint = {c->second.starPoints[0], c->second.starPoints[1], c->second.starPoints[2]};
                    if (c->second.goalPercent != 100) ScaleFreeGoals(copy, c->second.goalPercent);
                }
                std::vector<std::string> kinds = GoalKinds(copy);
                bool runs = false;
                for (const std::string& k : kinds) runs = runs || banned.count(k);
                auto written = WriteLevel(copy);
                if (written && !runs) {
                    levelJson = written.value().first;
                    mapsJson = written.value().second;
                    boards.insert(Signature(mapsJson));
                    recentKinds.push_back(kinds);
                    done = true;
                } else if (options.notes) {
                    options.notes->push_back("fixed level " + std::to_string(gid) + " replaced: " +
                                             (written ? std::string("its goal kind runs four levels") : written.error()));
                }
            }
            for (int attempt = 0; !done && attempt < 40; ++attempt) {
                LevelOrder order;
                order.t = perEpisode > 1 ? (i - 1) * 100 / (perEpisode - 1) : 0;
                order.hard = i == ep.hardLevel;
                if (order.hard) order.t = 100;
                // A new feature comes first alone on an easy board.
                std::size_t introIndex = pending.size();
                for (std::size_t k = 0; k < pending.size(); ++k) {
                    const std::string& f = pending[k];
                    if (!IsGoalFeature(f) || !banned.count(FeatureKind(f))) {
                        introIndex = k;
                        break;
                    }
                }
                std::vector<std::string> goalPool;
                for (const std::string& f : pool)
                    if (IsGoalFeature(f) && !banned.count(FeatureKind(f))) goalPool.push_back(f);
                std::vector<std::string> boardPool;
                for (const std::string& f : pool)
                    if (!IsGoalFeature(f)) boardPool.push_back(f);
                if (introIndex < pending.size() && attempt < 20) {
                    const std::string f = pending[introIndex];
                    order.intro = true;
                    order.t = std::min(order.t, 10);
                    order.shape = ep.shapes[0];
                    if (IsGoalFeature(f)) {
                        order.primary = f;
                    } else {
                        order.board.push_back(f);
                        std::vector<std::string> simple;
                        for (const std::string& p : goalPool)
                            if (kScoreGoals.count(p)) simple.push_back(p);
                        if (simple.empty()) simple = goalPool;
                        if (simple.empty()) return R::Fail("level " + std::to_string(gid) + ": no goal kind to pair with " + f);
                        order.primary = simple[rng.Below(static_cast<int>(simple.size()))];
                    }
                } else {
                    if (goalPool.empty()) return R::Fail("level " + std::to_string(gid) + ": every goal kind of the episode ran three levels");
                    order.primary = goalPool[rng.Below(static_cast<int>(goalPool.size()))];
                    std::vector<std::string> shapes = ep.shapes;
                    if (shapes.size() > 1) shapes.erase(std::remove(shapes.begin(), shapes.end(), lastShape), shapes.end());
                    order.shape = shapes[rng.Below(static_cast<int>(shapes.size()))];
                    // Combinations grow with the episode: a second goal, then board features.
                    const bool scoreLevel = kScoreGoals.count(order.primary) > 0 || order.primary == "rescue" ||
                                            order.primary == "bringdown" || order.primary == "jelly";
                    if (scoreLevel && rng.Percent(20 + order.t / 2)) {
                        std::vector<std::string> second;
                        for (const std::string& p : goalPool)
                            if (kScoreGoals.count(p) && p != order.primary &&
                                !(KeepsBottomFree(order.primary) && IsBottomBlockFeature(p)) &&
                                !(order.primary == "rescue" && p == "rock") &&
                                // a jelly level's matches paint and never crush rock candy
                                !(order.primary == "jelly" && p == "rock") &&
                                // drinks and number chocolates each ask for matches in set
                                // places: one of them a level
                                !(IsSetPlaceGoal(order.primary) && IsSetPlaceGoal(p)))
                                second.push_back(p);
                        if (!second.empty()) order.secondary.push_back(second[rng.Below(static_cast<int>(second.size()))]);
                        // Later episodes combine three kinds of goal pieces now and then.
                        if (!order.secondary.empty() && ep.episode >= 10 &&
                            rng.Percent(15 + order.t / 4 + ep.episode / 2)) {
                            std::vector<std::string> third;
                            for (const std::string& p : second)
                                if (p != order.secondary[0] && !(IsSetPlaceGoal(order.secondary[0]) && IsSetPlaceGoal(p)))
                                    third.push_back(p);
                            if (!third.empty()) order.secondary.push_back(third[rng.Below(static_cast<int>(third.size()))]);
                        }
                    }
                    const int extras = (order.t >= 30 ? 1 : 0) + (order.t >= 70 ? 1 : 0) + (rng.Percent(40) ? 1 : 0);
                    for (int k = 0; k < extras && !boardPool.empty(); ++k) {
                        const std::string f = boardPool[rng.Below(static_cast<int>(boardPool.size()))];
                        if (Contains(order.board, f)) continue;
                        if (KeepsBottomFree(order.primary) && (IsBottomBlockFeature(f) || f == "moving")) continue;
                        // sideways and locked cells trap objects on their way down
                        if ((order.primary == "bringdown" || order.primary == "cracker") && f == "drops") continue;
                        if (order.primary == "dig" && f != "reduce" && f != "specials" && f != "droplists") continue;
                        order.board.push_back(f);
                    }
                }
                std::vector<std::string> features;
                const bool keep = plan.boardRedraw.count(gid) > 0;
                std::map<std::string, int> cycleBefore;
                if (keep) cycleBefore = cycle;
                auto built = BuildLevel(gid, ep, order, rng, cycle, features);
                if (!built) return R::Fail(built.error());
                MapData& level = built.value();
                calibrate(level, ep, order);
                std::vector<std::string> kinds = GoalKinds(level);
                bool runs = false;
                for (const std::string& k : kinds) runs = runs || banned.count(k);
                if (runs) continue;
                auto written = WriteLevel(level);
                if (!written) {
                    if (options.notes) options.notes->push_back("level " + std::to_string(gid) + " redrawn: " + written.error());
                    continue;
                }
                const std::string sig = Signature(written.value().second);
                if (boards.count(sig)) continue;
                boards.insert(sig);
                levelJson = written.value().first;
                mapsJson = written.value().second;
                planJson = Json{{"gid", gid}, {"features", features}};
                if (keep) kept[gid] = KeptOrder{&ep, order, std::move(cycleBefore), features, kinds, sig};
                recentKinds.push_back(kinds);
                lastShape = shapeHere = order.shape;
                if (order.intro) {
                    const std::string f = IsGoalFeature(order.primary) && Contains(pending, order.primary) &&
                                                  (order.board.empty() || !Contains(pending, order.board[0]))
                                              ? order.primary
                                              : (order.board.empty() ? order.primary : order.board[0]);
                    pending.erase(std::remove(pending.begin(), pending.end(), f), pending.end());
                    if (!Contains(pool, f)) pool.push_back(f);
                }
                if (colourLater.count(gid)) {
                    if (auto copy = CopyLevel(level)) later.emplace(gid, copy.take());
                }
                done = true;
            }
            if (!done) return R::Fail("level " + std::to_string(gid) + ": no board passed its checks");
            if (plan.boardRedraw.count(gid) && !kept.count(gid))
                return R::Fail("level " + std::to_string(gid) + " is hand-made: its board is not drawn");
            out.levels.push_back(levelJson);
            out.plan.push_back(planJson);
            levelMaps.push_back(mapsJson);
            shapeOf.push_back(shapeHere);
        }
    }
    // The boards drawn afresh, each level with the order and turns of its first draw: the same
    // features and goal kinds, another shape of its episode (none of its neighbours'), other
    // cells and variants.
    for (auto& [gid, k] : kept) {
        const int board = plan.boardRedraw.at(gid);
        const auto redraw = plan.redraw.find(gid);
        const int draw = redraw == plan.redraw.end() ? 0 : redraw->second;
        const std::size_t at = static_cast<std::size_t>(gid - 1);
        boards.erase(k.signature);
        bool done = false;
        for (int attempt = 0; !done && attempt < 40; ++attempt) {
            Random rng(BoardSeed(options.seed, gid, draw, board, attempt));
            LevelOrder order = k.order;
            if (!order.intro) {
                std::vector<std::string> shapes = k.ep->shapes;
                for (const bool before : {true, false}) {
                    const bool inEpisode = before ? (gid - 1) % perEpisode != 0 : gid % perEpisode != 0;
                    const std::size_t n = before ? at - 1 : at + 1;
                    if (!inEpisode || n >= shapeOf.size()) continue;
                    auto rest = shapes;
                    rest.erase(std::remove(rest.begin(), rest.end(), shapeOf[n]), rest.end());
                    if (!rest.empty()) shapes = rest;
                }
                order.shape = shapes[rng.Below(static_cast<int>(shapes.size()))];
            }
            std::map<std::string, int> turns = k.cycle;
            std::vector<std::string> features;
            auto built = BuildLevel(gid, *k.ep, order, rng, turns, features, rng.Next() | 1);
            if (!built) return R::Fail(built.error());
            MapData& level = built.value();
            calibrate(level, *k.ep, order);
            if (features != k.features || GoalKinds(level) != k.kinds) continue;
            auto written = WriteLevel(level);
            if (!written) {
                if (options.notes) options.notes->push_back("level " + std::to_string(gid) + " board redrawn: " + written.error());
                continue;
            }
            const std::string sig = Signature(written.value().second);
            if (boards.count(sig) || sig == k.signature) continue;  // another board, and no other level's
            boards.insert(sig);
            out.levels[at] = written.value().first;
            levelMaps[at] = written.value().second;
            shapeOf[at] = order.shape;
            later.erase(gid);
            if (colourLater.count(gid)) {
                if (auto copy = CopyLevel(level)) later.emplace(gid, copy.take());
            }
            done = true;
        }
        if (!done) return R::Fail("level " + std::to_string(gid) + ": no board of its redraw passed its checks");
    }
    for (const Json& maps : levelMaps)
        for (const Json& m : maps) out.maps.push_back(m);
    // The colour goals, where the goal kinds run no fourth level with them. Only the level's
    // record changes: the levels drawn after it drew with its own goals.
    for (auto& [gid, level] : later) {
        const auto [colours, count] = colourLater.at(gid);
        const auto with = [&](int g) {
            if (g < 1 || g > static_cast<int>(recentKinds.size())) return false;
            return g == gid || Contains(recentKinds[g - 1], std::string("colour"));
        };
        bool runs = false;
        for (int first = gid - 3; first <= gid; ++first)
            runs = runs || (with(first) && with(first + 1) && with(first + 2) && with(first + 3));
        if (runs || count <= 0) continue;
        auto slot = std::find_if(level.collectBlocks.begin(), level.collectBlocks.end(),
                                 [](const MapDataCollectBlock& c) { return c.blockType.empty() || c.count <= 0; });
        if (slot == level.collectBlocks.end()) continue;
        *slot = MapDataCollectBlock("N" + std::to_string(1 + gid % colours), std::max(6, count));
        auto written = WriteLevel(level);
        if (!written) {
            if (options.notes) options.notes->push_back("level " + std::to_string(gid) + " keeps its goals: " + written.error());
            continue;
        }
        out.levels[gid - 1] = written.value().first;
        recentKinds[gid - 1] = GoalKinds(level);
    }
    // Tables that break a rule are never written.
    const std::vector<std::string> problems = CheckTables(plan, out);
    if (!problems.empty()) {
        std::string all = "the tables fail their checks:";
        for (const std::string& p : problems) all += "\n  " + p;
        return R::Fail(all);
    }
    return R::Ok(std::move(out));
}

}  // namespace levelgen
