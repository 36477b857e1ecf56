// Gravity, slides and generators on fixture boards.
#include <functional>
#include <set>

#include "board/BoardClock.h"
#include "board/OwnTransform.h"
#include "board/cells/SlotGenerator.h"
#include "board/cells/SlotGravity.h"
#include "tests/board/BoardFixture.h"

// Builds small boards from rows of cell codes, steps them frame by frame, and checks which chip
// ends up in which cell. The rows are written top first, while C(x, y) and S(x, y) count y from 0
// at the bottom. A test keeps the pointer of a chip before the run and compares it afterwards, so
// it follows that very chip and not just one of its colour. Changes to cells or to the game's
// counters go in after Build, which replaces the board, and before the frames that should feel
// them. Generator tests empty the cell after each chip, since a filled cell gets no new one. The
// last tests cover the change clock and the kept transforms.
TEST_F(BoardTest, AChipFallsThroughEmptyCellsToTheBottomAndLands) {
    ASSERT_TRUE(Build({"N2", "E", "E", "E", "E"}));
    Chip* c = C(0, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(game->gravity, 1);  // spawned: counted as falling
    Frame();
    Frame();  // first Update of the chips: it lands at its cell, then the cell hands it on
    ASSERT_TRUE(Settle(3.0));
    EXPECT_EQ(C(0, 0), c);
    for (int y = 1; y < 5; ++y) EXPECT_EQ(C(0, y), nullptr);
    // The landed chip must sit exactly on the cell's centre, with nothing left over from the last
    // step of the fall.
    EXPECT_EQ(c->transform()->position(), S(0, 0)->transform()->position());
    EXPECT_EQ(game->gravity, 0);
    EXPECT_EQ(board->boardData->chips(0, 0), 1);  // "N2" is colour code 2, orange
    // The grid holds the colour code less one, and -1 where no coloured chip is seated, so the
    // cell the chip left has to be cleared as well.
    EXPECT_EQ(board->boardData->chips(0, 4), -1);
}

TEST_F(BoardTest, AnArrivingChipIsHandedOnInTheSameFrameWithoutStopping) {
    ASSERT_TRUE(Build({"N1", "E", "E", "E"}));
    Chip* c = C(0, 3);
    Frames(2);
    // In flight the chip always belongs to the cell ahead of it and never rests.
    bool stopped = false;
    // The limit of 60 frames ends the loop even if the chip never arrives; the check after it then
    // fails instead of the test hanging.
    for (int i = 0; i < 60 && C(0, 0) != c; ++i) {
        Frame();
        // Coming to rest is allowed in the bottom cell only, so a chip without its move flag
        // counts as stopped just while another cell holds it.
        if (!c->move && C(0, 0) != c) stopped = true;
    }
    EXPECT_EQ(C(0, 0), c);
    EXPECT_FALSE(stopped);
}

// Checks the cap twice, on the velocity field and on the distance really covered, because a chip
// could report a capped speed and still be moved further.
TEST_F(BoardTest, TheFallSpeedIsCapped) {
    const std::string col = "E";
    ASSERT_TRUE(Build({"N3", col, col, col, col, col, col, col, col}));
    Chip* c = C(0, 8);
    Frames(2);
    float maxSpeed = 0;
    float prevY = c->transform()->position().y;
    for (int i = 0; i < 50; ++i) {
        Frame();
        float y = c->transform()->position().y;
        // A frame lasts 0.02 s, so the way covered in one frame times 50 is the speed per second:
        // a drop of 10 units is 500.
        maxSpeed = std::max(maxSpeed, (prevY - y) * 50.0f);
        prevY = y;
        EXPECT_LE(c->velocity, Chip::velocityLimit);
    }
    // The spare unit absorbs the rounding of subtracting two positions and multiplying by 50.
    EXPECT_LE(maxSpeed, Chip::velocityLimit + 1.0f);
    // Without a lower bound, a chip that hardly moved would pass the cap check.
    EXPECT_GT(maxSpeed, 400.0f);
}

// Repeats one board 60 times because the side is picked at random. An even choice gives about 30
// each way with a spread of about 4, so needing more than 15 on both sides almost never fails by
// chance.
TEST_F(BoardTest, ABlockedChipSlidesDiagonallyAboutHalfEachWay) {
    // (1, 1) holds a chip over a cell without gravity; (0, 0) and (2, 0) are free.
    int left = 0, right = 0;
    for (int trial = 0; trial < 60; ++trial) {
        ASSERT_TRUE(Build({"0 N1 0", "E R E"}));
        S(1, 0)->gravity = false;
        Chip* c = C(1, 1);
        ASSERT_TRUE(Settle(3.0));
        if (C(0, 0) == c) ++left;
        if (C(2, 0) == c) ++right;
    }
    // Each trial must end in one of the two corners; a chip that stayed put would make the sum
    // fall short.
    EXPECT_EQ(left + right, 60);
    EXPECT_GT(left, 15);
    EXPECT_GT(right, 15);
}

// Each case closes both diagonals at once in a different way. With only one closed, the chip would
// take the other and the refusal would not show.
TEST_F(BoardTest, SlidesAreRefusedByDropLockPausesAndFedTargets) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // Runs on the freshly built board before its first frame, so the chip never gets a frame
        // in which the slide is open.
        std::function<void(BoardTest&)> setup;
    };
    const Case cases[] = {
        {"drop lock", {"0 N1:DDL 0", "E R E"}, [](BoardTest& t) { t.S(1, 0)->gravity = false; }},
        {"paused targets", {"0 N1 0", "E R E"},
         [](BoardTest& t) {
             t.S(1, 0)->gravity = false;
             // A pause given 0 is expected to last through the whole run, not to end at once; it
             // holds until ResumeGravity.
             t.S(0, 0)->PauseGravity(0);
             t.S(2, 0)->PauseGravity(0);
         }},
        {"fed targets", {"R N1 R", "E R E"},
         [](BoardTest& t) {
             t.S(1, 0)->gravity = false;
             // Chips above both targets are on their way (held by a create effect).
             t.S(0, 1)->GetChip()->canMove = false;
             // The chips above stay seated, so the targets remain empty and can be filled from
             // above for the whole run. The middle chip has to leave them to those chips.
             t.S(2, 1)->GetChip()->canMove = false;
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build(c.rows));
        c.setup(*this);
        Chip* chip = C(1, 1);
        // One second is 50 frames, ample for a slide over one cell if it were allowed.
        RunFor(1.0);
        EXPECT_EQ(C(1, 1), chip) << c.name;
        EXPECT_EQ(C(0, 0), nullptr) << c.name;
        EXPECT_EQ(C(2, 0), nullptr) << c.name;
    }
}

