// The board's search for ready matches against the run scan of every cell: the search skips
// cells by the colour grid alone, so it must list exactly what the scan of each cell finds.
#include <array>
#include <functional>
#include <random>

#include "board/level/MapBoardData.h"
#include "board/mix/BombMixEffect.h"
#include "tests/board/BoardFixture.h"

namespace {
// Every cell's run scan, in the search's order (x outer, y inner).
std::vector<GameMain::Solution> ScanEveryCell(BoardManager* board) {
    // The results are compared by index, so this loop order is part of the check. A cell without a
    // square or without a chip holder is passed over.
    std::vector<GameMain::Solution> out;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y)
            if (Slot* s = board->GetSlot(x, y); s && s->slotForChip)
                if (auto m = s->slotForChip->MatchAnaliz(false)) out.push_back(*m);
    return out;
}

void ExpectSameSolutions(const std::vector<GameMain::Solution>& got, const std::vector<GameMain::Solution>& want,
                         const std::string& what) {
    // Comparing sizes first keeps want[i] in range. A failure returns from this helper alone, so
    // the calling test goes on to its next board.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        const GameMain::Solution &a = got[i], &b = want[i];
        EXPECT_EQ(a.x, b.x) << what << " #" << i;
        EXPECT_EQ(a.y, b.y) << what << " #" << i;
        EXPECT_EQ(a.count, b.count) << what << " #" << i;
        EXPECT_EQ(a.potential, b.potential) << what << " #" << i;
        EXPECT_EQ(a.h, b.h) << what << " #" << i;
        EXPECT_EQ(a.v, b.v) << what << " #" << i;
    }
}

// The number of solutions counts cells, not runs: every cell of a run reports the match it stands
// in. A row of three gives 3, and the cross of five N5 gives 5.
struct SearchBoard {
    const char* name;
    std::vector<std::string> rows;
    size_t solutions;
};
}  // namespace

TEST_F(BoardTest, SolutionSearchListsWhatEveryCellsScanFinds) {
    // The boards put runs against the edges, where a search that looks at neighbours could step
    // outside the grid, and break them with another colour or a missing square. A line bomb counts
    // as its colour, so N1 N1H N1 is a run.
    const SearchBoard boards[] = {
        {"no match", {"N1 N2 N1", "N2 N1 N2"}, 0},
        {"row at the bottom edge", {"N2 N3 N2", "N1 N1 N1"}, 3},
        {"column at the left edge", {"N4", "N4", "N4 N2"}, 3},
        {"row at the right edge", {"N2 N3 N2 N3 N2 N3 N1 N1 N1"}, 3},
        {"column at the right edge", {"0 0 0 0 0 0 0 0 N3", "0 0 0 0 0 0 0 0 N3", "0 0 0 0 0 0 0 0 N3"}, 3},
        {"gap of another colour", {"N1 N1 N2 N1 N1"}, 0},
        {"cross", {"0 N5", "N5 N5 N5", "0 N5"}, 5},
        {"line bomb in the row", {"N1 N1H N1 N2"}, 3},
        {"missing square in the row", {"N1 N1 0 N1"}, 0},
    };
    for (const SearchBoard& b : boards) {
        ASSERT_TRUE(Build(b.rows)) << b.name;
        RunFor(0.5);  // a made line bomb is held by its create effect for 0.15 s
        ASSERT_TRUE(Settle()) << b.name;
        const std::vector<GameMain::Solution> want = ScanEveryCell(board);
        // The fixed number guards against the scan and the search being wrong in the same way,
        // which comparing them with each other would not show.
        EXPECT_EQ(want.size(), b.solutions) << b.name;
        ExpectSameSolutions(game->FindSolutions(), want, b.name);
    }
}

TEST_F(BoardTest, SolutionSearchMatchesTheScanOnSeededBoards) {
    // The fixed seed gives the same boards on each run with the same standard library, so a
    // failing round number can be played again.
    std::mt19937 rng(1227);
    // Three colours make runs frequent on a 9 x 9 board, and about one cell in ten has no square,
    // which breaks some of them.
    std::uniform_int_distribution<int> colour(1, 3), square(0, 9);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> rows;
        for (int y = 0; y < 9; ++y) {
            std::string row;
            for (int x = 0; x < 9; ++x) row += square(rng) == 0 ? "0 " : "N" + std::to_string(colour(rng)) + " ";
            rows.push_back(row);
        }
        ASSERT_TRUE(Build(rows)) << "round " << round;
        Frames(2);
        ASSERT_TRUE(Settle()) << "round " << round;
        ExpectSameSolutions(game->FindSolutions(), ScanEveryCell(board), "round " + std::to_string(round));
    }
}

