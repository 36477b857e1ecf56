// Rotating and moving areas on the Slot tab: which buttons are offered, laying and removing
// areas by clicking them, and the rebuild from the sub-board.
#include <functional>
#include <set>

#include "board/level/PacketGameMapData.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "maptool/MapToolAreas.h"
#include "tests/maptool/MapToolFixture.h"

using vantrel::qm::maptool::MapToolMainMenuSlotSubMenuMoving;
using vantrel::qm::maptool::MapToolMainMenuSlotSubMenuRotation;
using vantrel::qm::maptool::MapToolMovingButton;
using vantrel::qm::maptool::MapToolRotationButton;
using vantrel::qm::maptool::MapToolSelectObjectTabSlot;
using Cells = std::set<std::pair<int, int>>;

namespace {

// Lays, removes and rebuilds rotating and moving areas through the Slot tab, comparing the buttons
// on offer with sets of board positions worked out by hand. A test prepares the sub-board's lists,
// has the manager rebuild its buttons from them, and then picks a size or direction in the
// sub-menu, which decides what is offered. Clicks go the other way, from a button into the lists.
// Code that changes the lists or the sub-board index directly has to call ResetCurrentBoardData
// before the buttons are read.
class MapToolAreasTest : public MapToolTest {
protected:
    MapToolMainMenuSlotSubMenuRotation& Rotation() const { return *M()->slotRotationMenu.Get(); }
    MapToolMainMenuSlotSubMenuMoving& Moving() const { return *M()->slotMovingMenu.Get(); }
    MapToolRotationButton* CellButton(int x, int y) const { return Find(M()->dicCellRotationButton, x, y); }
    MapToolRotationButton* GridButton(int x, int y) const { return Find(M()->dicGridRotationButton, x, y); }
    MapToolMovingButton* MoveButton(int x, int y) const { return Find(M()->dicCellMovingButton, x, y); }
    // Gives null for a position without a button, which lets the tests ask about places off the
    // edge without adding entries to the map.
    template <class Map>
    static auto Find(const Map& m, int x, int y) -> typename Map::mapped_type {
        auto it = m.find(BoardPosition(x, y));
        return it == m.end() ? nullptr : it->second;
    }

    // The list of sizes starts at 2, so option 0 is size 2 and size 9 is option 7.
    void ShowRotation(int size) {
        Choose("PanelSlot", "AreaItems/Rotation");
        Rotation().DropdownSizeWidth->SetValue(size - 2);
    }
    // Width and height options start at 1, so a width of 2 is option 1; the slider takes the count
    // itself. The sub-menu is opened first because its toggle has to be on screen to be clicked.
    void ShowMoving(MovingDirection d, int w, int h, int count) {
        Choose("PanelSlot", "AreaItems/Moving");
        ASSERT_TRUE(driver.Click(Moving().ToggleDirection[static_cast<size_t>(d)]->gameObject()));
        Moving().DropdownSizeWidth->SetValue(w - 1);
        Moving().DropdownSizeHeight->SetValue(h - 1);
        Moving().SliderMovingCount->SetValue(static_cast<float>(count));
    }
    // Returns a set, so comparisons do not depend on the order in which the buttons were made.
    template <class B>
    static Cells OfferedOf(const std::vector<B*>& buttons) {
        Cells out;
        for (B* b : buttons)
            if (b->IsOffered()) out.insert({b->posX, b->posY});
        return out;
    }
    void ClickButton(engine::Component* b) { ASSERT_TRUE(driver.Click(b->gameObject())); }
};

// Every cell (x, y) of x0..x1 by y0..y1.
Cells Square(int x0, int x1, int y0, int y1) {
    Cells c;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) c.insert({x, y});
    return c;
}
// Works on a copy, and erasing a position that is absent does nothing. Nested calls can therefore
// punch a hole and put one position back.
Cells Minus(Cells a, const Cells& b) {
    for (auto& p : b) a.erase(p);
    return a;
}
Cells With(Cells a, std::pair<int, int> p) {
    a.insert(p);
    return a;
}