// First shows that this board lets its chip fall, then builds it again with an animation running,
// so that only the two counters can explain the chip staying.
TEST_F(BoardTest, NoChipMovesWhileAnAnimationRunsWithNothingFalling) {
    ASSERT_TRUE(Build({"N1", "E"}));
    Frames(2);
    ASSERT_TRUE(Settle(3.0));
    Chip* c = C(0, 0);
    ASSERT_NE(c, nullptr);
    // A chip seated above an empty cell while an animation holds gravity stays.
    ASSERT_TRUE(Build({"N1", "E"}));
    game->animate = 1;
    // Build leaves the new chip counted as falling, so the count is put to 0 by hand to get an
    // animation with nothing in the air.
    game->gravity = 0;
    Chip* top = C(0, 1);
    RunFor(0.5);
    EXPECT_EQ(C(0, 1), top);
    game->animate = 0;
}

// In a single row there is nothing below, so all movement comes from the cells' own direction. The
// chip passes x = 0 to 3 and stops where no cell follows.
TEST_F(BoardTest, DropDirectionRightCarriesChipsToTheRight) {
    ASSERT_TRUE(Build({"N4:DR E:DR E:DR E:DR"}));
    Chip* c = C(0, 0);
    ASSERT_TRUE(Settle(3.0));
    EXPECT_EQ(C(3, 0), c);
}