TEST_F(BoardTest, SolutionSearchFollowsAChipWhoseColourLeftTheGrid) {
    // A chip recoloured in place while the grid still holds its old colour: the scan reads the
    // chip's colour at the centre and the grid around it, and so must the search.
    ASSERT_TRUE(Build({"N2 N2 N1 N2"}));
    Frames(2);
    ASSERT_TRUE(Settle());
    // This empty result matters for the next step: the search must notice the new colour although
    // its last answer was that there is nothing to find.
    ASSERT_TRUE(game->FindSolutions().empty());
    Chip* odd = C(2, 0);
    ASSERT_NE(odd, nullptr);
    // Only the chip changes here. The grid still says N1 at (2,0), so the chip and the grid
    // disagree until the grid is written below.
    odd->id = C(0, 0)->id;
    ExpectSameSolutions(game->FindSolutions(), ScanEveryCell(board), "recoloured");
    // The grid catches up: the row of four is one run through every cell.
    board->boardData->chips(2, 0) = odd->id;
    const std::vector<GameMain::Solution> want = ScanEveryCell(board);
    // With the grid in step the row is N2 four times, and each of its four cells reports the run.
    EXPECT_EQ(want.size(), 4u);
    ExpectSameSolutions(game->FindSolutions(), want, "grid in step");
}

// Each case changes one thing the search reads, through the data itself and not through a move, so
// that no other change can give it away.
TEST_F(BoardTest, ASearchAfterAnEmptyOneSeesEveryChangeOfWhatItRead) {
    // A search that met no cell worth the scan is not made again until something it read
    // changed: hiding a standing run and showing it again must bring it back.
    struct Case {
        const char* name;
        // A pair of steps: hide breaks the run at the bottom, and show must restore exactly what
        // hide took away.
        std::function<void(BoardTest&)> hide, show;
    };
    // Hide and show are separate lambdas without captures, so what one removes is kept in statics
    // for the other to put back.
    static std::array<engine::Ref<Slot>, 3> cells;
    static std::array<Chip*, 3> chips;
    // The last case shows why two cells are enough: with the grid at 4 0 4, the middle cell reads
    // its own 0 between two 4s, and an end cell reads 0 0 4 at best, so no cell counts three.
    const Case cases[] = {
        {"the cells' flags",
         [](BoardTest& t) { for (int x = 0; x < 3; ++x) t.board->boardData->slots(x, 0) = false; },
         [](BoardTest& t) { for (int x = 0; x < 3; ++x) t.board->boardData->slots(x, 0) = true; }},
        {"the board's cells",
         [](BoardTest& t) {
             for (int x = 0; x < 3; ++x) {
                 cells[x] = t.S(x, 0);
                 t.board->slots[static_cast<size_t>(BoardManager::Key(x, 0))] = nullptr;
             }
         },
         [](BoardTest& t) {
             for (int x = 0; x < 3; ++x) t.board->slots[static_cast<size_t>(BoardManager::Key(x, 0))] = cells[x].Get();
         }},
        {"the chips the cells hold",
         [](BoardTest& t) {
             for (int x = 0; x < 3; ++x) {
                 chips[x] = t.C(x, 0);
                 t.S(x, 0)->Holder()->ClearChip();
             }
         },
         [](BoardTest& t) { for (int x = 0; x < 3; ++x) t.S(x, 0)->Holder()->SetChip(chips[x]); }},
        {"a chip's colour", [](BoardTest& t) { t.C(1, 0)->id = 4; }, [](BoardTest& t) { t.C(1, 0)->id = 0; }},
        // The grid beside each cell of the run (a centre reads its own chip).
        {"the colour grid", [](BoardTest& t) { t.board->boardData->chips(0, 0) = t.board->boardData->chips(2, 0) = 4; },
         [](BoardTest& t) { t.board->boardData->chips(0, 0) = t.board->boardData->chips(2, 0) = 0; }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build({"N2 N3 N2", "N1 N1 N1"})) << c.name;
        RunFor(0.5);
        // A failed precondition skips this case but lets the others run, which an ASSERT would
        // not.
        if (game->FindSolutions().size() != 3u) {
            ADD_FAILURE() << c.name << ": the run is not found before it is hidden";
            continue;
        }
        c.hide(*this);
        EXPECT_TRUE(game->FindSolutions().empty()) << c.name;
        // The second search can be answered from the remembered empty result, so show is tested
        // against a search that had reason to skip its work.
        EXPECT_TRUE(game->FindSolutions().empty()) << c.name << ", again";
        c.show(*this);
        const std::vector<GameMain::Solution> want = ScanEveryCell(board);
        // Three again proves that show restored the run; without this, two empty lists would agree
        // and the case would pass for nothing.
        EXPECT_EQ(want.size(), 3u) << c.name;
        ExpectSameSolutions(game->FindSolutions(), want, c.name);
    }
}

