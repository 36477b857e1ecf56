// The mix table and the four mixes of bombs and line bombs, on boards of empty cells under
// recording blocks (a crush of a cell with a block hits the block and keeps the cell).
#include <algorithm>
#include <set>

#include "board/mix/BombMixEffect.h"
#include "board/mix/BombMixes.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/platform/SoundManager.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/TestBlock.h"

namespace {
using CT = ChipType;
using ST = SpawnStringBlockType;
const std::string kEmptyRow = "E E E E E E E E E";
std::vector<std::string> EmptyBoard() { return std::vector<std::string>(9, kEmptyRow); }
}  // namespace

// The tests share one pattern: build the board, start a mix through MixAt, step simulated time,
// then read TestBlock::hits. That list is static, so it outlives a board and carries over from
// case to case unless BuildBlocked empties it.
class BombMixTest : public BoardTest {
protected:
    // A 9 x 9 board of empty cells, each under a recording block.
    void BuildBlocked() {
        ASSERT_TRUE(Build(EmptyBoard()));
        for (Slot* s : board->AllSlots()) TestBlock::Place(s);
        // Hits of the previous case would still be in the static list, and the size checks count
        // from zero.
        TestBlock::hits.clear();
    }
    // Starts a mix directly, with no swap and no bombs on the board. (x, y) is the mix cell, which
    // the tests expect to be crushed last, and (fx, fy) is the other cell of the pair.
    void MixAt(CT a, CT b, int x, int y, int fx, int fy, int colour = 1) {
        BombMixEffect::Mix(a, b, S(x, y)->Holder(), S(fx, fy)->Holder(), colour, 2, Side::Right);
    }
    // Hits of each frame over `seconds`, with the frame time of each.
    std::vector<std::pair<std::pair<int, int>, double>> Timeline(double seconds) {
        std::vector<std::pair<std::pair<int, int>, double>> out;
        // Hits made inside the Mix call itself, before any frame has run, get time 0.
        for (const auto& h : TestBlock::hits) out.push_back({h, 0.0});
        double t = 0;
        // Frames last 0.02 s, so 1.0 s gives 50 of them. Adding 0.5 before the cast rounds to the
        // nearest whole frame; a product just below a whole number would otherwise lose one.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) {
            // The list only grows, so whatever lies past the old size after Frame() was hit in
            // that frame and shares its end time.
            const size_t before = TestBlock::hits.size();
            Frame();
            t += 0.02;
            for (size_t k = before; k < TestBlock::hits.size(); ++k) out.push_back({TestBlock::hits[k], t});
        }
        return out;
    }
};

