// Board building and the cell: the table, checker tones, centring, walls, the drop frame,
// feeder walks, gravity pauses and the jelly layer.
#include <tuple>

#include "board/cells/RockCandy.h"
#include "board/cells/SlotGravity.h"
#include "board/cells/Wall.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"

// Nine full rows leave the fixture nothing to pad, so this is the largest board: 9 x 9 = 81 cells.
// It pins the names, storage order and chip data that the other lookups rely on.
TEST_F(BoardTest, AFullBoardHasACellAndAPlainChipOnEverySquare) {
    const std::string row = "R R R R R R R R R";
    ASSERT_TRUE(Build({row, row, row, row, row, row, row, row, row}));
    EXPECT_EQ(BoardManager::width, 9);
    EXPECT_EQ(BoardManager::height, 9);
    int cells = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            Slot* s = S(x, y);
            ASSERT_NE(s, nullptr);
            ++cells;
            EXPECT_EQ(s->gameObject()->name(), "Slot_" + std::to_string(x) + "x" + std::to_string(y));
            // Slots are stored column by column, so the cell at (2, 3) is entry 3 + 2 * 9 = 21.
            // Swapping the two factors would still pass on the diagonal, where x equals y, but
            // nowhere else.
            EXPECT_EQ(board->slots.at(static_cast<size_t>(y + x * 9)).Get(), s);
            Chip* c = C(x, y);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->gameObject()->name(), "Chip_" + BoardManager::chipTypes[static_cast<size_t>(c->id)]);
            // The board data holds the same id as the chip object; the two records must agree from
            // the moment the board is built.
            EXPECT_EQ(board->boardData->chips(x, y), c->id);
            // Checker tones alternate.
            EXPECT_EQ(s->SlotSpriteRenderer->sprite, board->SpritesSlotBackground[static_cast<size_t>((x + y) % 2)]);
        }
    EXPECT_EQ(cells, 81);
    EXPECT_EQ(board->GetSlot(9, 0), nullptr);
    // A lookup outside the board answers null on either side, so callers may ask for a neighbour
    // without checking the range first.
    EXPECT_EQ(board->GetSlot(-1, 3), nullptr);
    // The starting chips make no match.
    for (Slot* s : board->AllSlots()) EXPECT_EQ(s->slotForChip->MatchAnaliz(false), nullptr);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BoardTest, TheCellGroupIsCentredByTheEmptyColumnsOnEitherSide) {
    struct Case {
        std::string row;
        float x;
    };
    // The expected x is (empty columns on the right - empty columns on the left) * 34: two on the
    // right give 2 * 34 = 68, and two left with one right give (1 - 2) * 34 = -34. Each row spells
    // out all nine squares, because the fixture pads a shorter one with "0" on the right and that
    // would count as empty columns.
    const Case cases[] = {
        {"R R R R R R R R R", 0},          // none empty
        {"0 R R R R R R R R", -34},        // one on the left: shift left by half a cell
        {"R R R R R R R 0 0", 68},         // two on the right
        {"0 0 R R R R R R 0", -34},        // 2 left, 1 right
        {"0 R R R R R R R 0", 0},          // balanced
    };
    for (const Case& c : cases) {
        // The same row is used three times so that an empty column is empty over the whole board.
        ASSERT_TRUE(Build({c.row, c.row, c.row})) << c.row;
        EXPECT_FLOAT_EQ(board->slotGroup->transform()->position().x, c.x) << c.row;
    }
}

TEST_F(BoardTest, SquaresWithoutACellAndChipCodesNineAndTenStartEmpty) {
    ASSERT_TRUE(Build({"N1 0 E R"}));
    EXPECT_NE(C(0, 0), nullptr);
    // Chip tokens count from one and ids from zero: N1 gives id 0.
    EXPECT_EQ(C(0, 0)->id, 0);
    EXPECT_EQ(S(1, 0), nullptr);
    EXPECT_EQ(C(2, 0), nullptr);
    EXPECT_NE(C(3, 0), nullptr);
}