namespace {
// The move search as a trial exchange of every open pair of differing colours, with no pair
// left out: the search may pass over a pair only where this finds no move.
std::vector<GameMain::Move> TryEveryPair(GameMain* game, BoardManager* board) {
    // The slow reference for FindMoves. It exchanges two neighbours, scans both cells, puts the
    // chips back and keeps the pair if the scans make it a move.
    std::vector<GameMain::Move> out;
    const MapBoardData& d = *board->boardData;
    auto tryPair = [&](int x, int y, int tx, int ty) {
        Slot* a = board->GetSlot(x, y);
        Slot* b = board->GetSlot(tx, ty);
        // Pairs run to the right or upwards, so the wall between them is read at the first cell:
        // wallsV for a pair side by side, wallsH for one above the other.
        if (!a || !b || d.tunnel(x, y) || d.tunnel(tx, ty) || d.blocks(x, y) != IBlockType::None ||
            d.blocks(tx, ty) != IBlockType::None || (tx != x ? d.wallsV(x, y) : d.wallsH(x, y)))
            return;
        Chip* ca = a->GetChip();
        Chip* cb = b->GetChip();
        // Two chips that mix are a move without any run, so it is stored with no solution and a
        // potencial of 0. This stands before the colour test, or a mixing pair of one colour would
        // be dropped.
        if (ca && cb && BombMixEffect::ContainsPair(ca->chipType, cb->chipType)) {
            out.push_back({x, y, tx, ty, 0, std::nullopt});
            return;
        }
        // Exchanging two equal colours leaves the colour grid as it was, so it can make no new
        // run.
        if (d.chips(x, y) == d.chips(tx, ty)) return;
        GameMain::Move m{x, y, tx, ty, 0, std::nullopt};
        game->AnalizSwap(m);
        if (auto s = a->slotForChip->MatchAnaliz(false)) m.solution = *s, m.potencial += s->potential;
        if (auto s = b->slotForChip->MatchAnaliz(false)) {
            // At this point potencial holds just the first cell's value, so the comparison must
            // come before the addition. With potentials 3 and 4 the second solution is taken,
            // since 4 is above 3, and the total becomes 7. On a tie the first stays.
            if (!m.solution || s->potential > m.potencial) m.solution = *s;
            m.potencial += s->potential;
        }
        // Read while the chips are exchanged. The test below treats both sides alike, so it does
        // not matter which cell holds which chip. A cell without a chip counts as not plain.
        const bool plainA = a->GetChip() && a->GetChip()->chipType == ChipType::SimpleChip;
        const bool plainB = b->GetChip() && b->GetChip()->chipType == ChipType::SimpleChip;
        // The same exchange again undoes the trial, so the next pair starts from the board as it
        // was.
        game->AnalizSwap(m);
        // A match worth 0 is kept when neither side is a plain chip, and dropped when at least one
        // is.
        if (m.solution && (m.potencial != 0 || (!plainA && !plainB))) out.push_back(m);
    };
    // All pairs side by side come first, then those one above the other, both with x outer. The
    // lists are compared by index, so FindMoves has to give this order too. The bounds keep the
    // second cell inside the grid.
    for (int x = 0; x + 1 < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) tryPair(x, y, x + 1, y);
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y + 1 < MapData::MaxHeight; ++y) tryPair(x, y, x, y + 1);
    return out;
}