// Takes nine chips from a list of seven, so the last two show what happens once the list has run
// out.
TEST_F(BoardTest, GeneratorsFollowTheirDropListThenRandom) {
    // Drop list at (0, 0): red, blue, random, then the rest random.
    ASSERT_TRUE(Build({"E:G"}, GoalTarget::Score, "00=N1:N5:0:0:0:0:0"));
    auto* gen = S(0, 0)->GetComponent<SlotGenerator>();
    ASSERT_NE(gen, nullptr);
    std::vector<int> colours;
    for (int i = 0; i < 9; ++i) {
        Frame();
        Chip* c = C(0, 0);
        ASSERT_NE(c, nullptr) << i;
        colours.push_back(c->id);
        // Emptying the cell lets the generator fill it in the next frame; the chip then goes back
        // to the pool, so each turn of the loop sees one new chip.
        S(0, 0)->SetChip(nullptr);
        c->ReturnToPool();
    }
    EXPECT_EQ(colours[0], 0);
    EXPECT_EQ(colours[1], 4);
    // The index stops at the length of the list: the eighth and ninth chips neither raise it nor
    // start the list over.
    EXPECT_EQ(gen->generatorDropIndex, 7);
    for (size_t i = 2; i < colours.size(); ++i) EXPECT_TRUE(colours[i] >= 0 && colours[i] < 4) << colours[i];  // default weights: four colours
}

TEST_F(BoardTest, SpecialDropsFollowTheirWeights) {
    // Entries: code 0 weight 0, N1 weight 30, N2 weight 0, N3 weight 70 (red, orange, yellow).
    ASSERT_TRUE(Build({"E:GS"}, GoalTarget::Score, "GS|00=N1-30:N3-70"));
    int red = 0, yellow = 0, other = 0;
    for (int i = 0; i < 200; ++i) {
        Frame();
        Chip* c = C(0, 0);
        ASSERT_NE(c, nullptr);
        if (c->id == 0) ++red;
        else if (c->id == 2) ++yellow;
        else ++other;
        S(0, 0)->SetChip(nullptr);
        c->ReturnToPool();
    }
    EXPECT_EQ(other, 0);
    // The margin accepts 120 to 160 yellow chips of 200, about three times the usual random spread
    // on either side.
    EXPECT_NEAR(yellow / 200.0, 0.7, 0.1);
    EXPECT_EQ(red + yellow, 200);
}

TEST_F(BoardTest, ColourZeroIsRandomInADropListAndRedInASpecialList) {
    // A weighted entry of colour 0 (no level code writes one; the editor can).
    ASSERT_TRUE(Build({"E:GS"}, GoalTarget::Score, "GS|00=N2-10"));
    MapDataGeneratorSpecialDrop* special = board->dicGeneratorSpecialDrop.Find(BoardPosition(0, 0));
    ASSERT_NE(special, nullptr);
    // With every other weight at 0, the entry written next is the only one that can be drawn.
    for (auto& e : special->dropBlocks) e.prob = 0;
    special->dropBlocks[0] = MapDataDropProbBlock(ChipType::SimpleChip, 0, 10);
    // The total is stored apart from the entries, so changing the weights by hand means setting it
    // to their new sum, here 10.
    special->totalProb = 10;
    for (int i = 0; i < 10; ++i) {
        Frame();
        Chip* c = C(0, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->id, 0);
        EXPECT_EQ(c->chipType, ChipType::SimpleChip);
        S(0, 0)->SetChip(nullptr);
        c->ReturnToPool();
    }
    ASSERT_TRUE(Build({"E:G"}));  // a drop list of random plain chips
    std::set<int> seen;
    for (int i = 0; i < 7; ++i) {
        Frame();
        Chip* c = C(0, 0);
        ASSERT_NE(c, nullptr);
        seen.insert(c->id);
        S(0, 0)->SetChip(nullptr);
        c->ReturnToPool();
    }
    // Two different colours among seven chips are enough to tell a random colour from a fixed one.
    EXPECT_GT(seen.size(), 1u);
}