TEST_F(MapToolAreasTest, ButtonsAreMadeInRowOrderOverTheirCellsAndPoints) {
    Open();
    // Cell buttons cover 1 to 7 each way, as a 3x3 centred on an edge cell would leave the board:
    // 7 x 7 = 49. Grid points run from 1 to 8, giving 64, and moving anchors take all 9 x 9 = 81
    // cells.
    ASSERT_EQ(M()->CellRotationButtons().size(), 49u);
    ASSERT_EQ(M()->GridRotationButtons().size(), 64u);
    ASSERT_EQ(M()->MovingButtons().size(), 81u);
    EXPECT_EQ(CellButton(1, 1), M()->CellRotationButtons()[0]);
    // Rows come one after another, x running fastest. Cell (1, 2) is at (2 - 1) * 7 + 0 = 7, and
    // grid point (1, 2) at 8, since its rows are one longer.
    EXPECT_EQ(CellButton(1, 2), M()->CellRotationButtons()[7]);
    EXPECT_EQ(CellButton(7, 7), M()->CellRotationButtons()[48]);
    EXPECT_EQ(CellButton(0, 0), nullptr);
    EXPECT_EQ(CellButton(8, 4), nullptr);
    EXPECT_EQ(GridButton(8, 1), M()->GridRotationButtons()[7]);
    EXPECT_EQ(GridButton(1, 2), M()->GridRotationButtons()[8]);
    EXPECT_EQ(GridButton(0, 1), nullptr);
    // Moving buttons count from 0, so (3, 2) is at 2 * 9 + 3 = 21.
    EXPECT_EQ(MoveButton(3, 2), M()->MovingButtons()[21]);
    // Each sits over its cell; a grid button over the corner of four cells.
    const engine::Vector2 cell = At(4, 4), grid = *engine::UiDriver::ScreenPoint(GridButton(5, 5)->gameObject());
    EXPECT_NEAR((cell - *engine::UiDriver::ScreenPoint(CellButton(4, 4)->gameObject())).magnitude(), 0, 1);
    EXPECT_NEAR((cell - *engine::UiDriver::ScreenPoint(MoveButton(4, 4)->gameObject())).magnitude(), 0, 1);
    // Point (5, 5) is the corner shared by cells (4, 4) and (5, 5), hence halfway between their
    // centres.
    const engine::Vector2 corner = (At(4, 4) + At(5, 5)) * 0.5f;
    EXPECT_NEAR((grid - corner).magnitude(), 0, 1);
    // None is offered before a sub-menu shows.
    EXPECT_TRUE(OfferedOf(M()->CellRotationButtons()).empty());
    EXPECT_TRUE(OfferedOf(M()->MovingButtons()).empty());
}

// Odd sizes turn about a cell and even ones about a grid point, so one of the two sets is empty
// but for the centre of an area already laid, which stays offered so that it can be removed.
TEST_F(MapToolAreasTest, OfferedRotationButtonsFollowTheAreasLaidAndTheSize) {
    struct Case {
        const char* name;
        std::function<void(MapBoardData&)> areas;
        int size;
        Cells cells;
        Cells grid;
    };
    const Cells allCells = Square(1, 7, 1, 7), allPoints = Square(1, 8, 1, 8);
    // A 3x3 at (4, 4) covers cells 3 to 5, so another 3x3 overlaps it when centred anywhere from 2
    // to 6. A 2x2 at point p covers cells p - 1 and p, so points 3 to 6 are blocked. Size 4 covers
    // p - 2 to p + 1, which fits in 0 to 8 for points 2 to 7, and size 9 fits only at (4, 4).
    const Case cases[] = {
        {"size 3 on an empty board", [](MapBoardData&) {}, 3, allCells, {}},
        {"size 3 beside a 3x3 at (4, 4)", [](MapBoardData& b) { b.AddRotationSlot(false, 4, 4, 3, true); }, 3,
         Minus(allCells, Minus(Square(2, 6, 2, 6), {{4, 4}})), {}},
        {"size 2 on an empty board", [](MapBoardData&) {}, 2, {}, allPoints},
        {"size 2 beside a 3x3 at (4, 4)", [](MapBoardData& b) { b.AddRotationSlot(false, 4, 4, 3, true); }, 2, {{4, 4}},
         Minus(allPoints, Square(3, 6, 3, 6))},
        {"size 4 on an empty board", [](MapBoardData&) {}, 4, {}, Square(2, 7, 2, 7)},
        {"size 9 on an empty board", [](MapBoardData&) {}, 9, {{4, 4}}, {}},
        {"size 2 beside a 2x2 at point (2, 2)", [](MapBoardData& b) { b.AddRotationSlot(true, 2, 2, 2, false); }, 2, {},
         Minus(allPoints, Minus(Square(1, 3, 1, 3), {{2, 2}}))},
        {"size 3 beside a 2x2 at point (2, 2)", [](MapBoardData& b) { b.AddRotationSlot(true, 2, 2, 2, false); }, 3,
         Minus(allCells, Square(1, 3, 1, 3)), {{2, 2}}},
    };
    Open();
    for (const Case& c : cases) {
        // The cases share one open editor, so the last case's area is dropped first; the rebuild
        // then has to come after the new areas and before the offered buttons are read.
        Board().listRotationSlot.clear();
        c.areas(Board());
        M()->ResetCurrentBoardData();
        ShowRotation(c.size);
        EXPECT_EQ(OfferedOf(M()->CellRotationButtons()), c.cells) << c.name;
        EXPECT_EQ(OfferedOf(M()->GridRotationButtons()), c.grid) << c.name;
    }
}