void ExpectSameMoves(const std::vector<GameMain::Move>& got, const std::vector<GameMain::Move>& want,
                     const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        const GameMain::Move &a = got[i], &b = want[i];
        EXPECT_EQ(a.fromX, b.fromX) << what << " #" << i;
        EXPECT_EQ(a.fromY, b.fromY) << what << " #" << i;
        EXPECT_EQ(a.toX, b.toX) << what << " #" << i;
        EXPECT_EQ(a.toY, b.toY) << what << " #" << i;
        EXPECT_EQ(a.potencial, b.potencial) << what << " #" << i;
        // This must be an ASSERT: the lines below read both solutions after testing just one of
        // them.
        ASSERT_EQ(a.solution.has_value(), b.solution.has_value()) << what << " #" << i;
        if (a.solution) {
            EXPECT_EQ(a.solution->x, b.solution->x) << what << " #" << i;
            EXPECT_EQ(a.solution->y, b.solution->y) << what << " #" << i;
            EXPECT_EQ(a.solution->count, b.solution->count) << what << " #" << i;
        }
    }
}
}  // namespace

TEST_F(BoardTest, MoveSearchFindsWhatATrialOfEveryPairFinds) {
    struct MoveBoard {
        const char* name;
        std::vector<std::string> rows;
    };
    // In the first board the exchange of (2,0) and (3,0) turns N1 N1 N2 N1 into N1 N1 N1 N2. In
    // the third, exchanging the middle column makes a run in both rows at once, so the potentials
    // of two solutions are added.
    const MoveBoard boards[] = {
        {"one move at the bottom edge", {"N2 N3 N2 N3", "N1 N1 N2 N1"}},
        {"moves into a column at the right edge", {"0 0 0 0 0 0 0 0 N4", "0 0 0 0 0 0 0 N4 N1", "0 0 0 0 0 0 0 0 N4"}},
        {"a gap closed from either side", {"N1 N2 N1", "N2 N1 N2"}},
        {"line bombs and a rainbow bomb", {"N1 N2H N1 N3", "N2 N1V N0W N2", "N3 N3 N1 N3"}},
        {"no move", {"N1 N2 N3", "N2 N3 N1", "N3 N1 N2"}},
    };
    for (const MoveBoard& b : boards) {
        ASSERT_TRUE(Build(b.rows)) << b.name;
        // Long enough for the create effect of the line bombs to let go of them.
        RunFor(0.5);
        ASSERT_TRUE(Settle()) << b.name;
        ExpectSameMoves(game->FindMoves(false), TryEveryPair(game, board), b.name);
    }
    std::mt19937 rng(1228);
    std::uniform_int_distribution<int> colour(1, 4), square(0, 11);
    // Mostly plain chips, some line bombs, a few rainbow bombs.
    std::uniform_int_distribution<int> kind(0, 20);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> rows;
        for (int y = 0; y < 9; ++y) {
            std::string row;
            for (int x = 0; x < 9; ++x) {
                const int k = kind(rng);
                const std::string c = "N" + std::to_string(colour(rng));
                // One cell in twelve has no square. Of the others, kinds 0, 1 and 2 out of 21 give
                // a rainbow bomb and the two line bombs, and the remaining 18 give plain chips.
                row += square(rng) == 0 ? "0 " : k == 0 ? "N0W " : k == 1 ? c + "H " : k == 2 ? c + "V " : c + " ";
            }
            rows.push_back(row);
        }
        ASSERT_TRUE(Build(rows)) << "round " << round;
        RunFor(0.5);
        ASSERT_TRUE(Settle()) << "round " << round;
        // Taken once and used for both comparisons, so the second one would show a chip that the
        // first FindMoves had left out of place.
        const std::vector<GameMain::Move> want = TryEveryPair(game, board);
        ExpectSameMoves(game->FindMoves(false), want, "round " + std::to_string(round));
        // Searching leaves the board as it was: a second search finds the same.
        ExpectSameMoves(game->FindMoves(false), want, "round " + std::to_string(round) + " again");
    }
}