// The drop-frame table: for each direction the cell the seven queries name.
TEST_F(BoardTest, DropFrameQueriesTurnWithTheDropDirection) {
    using Q = Slot* (Slot::*)() const;
    // The order here must match names and the expect array of each row below, since one index q
    // reads all three.
    const std::vector<Q> queries{&Slot::GetNearSlotDropUp,      &Slot::GetNearSlotDropDown,
                                 &Slot::GetNearSlotDropLeft,    &Slot::GetNearSlotDropRight,
                                 &Slot::GetNearSlotDropDownLeft, &Slot::GetNearSlotDropDownRight};
    const char* names[] = {"up", "down", "left", "right", "downLeft", "downRight"};
    struct Row {
        const char* token;
        DropDirection dir;
        Side expect[6];
        Side head;
    };
    // Each row is the Down row turned as a whole. For Right that is a quarter turn
    // counterclockwise: Left becomes Bottom, and BottomLeft becomes BottomRight.
    const Row rows[] = {
        {"R", DropDirection::Down,
         {Side::Top, Side::Bottom, Side::Left, Side::Right, Side::BottomLeft, Side::BottomRight}, Side::Top},
        {"R:DR", DropDirection::Right,
         {Side::Left, Side::Right, Side::Bottom, Side::Top, Side::BottomRight, Side::TopRight}, Side::Left},
        {"R:DL", DropDirection::Left,
         {Side::Right, Side::Left, Side::Top, Side::Bottom, Side::TopLeft, Side::BottomLeft}, Side::Right},
        {"R:DU", DropDirection::Up,
         {Side::Bottom, Side::Top, Side::Right, Side::Left, Side::TopRight, Side::TopLeft}, Side::Bottom},
    };
    for (const Row& r : rows) {
        // Only the centre cell turns, and it has all eight neighbours, so a wanted cell is not
        // null and a query that finds nothing cannot pass by accident.
        const std::string mid = std::string("R ") + r.token + " R";
        ASSERT_TRUE(Build({"R R R", mid, "R R R"}));
        Slot* centre = S(1, 1);
        ASSERT_EQ(centre->DropDir(), r.dir);
        for (int q = 0; q < 6; ++q) {
            Side side = r.expect[q];
            Slot* want = S(1 + Utils::SideOffsetX(side), 1 + Utils::SideOffsetY(side));
            Q query = queries[static_cast<size_t>(q)];
            EXPECT_EQ((centre->*query)(), want) << r.token << " " << names[q];
        }
        // The head is the side that chips come in from, the same side as the "up" entry of the
        // row.
        EXPECT_EQ(centre->GetSideSlotHead(), r.head) << r.token;
    }
}

TEST_F(BoardTest, AWallCutsBothLinksAndTheDiagonalsOverIt) {
    // A horizontal wall on (1, 0) stands between (1, 0) and (1, 1).
    ASSERT_TRUE(Build({"R R R", "R R:WH R"}));
    // Rows are written from the top, so the walled cell in the second row is the one at y = 0.
    Slot* low = S(1, 0);
    Slot* high = S(1, 1);
    EXPECT_EQ((*low)[Side::Top], nullptr);
    EXPECT_EQ((*high)[Side::Bottom], nullptr);
    // The diagonals that pass the end of the wall are cut from both cells: (0, 1) loses its way
    // down to (1, 0), and (1, 0) its way up to (0, 1). The same holds towards (2, 1).
    EXPECT_EQ((*S(0, 1))[Side::BottomRight], nullptr);
    EXPECT_EQ((*S(2, 1))[Side::BottomLeft], nullptr);
    EXPECT_EQ((*low)[Side::TopLeft], nullptr);
    EXPECT_EQ((*low)[Side::TopRight], nullptr);
    // Untouched links stay.
    EXPECT_EQ((*low)[Side::Left], S(0, 0));
    EXPECT_EQ((*S(0, 1))[Side::Bottom], S(0, 0));
    EXPECT_TRUE(low->WallMask(Side::Top));
    EXPECT_NE(low->gameObject()->transform()->Find("WallH_1x0"), nullptr);
}

TEST_F(BoardTest, AVerticalWallBesideAMissingCellRemovesItself) {
    ASSERT_TRUE(Build({"R:WV 0 R"}));
    ASSERT_EQ(board->listWall.size(), 1u);
    Frame();  // destroys are carried out at the end of the frame
    // The list entry is a handle: it stays in place and reads as null once the wall is destroyed,
    // so code that walks the list has to check for null.
    EXPECT_EQ(board->listWall[0].Get(), nullptr);
    EXPECT_FALSE(S(0, 0)->WallMask(Side::Right));
}