TEST_F(MapToolAreasTest, OfferedMovingButtonsKeepTheShiftedAreaOnTheBoard) {
    struct Case {
        const char* name;
        MovingDirection d;
        int w, h, count;
        Cells offered;  // of a board holding one 2x2 area anchored at (3, 5)
    };
    // An area hangs down and to the right of its anchor: 2x2 at (3, 5) covers columns 3 and 4 and
    // rows 5 and 4.
    const Cells laid = Square(3, 4, 4, 5);
    // Both the area and its shifted copy must fit. 2x2 right by 7 reaches column x + 8, leaving x
    // = 0, and by 8 nothing fits. 1x3 up by 2 needs y - 2 >= 0 and y + 2 <= 8, so rows 2 to 6. 3x1
    // left by 4 allows columns 4 to 6. Only the starting cells may not overlap a laid area: 1x1
    // down by 1 stays offered at (3, 6), though it lands on (3, 5), the laid anchor, which is
    // itself always offered.
    const Case cases[] = {
        {"1x1 down by 1", MovingDirection::Down, 1, 1, 1, Minus(Square(0, 8, 1, 8), Minus(laid, {{3, 5}}))},
        {"2x2 right by 7", MovingDirection::Right, 2, 2, 7, With(Square(0, 0, 1, 8), {3, 5})},
        {"2x2 right by 8", MovingDirection::Right, 2, 2, 8, {{3, 5}}},
        {"1x3 up by 2", MovingDirection::Up, 1, 3, 2, With(Minus(Square(0, 8, 2, 6), Square(3, 4, 4, 6)), {3, 5})},
        {"3x1 left by 4", MovingDirection::Left, 3, 1, 4, With(Minus(Square(4, 6, 0, 8), {{4, 4}, {4, 5}}), {3, 5})},
    };
    auto level = PlainLevel();
    level->CurrentMapBoardData().AddMovingSlot(3, 5, static_cast<int>(MovingDirection::Right), 2, 2, 1);
    Open(level);
    for (const Case& c : cases) {
        ShowMoving(c.d, c.w, c.h, c.count);
        EXPECT_EQ(OfferedOf(M()->MovingButtons()), c.offered) << c.name;
    }
}

