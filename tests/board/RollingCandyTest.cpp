// The rolling candies on fixture boards: the small roll (its cells, timing, stops, merge,
// pocket, gravity pauses, jelly), the candy + special mixes and their waits, the large candy,
// and the swiped candy chip's roll or swap.
#include <algorithm>
#include <map>
#include <set>

#include "board/ControlAssistant.h"
#include "board/mix/BombMixEffect.h"
#include "board/mix/LargeCandyMixEffect.h"
#include "board/mix/RollingCandy.h"
#include "core/SoundSFX.h"
#include "engine/platform/SoundManager.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/TestBlock.h"

namespace {
using CT = ChipType;
// Nine empty cells. Repeated nine times it gives a 9 x 9 board, and row text index i is board row
// y = 8 - i, so rows[4] is y = 4 and rows[8] is the bottom row, y = 0.
const std::string kEmptyRow = "E E E E E E E E E";

// Counts effect sounds recorded since the last ClearCalls, matched by clip name. Other kinds of
// sound calls are skipped, and an index without a clip name counts as 0.
int Played(SFXIndex index) {
    const std::string* clip = SoundSFX::ClipName(index);
    int n = 0;
    for (const engine::SoundCall& c : engine::SoundManager::Calls())
        if (clip && c.kind == engine::SoundCall::Kind::Effect && c.name == *clip) ++n;
    return n;
}

template <class T>
int Live() {
    return static_cast<int>(engine::Object::FindObjectsOfType<T>().size());
}
}  // namespace

class RollingCandyTest : public BoardTest {
protected:
    // The sound log is cleared after the base set-up, so whatever that records is not counted by
    // Played.
    void SetUp() override {
        BoardTest::SetUp();
        engine::SoundManager::ClearCalls();
    }
    // Every cell under a recording block, so a crush shows as a hit and keeps the cell.
    void BlockAll() {
        // The hit list is static and outlives a board, so it is emptied here. Tests that build
        // several boards in a loop call this again after each Build.
        for (Slot* s : board->AllSlots()) TestBlock::Place(s);
        TestBlock::hits.clear();
    }
    // Runs the board for `seconds` in frames of 0.02 s and stamps each hit with the time at the
    // end of its frame. The + 0.5 rounds to the nearest frame: 2.0 s gives 100 frames.
    std::vector<std::pair<std::pair<int, int>, double>> Timeline(double seconds) {
        std::vector<std::pair<std::pair<int, int>, double>> out;
        // Hits made before the first frame, inside the call that started the roll, are kept at
        // time 0 so that a too early crush shows up in the result.
        for (const auto& h : TestBlock::hits) out.push_back({h, 0.0});
        double t = 0;
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) {
            const size_t before = TestBlock::hits.size();
            Frame();
            t += 0.02;
            for (size_t k = before; k < TestBlock::hits.size(); ++k) out.push_back({TestBlock::hits[k], t});
        }
        return out;
    }
    bool AnyPaused() const {
        for (Slot* s : board->AllSlots())
            if (s->isPausingGravity) return true;
        return false;
    }
};

TEST_F(RollingCandyTest, ARollRightFromColumnTwoCrushesThreeToEightAFifthOfASecondEach) {
    ASSERT_TRUE(Build(std::vector<std::string>(9, kEmptyRow)));
    BlockAll();
    // The roll counts itself in game->rolling inside this call, before any frame runs. Waiting
    // code can therefore see it at once.
    ASSERT_NE(SmallCandyMixEffect::RollFrom(S(2, 4), Side::Right), nullptr);
    EXPECT_EQ(game->rolling, 1);
    const auto line = Timeline(2.0);
    ASSERT_EQ(line.size(), 6u);  // the start cell holds a block: it is not crushed
    for (size_t k = 0; k < line.size(); ++k) {
        EXPECT_EQ(line[k].first, std::make_pair(3 + static_cast<int>(k), 4));
        // Entry k is due at 0.2 * (k + 1) s: column 3 at 0.2 s, column 8 at 1.2 s. The tolerance
        // is one 0.02 s frame plus a little for rounding.
        EXPECT_NEAR(line[k].second, 0.2 * static_cast<double>(k + 1), 0.021) << k;
    }
    EXPECT_EQ(game->rolling, 0);
    EXPECT_EQ(Played(SFXIndex::CandyBombRemove), 1);
    EXPECT_EQ(Live<SmallCandyMixEffect>(), 0);
    EXPECT_FALSE(AnyPaused());
}