TEST_F(BoardTest, ChipShadowWalksFeedersAndEndsOnAClosedLoop) {
    // Four cells whose drops run in a loop: (0,0) right, (1,0) up, (1,1) left, (0,1) down.
    ASSERT_TRUE(Build({"E:DD E:DL", "E:DR E:DU"}));
    // None of the four cells holds a chip, so the walk comes back to where it began. It must stop
    // there, and a closed loop counts as shadow.
    EXPECT_TRUE(S(0, 0)->GetChipShadow());
    // A straight column: the feeder chain holds a chip two cells up.
    ASSERT_TRUE(Build({"R", "E", "E"}));
    EXPECT_TRUE(S(0, 0)->GetChipShadow());
    // A pause of 0 has no end. It closes the middle cell, so the chip at the top no longer counts
    // for the cell at the bottom.
    S(0, 1)->PauseGravity(0);
    EXPECT_FALSE(S(0, 0)->GetChipShadow());
    // No feeder at all.
    ASSERT_TRUE(Build({"E"}));
    EXPECT_FALSE(S(0, 0)->GetChipShadow());
}

TEST_F(BoardTest, GravityPausesEndOnTimeAndARepauseReplacesTheTimer) {
    ASSERT_TRUE(Build({"R"}));
    Slot* s = S(0, 0);
    s->PauseGravity(0.2f);
    EXPECT_TRUE(s->isPausingGravity);
    RunFor(0.18);
    EXPECT_TRUE(s->isPausingGravity);
    // The first pause would end at 0.2 s, only 0.02 s from here. Still being paused 0.9 s later
    // shows that its timer was dropped; the new one ends between 0.9 and 1.02 s after this call.
    s->PauseGravity(1.0f);
    RunFor(0.9);
    EXPECT_TRUE(s->isPausingGravity);
    RunFor(0.12);
    EXPECT_FALSE(s->isPausingGravity);
    // An endless pause set during a timed one is not ended by the timed wait.
    s->PauseGravity(0.2f);
    s->PauseGravity(0);
    RunFor(0.5);
    EXPECT_TRUE(s->isPausingGravity);
    EXPECT_TRUE(s->isInfinityPauseGravity);
    // ...and a timed pause turns it into a timed one again.
    s->PauseGravity(0.24f);
    // The endless flag falls at once, while the pause itself lasts until its 0.24 s are over.
    EXPECT_FALSE(s->isInfinityPauseGravity);
    RunFor(0.3);
    EXPECT_FALSE(s->isPausingGravity);
    s->PauseGravity(0);
    s->ResumeGravity();
    EXPECT_FALSE(s->isPausingGravity);
    EXPECT_FALSE(s->isInfinityPauseGravity);
}

TEST_F(BoardTest, PaintedJellyShowsAfterItsDelayAndCountsOnce) {
    ASSERT_TRUE(Build({"R:J R"}, GoalTarget::Jelly));
    Slot* s = S(1, 0);
    ASSERT_NE(s->JellyLayer.Get(), nullptr);
    EXPECT_FALSE(Slot::isFirstJellyComplete);
    // The cell is marked as painted at once, but its layer appears only between 1.36 and 1.42 s
    // later. Code that needs the state must read the flag and not the picture.
    s->PaintJelly(true);
    EXPECT_TRUE(s->IsPaintedJelly);
    EXPECT_FALSE(s->JellyLayer->enabled());
    RunFor(1.36);
    EXPECT_FALSE(s->JellyLayer->enabled());
    RunFor(0.06);
    EXPECT_TRUE(s->JellyLayer->enabled());
}

TEST_F(BoardTest, JellyIsOnlyPaintedOnJellyLevelsAndNeverOnRails) {
    ASSERT_TRUE(Build({"R R"}));
    S(0, 0)->PaintJelly(true);
    EXPECT_FALSE(S(0, 0)->IsPaintedJelly);
    ASSERT_TRUE(Build({"R R"}, GoalTarget::Jelly));
    // A jelly level without jelly cells never waits for the opening flight.
    EXPECT_TRUE(Slot::isFirstJellyComplete);
    // The goal is Jelly here, so the rail alone is what refuses the paint.
    S(0, 0)->isRailRoad = true;
    S(0, 0)->PaintJelly(true);
    EXPECT_FALSE(S(0, 0)->IsPaintedJelly);
}