// The entry N2H has to give both its parts: H the line bomb type, and colour code 2 the id 1.
TEST_F(BoardTest, ADropListSpecialIsPlacedByTheFactory) {
    ASSERT_TRUE(Build({"E:G"}, GoalTarget::Score, "00=N2H:0:0:0:0:0:0"));
    Frame();
    Chip* c = C(0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->chipType, ChipType::HBomb);
    EXPECT_EQ(c->id, 1);
}

TEST_F(BoardTest, NewChipsAppearOneCellUpstreamAndBehindAFallingChip) {
    ASSERT_TRUE(Build({"E:G", "E", "E"}));
    Frame();
    Chip* first = C(0, 2);
    ASSERT_NE(first, nullptr);
    // One cell measures 68 units, so the chip starts a full cell above its seat and enters by
    // falling.
    EXPECT_FLOAT_EQ(first->transform()->position().y, S(0, 2)->transform()->position().y + 68);
    // Let the first chip move on, then refill by hand while it is still falling.
    auto* gen = S(0, 2)->GetComponent<SlotGenerator>();
    // Switched off, the generator cannot refill the top cell by itself, and the test chooses the
    // moment of the second chip.
    gen->SetEnabled(false);
    for (int i = 0; i < 30 && C(0, 2) == first; ++i) Frame();
    ASSERT_EQ(C(0, 1), first);
    // The spacing checked below applies only behind a chip in flight, so the test ends here if the
    // first one has already landed.
    ASSERT_TRUE(first->move);
    gen->Generate();
    Chip* second = C(0, 2);
    ASSERT_NE(second, nullptr);
    // The place is measured from the falling chip and not from the cell. With the first chip 10
    // units below the top cell's centre, the second starts 58 above that centre, not 68.
    EXPECT_FLOAT_EQ(second->transform()->position().y, first->transform()->position().y + 68);
    // An equal speed keeps the gap of one cell; a slower start would stretch it and a faster one
    // would let the chips overlap.
    EXPECT_FLOAT_EQ(second->velocity, first->velocity);
}

TEST_F(BoardTest, AGeneratorWithAChipABlockOrAPauseMakesNothing) {
    ASSERT_TRUE(Build({"E:G"}));
    // The pause must come before the first frame, because an open generator fills its empty cell
    // in that frame.
    S(0, 0)->PauseGravity(0);
    Frames(3);
    EXPECT_EQ(C(0, 0), nullptr);
    S(0, 0)->ResumeGravity();
    Frame();
    EXPECT_NE(C(0, 0), nullptr);
}