TEST_F(MapToolAreasTest, ClickingLaysAnAreaAndClickingItAgainRemovesIt) {
    Open();
    ShowRotation(3);
    ClickButton(CellButton(4, 4));
    ASSERT_EQ(Board().listRotationSlot.size(), 1u);
    // Refers to the element inside the list, so it may be read only until the click below removes
    // that element.
    const MapDataRotationSlot& r = Board().listRotationSlot[0];
    EXPECT_EQ(std::tuple(r.centerX, r.centerY, r.size, r.isClockwork, r.isGrid), std::tuple(4, 4, 3, true, false));
    EXPECT_TRUE(CellButton(4, 4)->RectTSelectedGroup->gameObject()->activeSelf());
    // A 3x3 at (5, 5) would overlap the one just laid at (4, 4), so its button is withdrawn until
    // that area goes.
    EXPECT_FALSE(CellButton(5, 5)->IsOffered());
    ClickButton(CellButton(4, 4));
    EXPECT_TRUE(Board().listRotationSlot.empty());
    EXPECT_TRUE(CellButton(4, 4)->IsOffered());  // the space is free again
    EXPECT_TRUE(CellButton(5, 5)->IsOffered());
    EXPECT_FALSE(CellButton(4, 4)->RectTSelectedGroup->gameObject()->activeSelf());

    // Counter-clockwise, on a grid point.
    ASSERT_TRUE(driver.Click(Rotation().ToggleClockwise->gameObject()));
    // Option 0 is size 2, an even size, which moves the offer from the cells to the grid points.
    Rotation().DropdownSizeWidth->SetValue(0);
    ClickButton(GridButton(6, 3));
    ASSERT_EQ(Board().listRotationSlot.size(), 1u);
    EXPECT_TRUE(Board().listRotationSlot[0].isGrid);
    EXPECT_FALSE(Board().listRotationSlot[0].isClockwork);

    ShowMoving(MovingDirection::Down, 2, 3, 2);
    ClickButton(MoveButton(1, 7));
    ASSERT_EQ(Board().listMovingSlot.size(), 1u);
    const MapDataMovingSlot& m = Board().listMovingSlot[0];
    // The list keeps start and target, not direction and count: down by 2 from (1, 7) is stored as
    // target (1, 5).
    EXPECT_EQ(std::tuple(m.startX, m.startY, m.targetX, m.targetY, m.width, m.height), std::tuple(1, 7, 1, 5, 2, 3));
    // A second area at the same anchor is refused by the sub-board.
    Board().AddMovingSlot(1, 7, static_cast<int>(MovingDirection::Up), 1, 1, 1);
    EXPECT_EQ(Board().listMovingSlot.size(), 1u);
    ClickButton(MoveButton(1, 7));
    EXPECT_TRUE(Board().listMovingSlot.empty());
    EXPECT_TRUE(MoveButton(1, 7)->IsOffered());
}

TEST_F(MapToolAreasTest, ARebuildSelectsTheButtonsOfTheSubBoardsAreas) {
    auto level = PlainLevel();
    MapBoardData& b = level->CurrentMapBoardData();
    // Written straight into the list as start, target, width and height, so the rebuild has to
    // work out direction and count by itself.
    b.listMovingSlot.emplace_back(2, 6, 2, 3, 2, 3);  // down by 3
    b.listMovingSlot.emplace_back(5, 2, 8, 2, 1, 1);  // right by 3
    b.listMovingSlot.emplace_back(6, 6, 6, 6, 1, 1);  // goes nowhere: no button
    b.AddRotationSlot(true, 5, 5, 2, false);
    b.AddRotationSlot(false, 2, 2, 3, true);
    Open(level);
    MapToolMovingButton* down = MoveButton(2, 6);
    EXPECT_TRUE(down->IsSelected);
    // From (2, 6) to (2, 3) is direction 3, down, then width 2, height 3 and a count of 6 - 3 = 3.
    EXPECT_EQ(std::tuple(down->movingDirection, down->SizeWidth, down->SizeHeight, down->moveCount), std::tuple(3, 2, 3, 3));
    EXPECT_EQ(MoveButton(5, 2)->movingDirection, static_cast<int>(MovingDirection::Right));
    EXPECT_FALSE(MoveButton(6, 6)->IsSelected);
    EXPECT_TRUE(GridButton(5, 5)->IsSelected);
    EXPECT_EQ(GridButton(5, 5)->SizeWidth, 2);
    EXPECT_FALSE(GridButton(5, 5)->isClockwise);
    EXPECT_TRUE(CellButton(2, 2)->IsSelected);
    EXPECT_TRUE(CellButton(2, 2)->RectTSelectedGroup->gameObject()->activeSelf());
    // Only the arrow of the area's direction shows, stretched over its count.
    EXPECT_TRUE(down->ImageDirection[3]->gameObject()->activeSelf());
    EXPECT_FALSE(down->ImageDirection[0]->gameObject()->activeSelf());
    // The arrow's original length already serves the first step, so a count of 3 adds two lengths
    // of 50, which is 100.
    EXPECT_FLOAT_EQ(down->ImageDirection[3]->sizeDelta().x, down->orgDirectionSizeDelta[3].x + 2 * 50);

    // Another sub-board without areas lets go of them all.
    MapData::main->AddNewSubMap();
    // Setting the index alone repaints nothing; the rebuild that follows makes the same button
    // objects drop their old areas.
    MapData::main->currentBoardDataIndex = 1;
    M()->ResetCurrentBoardData();
    EXPECT_FALSE(down->IsSelected);
    EXPECT_FALSE(GridButton(5, 5)->IsSelected);
}