TEST_F(BoardTest, TheOpeningJellyLandsAfterItsFlight) {
    ASSERT_TRUE(Build({"R:J R:J"}, GoalTarget::Jelly));
    EXPECT_FALSE(Slot::isFirstJellyComplete);
    board->GenerateJellyFirst();
    // The two waits bracket the landing: not yet at 1.9 s, done by 2.1 s. The flag and the layers
    // of both cells are checked at the same point.
    RunFor(1.9);
    EXPECT_FALSE(Slot::isFirstJellyComplete);
    RunFor(0.2);
    EXPECT_TRUE(Slot::isFirstJellyComplete);
    EXPECT_TRUE(S(0, 0)->JellyLayer->enabled());
    EXPECT_TRUE(S(1, 0)->JellyLayer->enabled());
}

TEST_F(BoardTest, ABoardWithAHoleIsInShadowEverywhere) {
    ASSERT_TRUE(Build({"R R R", "R 0 R", "R R R"}));
    Frame();
    SlotGravity::Reshading();
    // This includes cells such as (0, 0) and (2, 2), which have no hole above them in their own
    // column.
    for (Slot* s : board->AllSlots()) EXPECT_TRUE(s->GetShadow());
}

TEST_F(BoardTest, MilkFlowsInAFrameLaterAndIsFull024SecondsAfter) {
    ASSERT_TRUE(Build({"R R R"}, GoalTarget::CollectCracker));
    Slot* first = S(0, 0);
    Slot* second = S(1, 0);
    ASSERT_NE(first->MilkLayer.Get(), nullptr);
    first->FillMilk();
    // The call only asks for milk; the state changes when the next frame runs, so reading it
    // straight after the call still gives false.
    EXPECT_FALSE(first->isFillSweet);
    Frame();
    EXPECT_TRUE(first->isFillSweet);
    EXPECT_FALSE(first->IsFilledSweet);
    EXPECT_EQ(first->fillMilkFrameCount, 0);
    RunFor(0.12);
    EXPECT_EQ(first->fillMilkFrameCount, 1);
    EXPECT_TRUE(first->IsEnableContinuousDiagonalFill());
    RunFor(0.08);  // 0.22 s since the flow started
    EXPECT_FALSE(first->IsFilledSweet);
    // This step completes the time: 0.02 + 0.12 + 0.08 + 0.02 = 0.24 s.
    RunFor(0.02);
    EXPECT_TRUE(first->IsFilledSweet);
    EXPECT_TRUE(first->MilkLayer->enabled());
    // The next cell takes one straight inflow from the full one; its effect ends after 1.017 s.
    second->FillMilk();
    // The effect is counted within the call itself, before any frame runs, unlike the fill state
    // of the cell.
    EXPECT_EQ(game->fillingMilkEffectCount, 1);
    ASSERT_EQ(second->fillingSide.size(), 1u);
    EXPECT_EQ(second->fillingSide[0], Side::Left);
    RunFor(1.0);
    EXPECT_EQ(game->fillingMilkEffectCount, 1);
    RunFor(0.04);
    EXPECT_EQ(game->fillingMilkEffectCount, 0);
    // A full cell takes no more milk.
    const size_t sides = first->fillingSide.size();
    first->FillMilk();
    // Neither the inflow sides nor the effect count may grow, or a repeated call would leave the
    // board busy with an effect for a cell that is already full.
    EXPECT_EQ(first->fillingSide.size(), sides);
    EXPECT_EQ(game->fillingMilkEffectCount, 0);
}

TEST_F(BoardTest, RockCandyCountsOnlyOnItsLastLayer) {
    ASSERT_TRUE(Build({"E:B2"}));
    RockCandy* rc = S(0, 0)->rockCandy.Get();
    ASSERT_NE(rc, nullptr);
    // B2 starts at level 2. Crush takes one layer and answers true only for the step that reaches
    // zero: 2 to 1 is false, 1 to 0 is true, and a further call at 0 is false, so one candy is
    // counted once.
    EXPECT_FALSE(rc->Crush());
    EXPECT_EQ(rc->Level(), 1);
    EXPECT_TRUE(rc->Crush());
    EXPECT_EQ(rc->Level(), 0);
    EXPECT_FALSE(rc->Crush());
    rc->SetLevel(7);  // clamps to the sprites it has
    EXPECT_EQ(rc->Level(), 2);
}