// Checks the listed pairs in both orders, then the rest of a 10 x 10 grid of kinds. Five rows pair
// a kind with itself and eleven do not, so inTable ends up with 5 + 22 = 27 ordered pairs and 73
// are left that must be absent. A chip kind missing from `kinds` is not covered by the second
// half.
TEST_F(BombMixTest, TheTableMixesItsSixteenPairsInEitherOrderAndNothingElse) {
    const std::pair<std::pair<CT, CT>, ST> rows[] = {
        {{CT::SimpleBomb, CT::SimpleBomb}, ST::SimpleSimpleMixEffect},
        {{CT::VBomb, CT::VBomb}, ST::HVBombMixEffect},
        {{CT::HBomb, CT::HBomb}, ST::HVBombMixEffect},
        {{CT::HBomb, CT::VBomb}, ST::HVBombMixEffect},
        {{CT::VBomb, CT::SimpleBomb}, ST::SimpleVBombMixEffect},
        {{CT::HBomb, CT::SimpleBomb}, ST::SimpleHBombMixEffect},
        {{CT::RainbowBomb, CT::SimpleChip}, ST::RainbowChipMixEffect},
        {{CT::RainbowBomb, CT::RainbowBomb}, ST::RainbowRainbowMixEffect},
        {{CT::RainbowBomb, CT::SimpleBomb}, ST::RainbowSimpleMixEffect},
        {{CT::RainbowBomb, CT::HBomb}, ST::RainbowHBombMixEffect},
        {{CT::RainbowBomb, CT::VBomb}, ST::RainbowVBombMixEffect},
        {{CT::CandyChip, CT::CandyChip}, ST::LargeCandyMixEffect},
        {{CT::CandyChip, CT::HBomb}, ST::SmallCandyHVBombMixEffect},
        {{CT::CandyChip, CT::VBomb}, ST::SmallCandyHVBombMixEffect},
        {{CT::CandyChip, CT::SimpleBomb}, ST::SmallCandySimpleBombMixEffect},
        {{CT::CandyChip, CT::RainbowBomb}, ST::SmallCandyRainbowBombMixEffect},
    };
    std::set<std::pair<int, int>> inTable;
    for (const auto& [pair, kind] : rows) {
        for (bool swapped : {false, true}) {
            const CT a = swapped ? pair.second : pair.first, b = swapped ? pair.first : pair.second;
            // Reset on each pass, so a result left by the previous pair cannot satisfy the
            // comparison.
            ST got{};
            ASSERT_TRUE(BombMixEffect::MixTemplate(a, b, &got)) << int(a) << "+" << int(b);
            EXPECT_EQ(got, kind) << int(a) << "+" << int(b);
            EXPECT_TRUE(BombMixEffect::ContainsPair(BombPair(a, b)));
            inTable.insert({int(a), int(b)});
        }
    }
    const CT kinds[] = {CT::None,      CT::SimpleChip, CT::BringDown, CT::SimpleBomb, CT::RainbowBomb,
                       CT::CrossBomb, CT::HBomb,      CT::VBomb,     CT::CandyChip,  CT::OreoCracker};
    for (CT a : kinds)
        for (CT b : kinds) {
            if (inTable.count({int(a), int(b)})) continue;
            EXPECT_FALSE(BombMixEffect::ContainsPair(a, b)) << int(a) << "+" << int(b);
        }
}

// The mix crushes every cell within two squares of the mix cell, cut off at the board's edge, and
// hits the mix cell once more when it ends.
TEST_F(BombMixTest, BombAndBombCrushTheirSquareInOneFrameThenTheMixCell) {
    struct Case {
        int x, y, fx, fy;
        size_t cells;
    };
    // The last number is the clipped square: 5 x 5 = 25 in the middle, 3 x 3 = 9 in a corner, and
    // 3 x 5 = 15 at (0, 4), where x runs 0 to 2 and y runs 2 to 6.
    const Case cases[] = {{4, 4, 5, 4, 25}, {0, 0, 1, 0, 9}, {8, 8, 8, 7, 9}, {0, 4, 0, 5, 15}};
    for (const Case& c : cases) {
        BuildBlocked();
        MixAt(CT::SimpleBomb, CT::SimpleBomb, c.x, c.y, c.fx, c.fy);
        // All in the frame of the swap.
        ASSERT_EQ(TestBlock::hits.size(), c.cells) << c.x << "," << c.y;
        for (const auto& [hx, hy] : TestBlock::hits) {
            EXPECT_LE(std::abs(hx - c.x), 2);
            EXPECT_LE(std::abs(hy - c.y), 2);
        }
        // The mix holds `matching` up for as long as it runs; it has to be back at 0 once the
        // closing hit is done.
        EXPECT_EQ(game->matching, 1);
        // The two waits bracket the end of the mix: nothing new by 0.96 s, the closing hit by 1.06
        // s.
        RunFor(0.96);
        EXPECT_EQ(TestBlock::hits.size(), c.cells);
        RunFor(0.1);
        ASSERT_EQ(TestBlock::hits.size(), c.cells + 1);
        EXPECT_EQ(TestBlock::hits.back(), std::make_pair(c.x, c.y));
        EXPECT_EQ(game->matching, 0);
        EXPECT_EQ(C(c.x, c.y), nullptr);
    }
}