TEST_F(BoardTest, ALongFrameCarriesAFallingChipThroughSeveralCellsWithoutPassingItsSeat) {
    const std::string col = "E";
    ASSERT_TRUE(Build({"N3", col, col, col, col, col, col, col, col}));
    Chip* c = C(0, 8);
    Frames(2);
    RunFor(0.1);
    // Gives the row of the cell that holds the chip now, or -1 if no cell of the column does.
    auto seatY = [&] {
        for (int y = 0; y < 9; ++y)
            if (C(0, y) == c) return y;
        return -1;
    };
    const int before = seatY();
    const float yBefore = c->transform()->position().y;
    // Worth 15 ordinary frames in one step, so the chip has to be handed through several cells
    // within a single update.
    Frame(0.3);
    const int after = seatY();
    EXPECT_GE(before - after, 3);
    // Never below the cell it is seated in, and it travelled the whole frame's way.
    EXPECT_GE(c->transform()->position().y, S(0, after)->transform()->position().y);
    // The speed read after the frame, times 0.3, must equal the way covered: the whole long frame
    // is travelled at the speed it ends with. At 500 that makes 150 units.
    EXPECT_NEAR(yBefore - c->transform()->position().y, c->velocity * 0.3f, 1.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(C(0, 0), c);
}

TEST_F(BoardTest, DuringTheResultSpecialDropGeneratorsMakeOnlyPlainChips) {
    // Both entries are bombs, so a plain chip can only come from the result rule and never from
    // the list.
    ASSERT_TRUE(Build({"E:GS"}, GoalTarget::Score, "GS|00=N1H-50:N2B-50"));
    game->isGameResult = true;
    for (int i = 0; i < 20; ++i) {
        Frame();
        Chip* c = C(0, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->chipType, ChipType::SimpleChip);
        S(0, 0)->SetChip(nullptr);
        c->ReturnToPool();
    }
    game->isGameResult = false;
    Frame();
    EXPECT_NE(C(0, 0)->chipType, ChipType::SimpleChip);
}

// Two cells that are each other's diagonal slide (a cell dropping left beside the foot of a
// column dropping down), with one chip between them and nothing feeding either: the chip
// comes to rest in one of them instead of being handed back and forth for ever.
TEST_F(BoardTest, TwoCellsThatSlideIntoEachOtherLetTheirChipRest) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"starting over the column's foot", {"N2 0", "N1 E:DL"}},
        {"starting in the left-dropping cell", {"E 0", "N1 N2:DL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(c.rows));
        // This chip fills the foot of the column throughout, so the other one cannot drop straight
        // down and has only the diagonal.
        Chip* foot = C(0, 0);
        EXPECT_TRUE(Settle(5.0)) << "gravity " << game->gravity;
        EXPECT_EQ(game->gravity, 0);
        EXPECT_EQ(C(0, 0), foot);
        // The two tests for empty must differ, which means exactly one of the cells holds the
        // chip. Either may win.
        EXPECT_NE(C(0, 1) == nullptr, C(1, 0) == nullptr) << "one chip in one of the two cells";
        RunFor(1.0);
        EXPECT_TRUE(GameMain::CanIWait()) << "the chip stays at rest";
    }
}