TEST_F(RollingCandyTest, ARollStopsBeforeAMissingOrUncrushableCell) {
    struct Case {
        const char* name;
        std::string row;
        bool uncrushable;
    };
    const Case cases[] = {
        {"missing cell", "E E E E E 0 E E E", false},
        {"uncrushable cell", kEmptyRow, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows(9, kEmptyRow);
        rows[4] = c.row;  // row y = 4
        ASSERT_TRUE(Build(rows));
        BlockAll();
        // The cell exists and carries a test block like its neighbours, so the flag alone has to
        // stop the roll. In the other case there is no slot at column 5 at all.
        if (c.uncrushable) S(5, 4)->canBeCrush = false;
        SmallCandyMixEffect::RollFrom(S(2, 4), Side::Right);
        RunFor(3.0);
        std::set<std::pair<int, int>> hit(TestBlock::hits.begin(), TestBlock::hits.end());
        // Compared as sets, so order and repeats do not matter here. Column 5 must be absent, and
        // so must the cells beyond it.
        EXPECT_EQ(hit, (std::set<std::pair<int, int>>{{3, 4}, {4, 4}})) << c.name;
        EXPECT_EQ(game->rolling, 0) << c.name;
        EXPECT_EQ(Played(SFXIndex::CandyBombRemove), 1) << c.name;
        // Without this the next case would count this case's end sound too and see 2 instead of 1.
        engine::SoundManager::ClearCalls();
    }
}

TEST_F(RollingCandyTest, ARollWithNoStraightWayEndsInItsCellAndGivesEverythingBack) {
    ASSERT_TRUE(Build(std::vector<std::string>(9, kEmptyRow)));
    // Read before the roll, to show that even a roll without a way to go raises the event count.
    const int events = game->eventCount;
    // A diagonal crush hands its direction on as it is.
    ASSERT_NE(SmallCandyMixEffect::RollFrom(S(4, 4), Side::TopRight), nullptr);
    Frames(2);
    EXPECT_EQ(game->rolling, 0);
    EXPECT_GT(game->eventCount, events);
    EXPECT_EQ(Live<SmallCandyMixEffect>(), 0);
    // Slightly longer than the 0.2 s for which a passed cell holds its gravity, so a short pause
    // has time to run out.
    RunFor(0.25);
    EXPECT_FALSE(AnyPaused());
}

TEST_F(RollingCandyTest, MeetingACandyChipMakesALargeCandyInTheCellBeforeThatRollsOn) {
    std::vector<std::string> rows(9, kEmptyRow);
    rows[8] = "E E E E E E N0L E E";  // the bottom row: nothing falls
    ASSERT_TRUE(Build(rows));
    ASSERT_EQ(C(6, 0)->chipType, CT::CandyChip);
    // A Ref reads null once its object is destroyed. The later check can thus accept a candy that
    // was either destroyed or just switched off.
    engine::Ref<Chip> other = C(6, 0);
    SmallCandyMixEffect::RollFrom(S(2, 0), Side::Right);
    RunFor(0.55);  // cells 3 and 4 passed, 5 on its way
    EXPECT_EQ(Live<LargeCandyMixEffect>(), 0);
    RunFor(0.1);  // 5 crushed; the step toward 6 meets the candy and merges a frame later
    EXPECT_TRUE(!other || !other->gameObject()->activeInHierarchy());
    auto larges = engine::Object::FindObjectsOfType<LargeCandyMixEffect>();
    ASSERT_EQ(larges.size(), 1u);
    EXPECT_EQ(larges[0]->startSlotX, 5);
    EXPECT_EQ(larges[0]->startSlotY, 0);
    // Still 1, not 2 or 0: the hand-over must neither count the merged candy twice nor leave a gap
    // in which the board looks idle.
    EXPECT_EQ(game->rolling, 1);  // the small roll handed over to the large one
    // The small roll's end sound stays silent on a merge; the large candy plays its own when it
    // stops.
    EXPECT_EQ(Played(SFXIndex::CandyBombRemove), 0);
    EXPECT_TRUE(Settle(5.0));
    EXPECT_EQ(game->rolling, 0);
    EXPECT_EQ(Live<LargeCandyMixEffect>(), 0);
    EXPECT_EQ(Live<SmallCandyMixEffect>(), 0);
    EXPECT_EQ(Played(SFXIndex::CandyBombCandyBombMixRollingEnd), 1);
}

TEST_F(RollingCandyTest, APocketTakesTheCandyWithoutTheEndSound) {
    std::vector<std::string> rows(9, kEmptyRow);
    rows[4] = "E E E E E O12 E E E";
    collect = "N0P:1";
    ASSERT_TRUE(Build(rows));
    game->SetupGoals();
    ASSERT_EQ(S(5, 4)->GetBlock()->blockType, IBlockType::Pocket);
    SmallCandyMixEffect::RollFrom(S(2, 4), Side::Right);
    RunFor(2.0);
    EXPECT_EQ(game->rolling, 0);
    EXPECT_EQ(Played(SFXIndex::CandyBombRemove), 0);
    EXPECT_EQ(Live<SmallCandyMixEffect>(), 0);
    // The pocket stays on its cell after it has taken the candy.
    EXPECT_NE(S(5, 4)->GetBlock(), nullptr);
}

TEST_F(RollingCandyTest, AgainstTheFallCellsStayPausedUntilTheEndAcrossItForAMoment) {
    ASSERT_TRUE(Build(std::vector<std::string>(9, kEmptyRow)));
    // Up the board (it drops down): every passed cell waits for the end.
    SmallCandyMixEffect::RollFrom(S(4, 0), Side::Top);
    // At 0.85 s the candy has crushed rows 1 to 4, the last at 0.8 s, and is short of row 5, due
    // at 1.0 s. The start cell, row 0, is held as well.
    RunFor(0.2 * 4 + 0.05);
    for (int y = 0; y <= 4; ++y) EXPECT_TRUE(S(4, y)->isInfinityPauseGravity) << y;
    RunFor(1.0);
    EXPECT_EQ(game->rolling, 0);
    EXPECT_FALSE(AnyPaused());
    // Across it: a passed cell opens 0.2 s after the candy crushed it.
    SmallCandyMixEffect::RollFrom(S(0, 4), Side::Right);
    // Just past the crush of column 1 at 0.2 s. Another 0.2 s leads past 0.4 s, when that cell's
    // short pause is over, although the candy is still rolling.
    RunFor(0.2 + 0.01);
    EXPECT_TRUE(S(1, 4)->isPausingGravity);
    EXPECT_FALSE(S(1, 4)->isInfinityPauseGravity);
    RunFor(0.2);
    EXPECT_FALSE(S(1, 4)->isPausingGravity);
}

TEST_F(RollingCandyTest, AfterAJellyCellTheRollPaintsEveryCellItCrushes) {
    std::vector<std::string> rows(9, kEmptyRow);
    rows[4] = "E E E E:J E E E E E";
    ASSERT_TRUE(Build(rows, GoalTarget::Jelly));
    ASSERT_TRUE(S(3, 4)->IsPaintedJelly);
    SmallCandyMixEffect::RollFrom(S(1, 4), Side::Right);
    RunFor(2.0);
    // The jelly lies in column 3. Column 2 was crushed before the candy reached it and stays
    // unpainted; columns 4 to 8 are painted on the way.
    for (int x = 0; x < 9; ++x) EXPECT_EQ(S(x, 4)->IsPaintedJelly, x >= 3) << x;
}

TEST_F(RollingCandyTest, ACandyMixedWithASpecialWaitsItsTimeWithDropsLockedThenRolls) {
    struct Case {
        CT other;
        double wait;
    };
    // The wait depends on the partner: 1 s for the simple bomb, half a second for both line bombs
    // and none for the rainbow.
    const Case cases[] = {{CT::SimpleBomb, 1.0}, {CT::HBomb, 0.5}, {CT::VBomb, 0.5}, {CT::RainbowBomb, 0.0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Build(std::vector<std::string>(9, kEmptyRow)));
        BombMixEffect::Mix(CT::CandyChip, c.other, S(2, 4)->Holder(), S(1, 4)->Holder(), 2, 1, Side::Right);
        double rollAt = -1, t = 0;
        // Sampled before each frame, the first included, so the drop lock has to be taken inside
        // Mix and held without a gap until the roll starts.
        bool lockedUntilRoll = true;
        // Gives up after 100 frames, 2 s. A roll that does not start leaves rollAt at -1, which
        // fails the check against every wait in the table.
        for (int i = 0; i < 100 && rollAt < 0; ++i) {
            if (game->rolling > 0) {
                rollAt = t;
                break;
            }
            if (c.wait > 0 && !game->isLockDrop) lockedUntilRoll = false;
            Frame();
            t += 0.02;
        }
        EXPECT_NEAR(rollAt, c.wait, 0.021) << static_cast<int>(c.other);
        EXPECT_TRUE(lockedUntilRoll) << static_cast<int>(c.other);
        EXPECT_FALSE(game->isLockDrop);
        // The second effect goes off where the roll ended and everything comes back.
        EXPECT_TRUE(Settle(8.0)) << static_cast<int>(c.other);
        EXPECT_EQ(game->rolling, 0);
        EXPECT_EQ(game->matching, 0);
        EXPECT_EQ(Live<SmallCandyMixEffect>(), 0);
        RunFor(0.25);  // the last passed cell's short pause
        for (Slot* s : board->AllSlots())
            EXPECT_FALSE(s->isPausingGravity) << static_cast<int>(c.other) << " at " << s->x << "," << s->y;
    }
}

TEST_F(RollingCandyTest, ALeftBombGoesOffWhereTheRollEnded) {
    ASSERT_TRUE(Build(std::vector<std::string>(9, kEmptyRow)));
    BlockAll();
    BombMixEffect::Mix(CT::CandyChip, CT::SimpleBomb, S(2, 4)->Holder(), S(1, 4)->Holder(), 2, 1, Side::Right);
    EXPECT_TRUE(Settle(5.0));
    // Hits are listed in the order they happen, so entries 0 to 5 belong to the roll and those
    // from index 6 on to the bomb. A blast that came too early would break the column order.
    const size_t rolled = 6;  // columns 3 to 8, then the blast
    ASSERT_GE(TestBlock::hits.size(), rolled);
    for (size_t k = 0; k < rolled; ++k) EXPECT_EQ(TestBlock::hits[k], std::make_pair(3 + static_cast<int>(k), 4));
    // The bomb's blast around (8, 4) hits cells of columns 6 to 8 only.
    ASSERT_GT(TestBlock::hits.size(), rolled);
    for (size_t k = rolled; k < TestBlock::hits.size(); ++k) EXPECT_GE(TestBlock::hits[k].first, 6);
}

TEST_F(RollingCandyTest, ALargeCandyRollsToTheFarSideAndGivesEverythingBackOnEveryPath) {
    struct Case {
        const char* name;
        int x, y;
        Side side;
        std::set<int> lines;  // columns (rows for Top) crushed in rows y - 1 .. y + 1
    };
    // The large candy is three cells wide from the start, so its first line lies behind its
    // centre: from column 6 it begins with 5, from row 2 with 1. At the edge, column 8 gives 7 and
    // 8, as there is no column 9. Without a straight side it crushes 3, 4 and 5 around its cell
    // and goes no further.
    const Case cases[] = {
        {"right from column 6", 6, 4, Side::Right, {5, 6, 7, 8}},
        {"up from row 2", 4, 2, Side::Top, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"right from the edge: stopped", 8, 4, Side::Right, {7, 8}},
        {"no straight side", 4, 4, Side::TopRight, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build(std::vector<std::string>(9, kEmptyRow)));
        BlockAll();
        BombMixEffect::Mix(CT::CandyChip, CT::CandyChip, S(c.x, c.y)->Holder(), S(c.x - 1, c.y)->Holder(), -1, -1,
                           c.side);
        EXPECT_EQ(game->rolling, 1) << c.name;
        EXPECT_TRUE(Settle(6.0)) << c.name;
        // For an upward roll the lines are rows and the width is measured in columns; otherwise it
        // is the other way round. The diagonal case counts as horizontal, which makes no
        // difference for a square around the start.
        const bool vertical = c.side == Side::Top;
        std::set<int> lines;
        for (const auto& [hx, hy] : TestBlock::hits) {
            lines.insert(vertical ? hy : hx);
            EXPECT_LE(std::abs((vertical ? hx : hy) - (vertical ? c.x : c.y)), 1) << c.name;
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(game->rolling, 0) << c.name;
        EXPECT_FALSE(AnyPaused()) << c.name;
        EXPECT_EQ(Live<LargeCandyMixEffect>(), 0) << c.name;
        // One end sound on each path, also when the candy could not move at all.
        EXPECT_EQ(Played(SFXIndex::CandyBombCandyBombMixRollingEnd), 1) << c.name;
        engine::SoundManager::ClearCalls();
    }
}

class CandyInputTest : public RollingCandyTest {
protected:
    void SetUp() override {
        RollingCandyTest::SetUp();
        // The component goes on the game's own object, so the base set-up must have run first.
        input = game->gameObject()->AddComponent<ControlAssistant>();
    }
    ControlAssistant* input = nullptr;
};

TEST_F(CandyInputTest, ASwipedCandyRollsOrSwapsByTheMixTable) {
    struct Case {
        const char* name;
        const char* neighbour;  // the cell right of the candy at (0, 0)
        // At most one of the two is true. A special chip beside the candy makes a swap, while an
        // empty cell, a plain chip or a covered one lets it roll. With no cell there, neither
        // happens.
        bool rolls, swaps;
    };
    const Case cases[] = {
        {"empty cell", "E", true, false},
        {"plain chip", "N2", true, false},
        {"chip under a block", "N2:O1", true, false},
        {"bomb", "N2B", false, true},
        {"line bomb", "N2H", false, true},
        {"rainbow", "N0W", false, true},
        {"candy", "N0L", false, true},
        {"no cell", "0", false, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build({std::string("N0L ") + c.neighbour + " N3 N4 N5 N1 N3 N4 N5"}));
        Frames(3);
        ASSERT_TRUE(Settle()) << c.name;
        const int moves = game->moveCount;
        input->Press(C(0, 0), {100, 100});
        input->CheckSwap({40, 0});
        // No frame runs between the swipe and these checks, so the roll or the swap must have
        // begun inside CheckSwap.
        EXPECT_EQ(game->rolling > 0, c.rolls) << c.name;
        EXPECT_EQ(anim->Swaping(), c.swaps) << c.name;
        // A roll uses its move at once. A swap has not used one at this point.
        EXPECT_EQ(game->moveCount, moves - (c.rolls ? 1 : 0)) << c.name;
        // Lets the roll or swap play out before the next case builds its board.
        Settle(8.0);
    }
}

TEST_F(CandyInputTest, ACandyOnALockedCellNeitherRollsNorUsesAMove) {
    ASSERT_TRUE(Build({"N0L E N3 N4"}));
    Frames(3);
    ASSERT_TRUE(Settle());
    // Locked after the board has settled, so the lock is the one thing that keeps this candy from
    // rolling into the empty cell, as it does in the table above.
    S(0, 0)->IsControlLock = true;
    const int moves = game->moveCount;
    input->Press(C(0, 0), {100, 100});
    input->CheckSwap({40, 0});
    EXPECT_EQ(game->rolling, 0);
    EXPECT_EQ(game->moveCount, moves);
    ASSERT_NE(C(0, 0), nullptr);
    EXPECT_EQ(C(0, 0)->chipType, CT::CandyChip);
}