// Whatever the pair, a full row and a full column are crushed: 8 + 8 cells around the mix cell,
// one step every 0.04 s. The run lasts only as long as its longest arm, so a mix in the middle
// ends after 4 steps and one in a corner after 8.
TEST_F(BombMixTest, LineAndLineRunBothLinesOutwardAndSkipEmptySteps) {
    struct Case {
        CT a, b;
        int x, y;
        int steps;  // crushing steps of the longer line
    };
    const Case cases[] = {
        {CT::HBomb, CT::VBomb, 0, 0, 8},
        {CT::VBomb, CT::VBomb, 8, 8, 8},
        {CT::HBomb, CT::HBomb, 4, 4, 4},
    };
    for (const Case& c : cases) {
        BuildBlocked();
        // The other cell is the right-hand neighbour, or the left-hand one in column 8, where x +
        // 1 would leave the board.
        MixAt(c.a, c.b, c.x, c.y, c.x == 8 ? 7 : c.x + 1, c.y);
        const auto line = Timeline(1.0);
        ASSERT_EQ(line.size(), 17u) << c.x;  // 8 + 8 cells and the mix cell
        // Times are compared with the first hit, so the delay before the lines start does not
        // matter here.
        const double first = line.front().second;
        // The 17th hit is left out: it is the mix cell, at distance 0, and is timed separately
        // below.
        for (size_t k = 0; k < 16; ++k) {
            const auto [hx, hy] = line[k].first;
            // Distance from the mix cell along whichever line the hit lies on. With the mix at (0,
            // 0), a hit at (0, 3) is step 3 and is due 0.08 s after the first.
            const int step = hx == c.x ? std::abs(hy - c.y) : std::abs(hx - c.x);
            EXPECT_TRUE(hx == c.x || hy == c.y);
            EXPECT_NEAR(line[k].second - first, 0.04 * (step - 1), 1e-6) << hx << "," << hy;
        }
        EXPECT_EQ(line.back().first, std::make_pair(c.x, c.y));
        // Counted from the first hit, 8 steps give 0.28 + 0.16 = 0.44 s and 4 steps give 0.12 +
        // 0.16 = 0.28 s. The tolerance is one 0.02 s frame plus a little for rounding.
        EXPECT_NEAR(line.back().second - first, 0.04 * (c.steps - 1) + 0.04 + 0.12, 0.021);
        EXPECT_EQ(game->matching, 0);
        EXPECT_FALSE(S(c.x, c.y)->isPausingGravity);
    }
}

// The line through the mix cell and its neighbour on either side are crushed over their full
// length. A neighbour outside the board is dropped, so row 8 leaves rows 7 and 8, or 18 hits.
TEST_F(BombMixTest, BombAndLineBombCrushThreeLinesInsideTheBoard) {
    struct Case {
        CT a, b;
        int x, y;
        std::set<int> lines;  // rows for H, columns for V
        bool rows;
    };
    const Case cases[] = {
        {CT::HBomb, CT::SimpleBomb, 4, 8, {7, 8}, true},
        {CT::SimpleBomb, CT::HBomb, 2, 4, {3, 4, 5}, true},
        {CT::VBomb, CT::SimpleBomb, 4, 2, {3, 4, 5}, false},
        {CT::SimpleBomb, CT::VBomb, 4, 2, {3, 4, 5}, false},
        {CT::SimpleBomb, CT::VBomb, 0, 0, {0, 1}, false},
    };
    for (const Case& c : cases) {
        BuildBlocked();
        MixAt(c.a, c.b, c.x, c.y, c.x == 8 ? 7 : c.x + 1, c.y);
        // This mix has a lead-in, unlike two bombs, which crush at once: no cell may be hit in the
        // first 0.28 s.
        RunFor(0.28);
        EXPECT_TRUE(TestBlock::hits.empty());
        RunFor(1.0);
        const size_t cells = c.lines.size() * 9;
        ASSERT_EQ(TestBlock::hits.size(), cells) << int(c.a) << "+" << int(c.b);
        std::set<int> seen;
        std::set<std::pair<int, int>> distinct(TestBlock::hits.begin(), TestBlock::hits.end());
        // As many distinct cells as hits means no cell is hit twice. The mix cell is therefore
        // crushed once, as the very last hit.
        EXPECT_EQ(distinct.size(), cells);
        for (const auto& [hx, hy] : TestBlock::hits) seen.insert(c.rows ? hy : hx);
        EXPECT_EQ(seen, c.lines);
        EXPECT_EQ(TestBlock::hits.back(), std::make_pair(c.x, c.y));
        EXPECT_EQ(game->matching, 0);
    }
}