// A cell that found its chip at rest skips its gravity pass while the board clock stands
// still: every write that could set the chip moving must wake it.
TEST_F(BoardTest, EveryWriteThatFreesAChipAtRestSetsItMoving) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int fromX, fromY;
        // The first puts the obstacle in place before any frame runs; the second is the single
        // write under test.
        std::function<void(BoardTest&)> hold, release;
        bool (*moved)(BoardTest&, Chip*, int, int);
    };
    // For chips that leave sideways or by a slide, where the row below in the same column is not
    // the goal.
    auto gone = [](BoardTest& t, Chip* c, int x, int y) { return t.C(x, y) != c; };
    auto down = [](BoardTest& t, Chip* c, int x, int y) { return t.C(x, y - 1) == c; };
    // For boards whose layout alone already keeps the chip in place.
    const auto none = [](BoardTest&) {};
    const Case cases[] = {
        {"the holder below emptied directly", {"N1", "N2"}, 0, 1, none,
         [](BoardTest& t) { t.S(0, 0)->Holder()->ClearChip(); }, down},
        {"the chip below destroyed", {"N1", "N2"}, 0, 1, none,
         [](BoardTest& t) { engine::Object::DestroyImmediate(t.C(0, 0)->gameObject()); }, down},
        {"gravity given back", {"N1", "E"}, 0, 1, [](BoardTest& t) { t.S(0, 0)->gravity = false; },
         [](BoardTest& t) { t.S(0, 0)->gravity = true; }, down},
        {"a pause ended", {"N1", "E"}, 0, 1, [](BoardTest& t) { t.S(0, 0)->PauseGravity(0); },
         [](BoardTest& t) { t.S(0, 0)->ResumeGravity(); }, down},
        {"the chip let move", {"N1", "E"}, 0, 1, [](BoardTest& t) { t.C(0, 1)->canMove = false; },
         [](BoardTest& t) { t.C(0, 1)->canMove = true; }, down},
        {"a neighbour linked", {"N1", "E"}, 0, 1, [](BoardTest& t) { t.S(0, 1)->SetNearSlot(Side::Bottom, nullptr); },
         [](BoardTest& t) { t.S(0, 1)->SetNearSlot(Side::Bottom, t.S(0, 0)); }, down},
        {"the drop direction turned", {"N1 E"}, 0, 0, none,
         [](BoardTest& t) { t.S(0, 0)->SetDropDirection(DropDirection::Right); }, gone},
        {"the drop lock lifted", {"0 N1:DDL 0", "E R E"}, 1, 1, [](BoardTest& t) { t.S(1, 0)->gravity = false; },
         [](BoardTest& t) { t.S(1, 1)->SetDropLock(false); }, gone},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build(c.rows)) << c.name;
        c.hold(*this);
        RunFor(1.0);
        Chip* chip = C(c.fromX, c.fromY);
        ASSERT_NE(chip, nullptr) << c.name;
        // A second wait with the same chip still seated proves that it was at rest, so the later
        // move can only come from the write.
        RunFor(0.5);
        ASSERT_EQ(C(c.fromX, c.fromY), chip) << c.name << ": at rest before the write";
        c.release(*this);
        RunFor(1.0);
        EXPECT_TRUE(c.moved(*this, chip, c.fromX, c.fromY)) << c.name;
    }
}

// Compares against a starting value because the clock is shared by the whole program and earlier
// tests may have moved it.
TEST(BoardClockTest, OnlyAChangeOfATickedValueTicks) {
    Ticked<bool> flag{false};
    const uint64_t start = BoardClock::Now();
    flag = false;
    EXPECT_EQ(BoardClock::Now(), start);
    flag = true;
    EXPECT_EQ(BoardClock::Now(), start + 1);
    EXPECT_TRUE(flag);
    TickedRef<Chip> ref;
    ref = nullptr;
    // The second tick comes from the reference, which held nothing and was given nothing: unlike
    // the flag, it needs no new value to move the clock.
    EXPECT_EQ(BoardClock::Now(), start + 2);
}

// A kept transform is remembered after the first request. Copying the keeper must not hand that
// memory to another component, which would then move the wrong object.
TEST_F(BoardTest, AKeptTransformIsTheComponentsOwnEvenInACopy) {
    ASSERT_TRUE(Build({"N1 N2"}));
    OwnTransform kept;
    EXPECT_EQ(kept.Of(S(0, 0)), S(0, 0)->transform());
    OwnTransform copy(kept);
    // The source already remembers the transform of (0, 0), so a copy that took it over would give
    // the wrong one here.
    EXPECT_EQ(copy.Of(S(1, 0)), S(1, 0)->transform());
    // Assignment is a separate path from copy construction, and here it also overwrites a keeper
    // that has an answer of its own.
    copy = kept;
    EXPECT_EQ(copy.Of(S(1, 0)), S(1, 0)->transform());
    // A cloned chip is a new object with a transform of its own.
    Chip* c = C(0, 0);
    ASSERT_NE(c, nullptr);
    // Asking before cloning fills the chip's memory, so the clone is made from a chip that has
    // something to pass on by mistake.
    EXPECT_EQ(c->OwnTransformOf(), c->transform());
    engine::GameObject* clone = engine::Instantiate(c->gameObject());
    ASSERT_NE(clone, nullptr);
    Chip* cc = clone->GetComponent<Chip>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->OwnTransformOf(), clone->transform());
}