// Guards the meaning of saved levels: the direction goes from the button to the list, into text,
// back into a sub-board and onto the button again. From (4, 4) a shift of 2 stays on the board in
// all four directions.
TEST_F(MapToolAreasTest, EachDirectionLaidReadsBackFromTheLevelTextAsTheSameInt) {
    Open();
    for (MovingDirection d : {MovingDirection::Right, MovingDirection::Up, MovingDirection::Left, MovingDirection::Down}) {
        Board().listMovingSlot.clear();
        M()->ResetCurrentBoardData();
        ShowMoving(d, 1, 1, 2);
        ClickButton(MoveButton(4, 4));
        ASSERT_EQ(Board().listMovingSlot.size(), 1u) << static_cast<int>(d);
        PacketGameMapData record;
        record.board_data = Board().GetBoardJsonFormat(MapData::main->target).value();
        record.moving = Board().GetMovingJsonFormat().value();
        auto read = MapBoardData::Read(record);
        ASSERT_TRUE(read.ok()) << record.moving;
        // The whole sub-board is replaced by the one read back, and the rebuild makes the button
        // show that one rather than what the click left on it.
        Board() = read.value();
        M()->ResetCurrentBoardData();
        EXPECT_TRUE(MoveButton(4, 4)->IsSelected) << record.moving;
        EXPECT_EQ(MoveButton(4, 4)->movingDirection, static_cast<int>(d)) << record.moving;
        EXPECT_EQ(MoveButton(4, 4)->moveCount, 2) << record.moving;
    }
    EXPECT_EQ(static_cast<int>(MapToolMainMenuSlotSubMenuMoving::MovingDirection::Left), 2);
}

TEST_F(MapToolAreasTest, ACellKeyClosesTheSubMenusAndAHoleTakesItsAreasAway) {
    auto level = PlainLevel();
    level->CurrentMapBoardData().AddMovingSlot(3, 3, static_cast<int>(MovingDirection::Up), 1, 1, 2);
    level->CurrentMapBoardData().AddRotationSlot(false, 6, 6, 3, true);
    Open(level);
    ShowMoving(MovingDirection::Right, 1, 1, 1);
    auto* tab = Palette("PanelSlot")->GetComponent<MapToolSelectObjectTabSlot>();
    EXPECT_EQ(tab->CurrentSubMenuType, MapToolSelectObjectTabSlot::SubMenuType::Moving);
    EXPECT_FALSE(OfferedOf(M()->MovingButtons()).empty());
    // Choosing a cell key ends the area mode: both sub-menus hide and no area button is on offer,
    // so that clicks are free to reach the cells beneath.
    Choose("PanelSlot", "Items/SLOT");
    EXPECT_EQ(tab->CurrentSubMenuType, MapToolSelectObjectTabSlot::SubMenuType::None);
    EXPECT_FALSE(Rotation().gameObject()->activeSelf());
    EXPECT_FALSE(Moving().gameObject()->activeSelf());
    EXPECT_TRUE(OfferedOf(M()->MovingButtons()).empty());
    EXPECT_TRUE(OfferedOf(M()->CellRotationButtons()).empty());
    // The areas' frames stay on show.
    EXPECT_TRUE(MoveButton(3, 3)->RectTSelectedGroup->gameObject()->activeSelf());

    // Clicks now reach the cells: a hole takes away the areas anchored or centred there.
    ClickCell(3, 3);
    ClickCell(6, 6);
    EXPECT_TRUE(Board().listMovingSlot.empty());
    EXPECT_TRUE(Board().listRotationSlot.empty());
    EXPECT_FALSE(MoveButton(3, 3)->IsSelected);
    EXPECT_FALSE(CellButton(6, 6)->RectTSelectedGroup->gameObject()->activeSelf());
}

}  // namespace