TEST_F(BombMixTest, TheOtherCellResumesAfterAQuarterSecondAndTheMixCellAtTheEnd) {
    BuildBlocked();
    MixAt(CT::SimpleBomb, CT::SimpleBomb, 4, 4, 5, 4);
    EXPECT_TRUE(S(4, 4)->isPausingGravity);
    EXPECT_TRUE(S(5, 4)->isPausingGravity);
    // Checks fall just before and after 0.25 s, at 0.22 and 0.26 s; the last one, at 1.06 s, lies
    // past the end of the mix.
    RunFor(0.22);
    EXPECT_TRUE(S(5, 4)->isPausingGravity);
    RunFor(0.04);
    EXPECT_FALSE(S(5, 4)->isPausingGravity);
    EXPECT_TRUE(S(4, 4)->isPausingGravity);
    RunFor(0.8);
    EXPECT_FALSE(S(4, 4)->isPausingGravity);
}

TEST_F(BombMixTest, AnEndingMixNeverFreesTheCellOfANewerOne) {
    BuildBlocked();
    // The first mix ends at 1.0 s; the second takes the first's other cell at 0.5 s and runs
    // until 1.25 s.
    MixAt(CT::SimpleBomb, CT::SimpleBomb, 4, 4, 5, 4);
    // The first mix let go of (5, 4) at 0.25 s, so the second one now pauses a cell the first has
    // already released.
    RunFor(0.5);
    MixAt(CT::HBomb, CT::SimpleBomb, 5, 4, 5, 5);
    // 1.1 s after the start: the first mix has ended and the second has not. If the ending mix
    // resumed both of its cells again, (5, 4) would fall free here.
    RunFor(0.6);
    EXPECT_FALSE(S(4, 4)->isPausingGravity);  // the first one is over
    EXPECT_TRUE(S(5, 4)->isPausingGravity);   // the second still holds its cell
    EXPECT_EQ(game->matching, 1);
    RunFor(0.3);
    EXPECT_FALSE(S(5, 4)->isPausingGravity);
    EXPECT_EQ(game->matching, 0);
}

// Takes the whole route through a real swap, where the tests above call Mix directly.
TEST_F(BombMixTest, TwoSwappedSpecialsPlayTheirMixAndTheTurnSettles) {
    struct Case {
        Powerup a, b;
        SFXIndex sound;
    };
    const Case cases[] = {
        {Powerup::SimpleBomb, Powerup::SimpleBomb, SFXIndex::SimpleSimpleBombMix},
        {Powerup::ColorHBomb, Powerup::ColorVBomb, SFXIndex::HVBombMix},
        {Powerup::ColorVBomb, Powerup::SimpleBomb, SFXIndex::HVBombSimpleBombMix},
    };
    // The two rows alternate, so no line of three equal chips exists and the first Settle leaves
    // the layout alone.
    const std::string r1 = "N1 N2 N3 N4 N5 N6 N1 N2 N3", r2 = "N4 N5 N6 N1 N2 N3 N4 N5 N6";
    for (const Case& c : cases) {
        session = true;
        ASSERT_TRUE(Build({r1, r2, r1, r2, r1}));
        ASSERT_TRUE(Settle());
        board->AddPowerup(3, 2, c.a, -1);
        board->AddPowerup(4, 2, c.b, -1);
        ASSERT_TRUE(Settle());
        // Drops sounds from building and settling, so the count below covers the swap only.
        engine::SoundManager::ClearCalls();
        C(3, 2)->Swap(Side::Right);
        RunFor(0.5);
        const std::string* clip = SoundSFX::ClipName(c.sound);
        int played = 0;
        for (const engine::SoundCall& call : engine::SoundManager::Calls())
            if (clip && call.kind == engine::SoundCall::Kind::Effect && call.name == *clip) ++played;
        EXPECT_EQ(played, 1) << static_cast<int>(c.sound);
        EXPECT_EQ(game->moveCount, 19);
        ASSERT_TRUE(Settle(8.0)) << static_cast<int>(c.sound);
        EXPECT_EQ(game->matching, 0);
        for (Slot* s : board->AllSlots()) {
            Chip* chip = s->GetChip();
            // The effect is itself a chip, so one that failed to clean up would still occupy a
            // cell.
            EXPECT_FALSE(chip && dynamic_cast<BombMixEffect*>(chip)) << s->x << "," << s->y;
            EXPECT_FALSE(s->isPausingGravity) << s->x << "," << s->y;
        }
    }
}