TEST_F(BoardTest, DropWallsMarkBothCellsOrVanishBesideAMissingCell) {
    ASSERT_TRUE(Build({"R R 0", "R R 0"}));
    // The walls are written into the level's data after Build, so the board has to be created
    // again to take them up. Cells are looked up only after that.
    MapBoardData& data = MapData::main->CurrentMapBoardData();
    data.dropWallsH(0, 0) = true;  // between (0, 0) and (0, 1)
    data.dropWallsV(1, 0) = true;  // towards the missing (2, 0)
    board->CreateBoard();
    EXPECT_TRUE(S(0, 0)->DropWallMask(Side::Top));
    EXPECT_TRUE(S(0, 1)->DropWallMask(Side::Bottom));
    EXPECT_EQ((*S(0, 0))[Side::Top], S(0, 1));  // a drop wall keeps the link
    EXPECT_TRUE(S(0, 1)->IsExistDropWall());
    // The wall beside the missing cell is also cleared in the level data itself, not just left out
    // of the board.
    EXPECT_FALSE(data.dropWallsV(1, 0));
}

TEST_F(BoardTest, GoalMarkersSitOnTheirCellsAndTurnWithTheDrop) {
    ASSERT_TRUE(Build({"R:BDS R:BDS:DR", "R:BDE R:BDE"}, GoalTarget::CollectCracker));
    // There is one bell for each end cell, and the bells are listed from left to right, so the
    // index below doubles as the column.
    ASSERT_EQ(board->listCowBell.size(), 2u);
    for (int x = 0; x < 2; ++x) {
        engine::GameObject* bell = board->listCowBell[static_cast<size_t>(x)].Get();
        ASSERT_NE(bell, nullptr);
        EXPECT_EQ(bell->transform()->parent(), S(x, 0)->transform());
        EXPECT_FLOAT_EQ(bell->transform()->localPosition().y, 23.0f);
        EXPECT_TRUE(S(x, 0)->bringDownEndSlot);
    }
    EXPECT_EQ(game->targetOreoMilkHeight, 0);
    // Entry markers: above a Down cell, to the left of a Right cell and turned 90 degrees.
    engine::Transform* down = S(0, 1)->transform()->Find("BringDownStartInfo");
    engine::Transform* right = S(1, 1)->transform()->Find("BringDownStartInfo");
    ASSERT_NE(down, nullptr);
    ASSERT_NE(right, nullptr);
    // The marker stands 48 from the centre on the side chips enter by: above for Down (y = 48), to
    // the left for Right (x = -48).
    EXPECT_FLOAT_EQ(down->localPosition().y, 48.0f);
    EXPECT_FLOAT_EQ(right->localPosition().x, -48.0f);
    EXPECT_FLOAT_EQ(right->localEulerAngles().z, 90.0f);
}

TEST_F(BoardTest, MilkRowsFillOnlyInsideTheBoard) {
    ASSERT_TRUE(Build({"R R", "R:MK R"}, GoalTarget::CollectCracker));
    // Only the cell with the MK token starts with milk; its neighbour in the same row stays dry
    // until its row is filled.
    EXPECT_TRUE(S(0, 0)->MilkLayer->enabled());
    EXPECT_FALSE(S(1, 0)->MilkLayer->enabled());
    EXPECT_EQ(game->curOreoMilkHeight, 0);
    board->GenerateMilkTileRow(1);
    EXPECT_TRUE(S(0, 1)->MilkLayer->enabled());
    EXPECT_TRUE(S(1, 1)->MilkLayer->enabled());
    // Rows run from 0 to 8, so -1 and 9 are the first ones outside on either end. Both calls must
    // do nothing, and row 0 keeps its dry cell.
    board->GenerateMilkTileRow(-1);
    board->GenerateMilkTileRow(9);
    EXPECT_FALSE(S(1, 0)->MilkLayer->enabled());
}

TEST_F(BoardTest, ADelayedCrushWaitsItsTime) {
    ASSERT_TRUE(Build({"N1 N2"}));
    Frames(2);
    // The first three arguments are the delay and the cell: 0.3 s, then (0, 0). The checks at 0.28
    // s and 0.32 s stand on either side of it.
    board->DelaySlotCrush(0.3f, 0, 0, false, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
    RunFor(0.28);
    EXPECT_FALSE(C(0, 0)->destroing);
    RunFor(0.04);
    // No session runs and the two chips differ, so nothing else on this board scores: the 60
    // points come from the delayed crush.
    EXPECT_EQ(game->Score, 60);
}
