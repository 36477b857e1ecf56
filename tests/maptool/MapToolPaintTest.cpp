// Painting the grid by palette key through the mouse: the drag guard, cell names, the right
// click, and one table per palette tab of what a click writes into the sub-board and draws.
#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "tests/maptool/MapToolFixture.h"

namespace {

// Each test picks a key in a palette, clicks or drags over grid cells, and then compares two
// results: the fields of the current sub-board and the list of sprite keys drawn on a cell. The
// first three tests cover what holds for painting in general, with a level filled by hand where
// one is needed. The rest run tables of cases, one table per palette tab, through a shared runner
// that gives each case a fresh level. Comparing both data and drawing catches a click that stores
// a value but leaves the view behind, and the reverse.
TEST_F(MapToolTest, DraggingJellyAcrossARowTogglesEachCellOncePerPass) {
    Open();
    Choose("PanelSlot", "Items/J");
    // Without this check a missed palette click would show up later as cells that do not toggle,
    // which is harder to trace.
    ASSERT_EQ(M()->SelectedSpriteKey, "J");
    // The press itself paints cell 0, so the loop of moves starts at 1.
    driver.PressAt(At(0, 4));
    for (int x = 1; x < 9; ++x) driver.MoveTo(At(x, 4));
    // Back over the row while still held: nothing more.
    for (int x = 7; x >= 0; --x) driver.MoveTo(At(x, 4));
    driver.ReleaseAt(At(0, 4));
    for (int x = 0; x < 9; ++x) EXPECT_TRUE(Board().jellyTile(x, 4)) << x;
    // The cells above and below the row must be untouched by the drag.
    EXPECT_FALSE(Board().jellyTile(4, 3));
    EXPECT_FALSE(Board().jellyTile(4, 5));
    // Pressing the cell just left and re-entering it while held does nothing the second time.
    driver.PressAt(At(2, 4));
    driver.MoveTo(At(3, 4));
    driver.MoveTo(At(2, 4));
    driver.ReleaseAt(At(2, 4));
    EXPECT_FALSE(Board().jellyTile(2, 4));
    EXPECT_FALSE(Board().jellyTile(3, 4));
    // After the release the same cell toggles again.
    ClickCell(2, 4);
    EXPECT_TRUE(Board().jellyTile(2, 4));
    // The key DD is in the drawing because the slot's drop direction is down; jelly adds its own
    // key and does not replace it.
    EXPECT_EQ(Drawn(2, 4), (Keys{"J", "DD"}));
}

TEST_F(MapToolTest, AnObjectWhoseNameIsNotTwoNumbersJoinedByXIsIgnored) {
    Open();
    Choose("PanelSlot", "Items/J");
    // The names miss a number, carry extra characters, have a third number, no x, a space or a
    // minus sign. "9x9" is well formed but lies outside the grid, whose indices run from 0 to 8.
    for (const char* name : {"3x", "x5", "ax5", "3xb", "3x5x1", "35", "", "3 x5", "-1x2", "9x9"}) {
        engine::GameObject* fake = engine::GameObject::CreateUI(name);
        // Called directly with a made-up object, because no cell of the real grid has such a name.
        // The 0 is the left button, the one that paints.
        M()->OnSelectSlotObject(fake, 0);
        // Clears the drag guard, so that each object counts as a new press and it is the name that
        // gets it ignored.
        M()->prevInputDownSlot = nullptr;
    }
    // The whole grid is searched, since a name read wrongly could paint any cell: "3x5x1" taken as
    // 3 and 5, for example.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_FALSE(Board().jellyTile(x, y)) << x << "," << y;
    // Ignoring such an object has to be silent, with no error logged.
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(MapToolTest, ARightClickClearsTheCellButItsSlotMilkSafeMarkerAndDirection) {
    auto level = PlainLevel();
    MapBoardData& b = level->CurrentMapBoardData();
    // From here on one cell gets something on each layer that the checks below look at, so that a
    // layer the right click forgets, or clears by mistake, shows up. The values differ from the
    // defaults on purpose. All of it is set before Open, so the first drawing already contains it.
    b.SetChip(4, 4, ChipType::HBomb, 2);
    b.blocks(4, 4) = IBlockType::ChocolateJail;
    b.tunnel(4, 4) = 1;
    b.ribbon(4, 4) = 2;
    b.knot(4, 4) = 1;
    b.wallsH(4, 4) = b.wallsV(4, 4) = true;
    b.milkTile(4, 4) = b.jellyTile(4, 4) = true;
    b.rockCandyTile(4, 4) = 2;
    b.safeObsSlot(4, 4) = true;
    b.dropDirection(4, 4) = DropDirection::Left;
    b.dropLock(4, 4) = true;
    b.AddGeneratorDropList(BoardPosition(4, 4));
    // Links the cell to its right-hand neighbour, so the right click has a rail to take away and
    // not just a rail picture.
    b.SetRailNextPosition(4, 4, 5, 4);
    b.railImage(4, 4) = 3;
    b.SetRescueBear(4, 4, 2, 1);
    Open(level);
    Choose("PanelBlock", "Items/N3");  // any key: the right button ignores it
    // The last argument is the mouse button; 1 is the right one.
    ClickCell(4, 4, 1);
    const MapBoardData& after = Board();
    // First come the things that must stay: the slot, the milk, the safe marker, the direction and
    // its lock. What follows has to be back at its empty value.
    EXPECT_TRUE(after.slots(4, 4));
    EXPECT_TRUE(after.milkTile(4, 4));
    EXPECT_TRUE(after.safeObsSlot(4, 4));
    EXPECT_EQ(after.dropDirection(4, 4), DropDirection::Left);
    EXPECT_TRUE(after.dropLock(4, 4));
    // An empty chip is 0 here. The value -1 means a cell marked to have no chip, which is a
    // different thing.
    EXPECT_EQ(after.chips(4, 4), 0);
    EXPECT_EQ(after.blocks(4, 4), IBlockType::None);
    EXPECT_EQ(after.tunnel(4, 4), 0);
    EXPECT_EQ(after.ribbon(4, 4), 0);
    EXPECT_EQ(after.knot(4, 4), 0);
    EXPECT_FALSE(after.wallsH(4, 4) || after.wallsV(4, 4) || after.jellyTile(4, 4) || after.rail(4, 4));
    EXPECT_EQ(after.rockCandyTile(4, 4), 0);
    EXPECT_EQ(after.railImage(4, 4), 0);
    EXPECT_FALSE(after.dicGeneratorDropBlock.ContainsKey(BoardPosition(4, 4)));
    EXPECT_EQ(after.rescueGinerManSize(4, 4), RescueGingerManSize::Null);
    // What is left to draw is what was kept: the milk, the direction left with its lock as the
    // single key DLL, and the safe marker.
    EXPECT_EQ(Drawn(4, 4), (Keys{"MK", "DLL", "Safe"}));
    // The view's own list of generator slots has to lose its entry too, besides the dictionary in
    // the sub-board.
    EXPECT_TRUE(M()->listGeneratorSlot.empty());
    // The view is what a rebuild draws, and the next left click on the cell paints it.
    M()->ResetCurrentBoardData();
    EXPECT_EQ(Drawn(4, 4), (Keys{"MK", "DLL", "Safe"}));
    ClickCell(4, 4);
    // N3 has been the chosen key all along, so the left button now writes chip 3 into the cleared
    // cell.
    EXPECT_EQ(Board().chips(4, 4), 3);
}

// One click (or a few) of a key on prepared cells: what the sub-board holds after it and
// what the cell draws.
struct PaintCase {
    // Shown in the failure trace, since all cases of a table share the same checking lines.
    const char* name;
    std::string panel;
    // Clicked in order. For a key inside a list the first entry opens the list and the last one is
    // the key itself, as in ImgRibbon and then RBN01.
    std::vector<std::string> items;
    // Runs on the fresh sub-board before it is drawn; null when a plain level will do.
    std::function<void(MapBoardData&)> prepare;
    // In the order they are made, which matters for keys that depend on earlier clicks, such as
    // rails, number chocolate and tutorial cells.
    std::vector<std::pair<int, int>> clicks;
    // Called once, after the last click.
    std::function<void(const MapBoardData&)> check;
    std::pair<int, int> cell;  // the cell whose drawing is compared
    Keys drawn;
};

class MapToolPaletteTest : public MapToolTest {
protected:
    // The tool is opened once and each case swaps in a level of its own. That keeps the sub-board
    // data apart, but state held by the tool itself lasts from case to case and has to be reset
    // below where it matters.
    void Run(const std::vector<PaintCase>& cases) {
        Open();
        for (const PaintCase& c : cases) {
            SCOPED_TRACE(c.name);
            auto level = PlainLevel();
            if (c.prepare) c.prepare(level->CurrentMapBoardData());
            // The new level has to be in place before the reset further down, because that draws
            // whatever level is current.
            MapData::main = level;
            // A rail case can end with a rail begun and waiting for its second cell. If that
            // carried over, the first rail click of a later case would be taken as an end and not
            // as a start.
            M()->isReadyNextRail = false;
            // Draws the prepared data. Without it the cells would still show the level of the case
            // before.
            M()->ResetCurrentBoardData();
            ChooseOpening(c.panel, c.items);
            for (auto [x, y] : c.clicks) ClickCell(x, y);
            // An ASSERT that fails inside a check leaves just that lambda, so the drawing is still
            // compared and the later cases still run.
            c.check(Board());
            EXPECT_EQ(Drawn(c.cell.first, c.cell.second), c.drawn);
        }
        // Looked at after the whole table, so an error logged in any of the cases fails the test
        // here.
        EXPECT_TRUE(errors.empty()) << Errors();
    }
};

const std::vector<std::pair<int, int>> kOnce{{4, 4}};
// Two separate clicks with a release in between, so the drag guard does not swallow the second
// one.
const std::vector<std::pair<int, int>> kTwice{{4, 4}, {4, 4}};

// The slot key toggles between slot and hole, and a hole draws nothing at all. For the tiles, the
// same key again removes the tile, another back tile replaces the one there in one click, and
// jelly is refused on a hole.
TEST_F(MapToolPaletteTest, SlotTab) {
    Run({
        {"slot becomes a hole", "PanelSlot", {"Items/SLOT"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_FALSE(b.slots(4, 4)); }, {4, 4}, {}},
        {"a hole becomes a slot", "PanelSlot", {"Items/SLOT"}, [](MapBoardData& b) { b.slots(4, 4) = false; }, kOnce,
         [](const MapBoardData& b) { EXPECT_TRUE(b.slots(4, 4)); }, {4, 4}, {"DD"}},
        {"a hole drops the areas anchored on it", "PanelSlot", {"Items/SLOT"},
         [](MapBoardData& b) {
             // The moving and the rotating area start on the cell that becomes a hole; the second
             // moving area starts at (1, 1) and is there to show that others are left alone.
             b.AddMovingSlot(4, 4, 0, 2, 2, 3);
             b.AddRotationSlot(false, 4, 4, 3, true);
             b.AddMovingSlot(1, 1, 0, 1, 1, 1);
             b.rockCandyTile(4, 4) = 2;
         },
         kOnce,
         [](const MapBoardData& b) {
             // One of the two moving areas is left. The rotation list had a single entry, on the
             // hole, and ends up empty.
             ASSERT_EQ(b.listMovingSlot.size(), 1u);
             EXPECT_TRUE(b.listRotationSlot.empty());
             // The back tile goes as well, so a hole carries no tile.
             EXPECT_EQ(b.rockCandyTile(4, 4), 0);
         },
         {4, 4}, {}},
        {"back tile 1", "PanelSlot", {"Items/B1"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.rockCandyTile(4, 4), 1); }, {4, 4}, {"B1", "DD"}},
        {"back tile 1 twice", "PanelSlot", {"Items/B1"}, nullptr, kTwice,
         [](const MapBoardData& b) { EXPECT_EQ(b.rockCandyTile(4, 4), 0); }, {4, 4}, {"DD"}},
        {"back tile 2 over 1", "PanelSlot", {"Items/B2"}, [](MapBoardData& b) { b.rockCandyTile(4, 4) = 1; }, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.rockCandyTile(4, 4), 2); }, {4, 4}, {"B2", "DD"}},
        {"milk", "PanelSlot", {"Items/MK"}, nullptr, kOnce, [](const MapBoardData& b) { EXPECT_TRUE(b.milkTile(4, 4)); },
         {4, 4}, {"MK", "DD"}},
        {"milk twice", "PanelSlot", {"Items/MK"}, nullptr, kTwice,
         [](const MapBoardData& b) { EXPECT_FALSE(b.milkTile(4, 4)); }, {4, 4}, {"DD"}},
        {"jelly on a hole", "PanelSlot", {"Items/J"}, [](MapBoardData& b) { b.slots(4, 4) = false; }, kOnce,
         [](const MapBoardData& b) { EXPECT_FALSE(b.jellyTile(4, 4)); }, {4, 4}, {}},
    });
}

// Covers the things that sit on a cell beside its chip and obstacle. Several of them exclude each
// other or depend on one another, and the cases show which one gives way.
TEST_F(MapToolPaletteTest, DirectionTab) {
    const std::string dir = "PanelDirection";
    Run({
        {"generator", dir, {"Items/G"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_TRUE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(4, 4))); }, {4, 4},
         {"DD", "G"}},
        {"generator twice", dir, {"Items/G"}, nullptr, kTwice,
         [](const MapBoardData& b) { EXPECT_FALSE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(4, 4))); }, {4, 4},
         {"DD"}},
        {"special over normal takes both away", dir, {"Items/GS"},
         [](MapBoardData& b) { b.AddGeneratorDropList(BoardPosition(4, 4)); }, kOnce,
         [](const MapBoardData& b) {
             // The click on a cell with a normal generator removes that one and does not put the
             // special one in its place, so neither dictionary holds the cell.
             EXPECT_FALSE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(4, 4)));
             EXPECT_FALSE(b.dicGeneratorSpecialDropBlock.ContainsKey(BoardPosition(4, 4)));
         },
         {4, 4}, {"DD"}},
        {"enter gate moves", dir, {"Items/GateEnter"}, nullptr, {{2, 2}, {4, 4}},
         [](const MapBoardData& b) { EXPECT_EQ(std::pair(b.gateEnterX, b.gateEnterY), std::pair(4, 4)); }, {2, 2},
         {"DD"}},
        {"locked down, then down unlocks", dir, {"Items/GroupDirection/DD"},
         [](MapBoardData& b) { b.dropLock(4, 4) = true; b.dropDirection(4, 4) = DropDirection::Up; }, kOnce,
         [](const MapBoardData& b) {
             // An arrow key writes both the direction and the lock. The plain DD therefore turns
             // Up into Down and also clears the lock set before.
             EXPECT_EQ(b.dropDirection(4, 4), DropDirection::Down);
             EXPECT_FALSE(b.dropLock(4, 4));
         },
         {4, 4}, {"DD"}},
        {"right", dir, {"Items/GroupDirection/DR"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.dropDirection(4, 4), DropDirection::Right); }, {4, 4}, {"DR"}},
        {"bring-down start turned into an end", dir, {"Items/BDE"},
         [](MapBoardData& b) { b.bringDownGenerator(4, 4) = true; }, kOnce,
         [](const MapBoardData& b) {
             // A cell is either a start or an end for bring-down objects; placing the end clears
             // the start.
             EXPECT_FALSE(b.bringDownGenerator(4, 4));
             EXPECT_TRUE(b.bringDownGoal(4, 4));
         },
         {4, 4}, {"DD", "BDE"}},
        {"ribbon takes the obstacle away", dir, {"Items/ImgRibbon", "ObjListRibbon/Items/RBN01"},
         [](MapBoardData& b) { b.blocks(4, 4) = IBlockType::Crunky_HP1; }, kOnce,
         [](const MapBoardData& b) {
             // The ribbon is placed and the obstacle removed by the same click.
             EXPECT_EQ(b.ribbon(4, 4), 1);
             EXPECT_EQ(b.blocks(4, 4), IBlockType::None);
         },
         {4, 4}, {"RBN01", "DD"}},
        {"knot over a straight ribbon", dir, {"Items/ImgRibbon", "ObjListRibbon/Items/KNOT.2"},
         [](MapBoardData& b) { b.ribbon(4, 4) = 2; }, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.knot(4, 4), 2); }, {4, 4}, {"RBN02", "KNOT.2", "DD"}},
        {"knot without an H or V ribbon", dir, {"Items/ImgRibbon", "ObjListRibbon/Items/KNOT.1"},
         [](MapBoardData& b) { b.ribbon(4, 4) = 3; }, kOnce, [](const MapBoardData& b) { EXPECT_EQ(b.knot(4, 4), 0); },
         {4, 4}, {"RBN03", "DD"}},
        {"yarn and its button", dir, {"Items/ImgYarn", "ObjListYarn/Items/CBTN.3"},
         [](MapBoardData& b) { b.yarn(4, 4) = true; }, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.clothButton(4, 4), 3); }, {4, 4}, {"YARN", "CBTN.3", "DD"}},
        {"rail piece", dir, {"Items/ImgRail", "ObjListRail/Items/RI12"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.railImage(4, 4), 12); }, {4, 4}, {"RI12", "DD"}},
        {"rail linked to the next cell", dir, {"Items/ImgRail", "ObjListRail/Items/Rail"}, nullptr, {{4, 4}, {6, 2}},
         [](const MapBoardData& b) {
             // An ASSERT, because the lines below use the pointer that Find returns.
             ASSERT_TRUE(b.dicRailNextPosition.ContainsKey(BoardPosition(4, 4)));
             EXPECT_EQ(b.dicRailNextPosition.Find(BoardPosition(4, 4))->x, 6);
             EXPECT_EQ(b.dicRailNextPosition.Find(BoardPosition(4, 4))->y, 2);
             EXPECT_TRUE(b.rail(4, 4));
             // The link runs from the first cell clicked to the second and need not join
             // neighbours: here from (4, 4) to (6, 2). The target cell is not marked as rail by
             // this, since no link starts from it.
             EXPECT_FALSE(b.rail(6, 2));
         },
         {4, 4}, {"Rail", "DD", "RailNext"}},
        {"rail twice on one cell cancels", dir, {"Items/ImgRail", "ObjListRail/Items/Rail"}, nullptr, kTwice,
         [](const MapBoardData& b) {
             // The second click on the starting cell drops the pending link, so no cell ends up
             // linked to itself.
             EXPECT_FALSE(b.rail(4, 4));
             EXPECT_FALSE(b.dicRailNextPosition.ContainsKey(BoardPosition(4, 4)));
         },
         {4, 4}, {"Rail", "DD"}},
        {"tunnel", dir, {"Items/ImgTunnel", "ObjListTunnel/Items/TN5"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.tunnel(4, 4), 5); }, {4, 4}, {"TN5", "DD"}},
        {"third tutorial cell refused", dir, {"Items/Tutorial"}, nullptr, {{1, 1}, {2, 2}, {4, 4}},
         [](const MapBoardData& b) {
             // There are two places for tutorial cells. With both taken the click on (4, 4)
             // changes neither of them.
             EXPECT_EQ(std::pair(b.tutorial1X, b.tutorial1Y), std::pair(1, 1));
             EXPECT_EQ(std::pair(b.tutorial2X, b.tutorial2Y), std::pair(2, 2));
         },
         {4, 4}, {"DD"}},
        {"a tutorial cell removed frees its place", dir, {"Items/Tutorial"}, nullptr, {{1, 1}, {2, 2}, {1, 1}, {4, 4}},
         [](const MapBoardData& b) {
             // Clicking (1, 1) again removes it and empties the first place. The next cell goes
             // into that place, so (4, 4) becomes the first and (2, 2) stays the second.
             EXPECT_EQ(std::pair(b.tutorial1X, b.tutorial1Y), std::pair(4, 4));
             EXPECT_EQ(std::pair(b.tutorial2X, b.tutorial2Y), std::pair(2, 2));
         },
         {4, 4}, {"DD", "Tutorial"}},
        {"safe marker", dir, {"Items/Safe"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_TRUE(b.safeObsSlot(4, 4)); }, {4, 4}, {"DD", "Safe"}},
        {"eraser clears ribbon, knot, yarn and button", dir, {"Items/Eraser"},
         [](MapBoardData& b) {
             b.ribbon(4, 4) = 1;
             b.knot(4, 4) = 1;
             b.yarn(4, 4) = true;
             b.clothButton(4, 4) = 2;
         },
         kOnce,
         [](const MapBoardData& b) {
             // The three values were 1, 1 and 2 before, so the sum falls from 4 to 0 when all of
             // them are cleared.
             EXPECT_EQ(b.ribbon(4, 4) + b.knot(4, 4) + b.clothButton(4, 4), 0);
             EXPECT_FALSE(b.yarn(4, 4));
         },
         {4, 4}, {"DD"}},
    });
}

TEST_F(MapToolPaletteTest, DropLockToggleAppendsTheLockToTheDirectionKey) {
    Open();
    Choose("PanelDirection", "Items/GroupDirection/DL");
    EXPECT_EQ(M()->SelectedSpriteKey, "DL");
    // The lock is switched on after the arrow was chosen, so the key already selected has to
    // change without another click on the arrow.
    ASSERT_TRUE(driver.Click(Palette("PanelDirection/Items/GroupDirection/ToggleLock")));
    EXPECT_EQ(M()->SelectedSpriteKey, "DLL") << "the chosen arrow is chosen again with its lock";
    EXPECT_EQ(M()->ImageSelectedItemInfo->color.g, 0.0f) << "a locked key shows red";
    ClickCell(3, 3);
    // The key is split again on painting: DL sets the direction and the last L sets the lock,
    // while the drawing keeps them as one key.
    EXPECT_EQ(Board().dropDirection(3, 3), DropDirection::Left);
    EXPECT_TRUE(Board().dropLock(3, 3));
    EXPECT_EQ(Drawn(3, 3), Keys{"DLL"});
}

// Keys here write the chip number and the power-up together. The table also tells apart two kinds
// of empty cell: E stores -1 and draws a key of its own, while the eraser goes back to 0 and draws
// none.
TEST_F(MapToolPaletteTest, BlockTab) {
    const std::string p = "PanelBlock";
    Run({
        {"plain chip", p, {"Items/N3"}, nullptr, kOnce,
         [](const MapBoardData& b) {
             // The digit is the chip number. With no letter after it the power-up is None.
             EXPECT_EQ(b.chips(4, 4), 3);
             EXPECT_EQ(b.powerUps(4, 4), static_cast<int>(Powerup::None));
         },
         {4, 4}, {"N3", "DD"}},
        {"striped chip", p, {"Items/N2H"}, nullptr, kOnce,
         [](const MapBoardData& b) {
             // N2H is read as chip 2 with the striped bomb that its H stands for.
             EXPECT_EQ(b.chips(4, 4), 2);
             EXPECT_EQ(b.powerUps(4, 4), static_cast<int>(Powerup::ColorHBomb));
         },
         {4, 4}, {"N2H", "DD"}},
        {"rainbow", p, {"Items/N0W"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(4, 4), static_cast<int>(Powerup::RainbowBomb)); }, {4, 4},
         {"N0W", "DD"}},
        {"no chip", p, {"Items/E"}, nullptr, kOnce, [](const MapBoardData& b) { EXPECT_EQ(b.chips(4, 4), -1); }, {4, 4},
         {"E", "DD"}},
        {"eraser", p, {"Items/Eraser"}, [](MapBoardData& b) { b.SetChip(4, 4, ChipType::VBomb, 5); }, kOnce,
         [](const MapBoardData& b) {
             // The cell held a bomb of colour 5, so both the number and the power-up have to be
             // reset.
             EXPECT_EQ(b.chips(4, 4), 0);
             EXPECT_EQ(b.powerUps(4, 4), static_cast<int>(Powerup::None));
         },
         {4, 4}, {"DD"}},
        {"a chip keeps the jail over it", p, {"Items/N5"}, [](MapBoardData& b) { b.blocks(4, 4) = IBlockType::ChocolateJail; },
         kOnce, [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::ChocolateJail); }, {4, 4},
         {"N5", "O1", "DD"}},
        {"a chip takes a crunky's place", p, {"Items/N5"}, [](MapBoardData& b) { b.blocks(4, 4) = IBlockType::Crunky_HP2; },
         kOnce,
         [](const MapBoardData& b) {
             // A crunky fills the cell and has to make way for the chip, in the same click. The
             // jail in the case before lies over a chip, so there both stay and both are drawn.
             EXPECT_EQ(b.blocks(4, 4), IBlockType::None);
             EXPECT_EQ(b.chips(4, 4), 5);
         },
         {4, 4}, {"N5", "DD"}},
    });
}

// An obstacle never replaces another in one click. Over a crunky, the first click with O1 clears
// the cell, the second places the jail, and a third leaves it: unlike tiles and walls, the same
// key again does not remove it.
TEST_F(MapToolPaletteTest, ObstacleTab) {
    const std::string p = "PanelObstacle";
    // Shared by the cases that need a cell with some other obstacle already on it.
    auto crunky = [](MapBoardData& b) { b.blocks(4, 4) = IBlockType::Crunky_HP1; };
    Run({
        {"jail", p, {"Items/O1"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::ChocolateJail); }, {4, 4}, {"O1", "DD"}},
        {"another obstacle goes first", p, {"Items/O1"}, crunky, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::None); }, {4, 4}, {"DD"}},
        {"then the new one is placed", p, {"Items/O1"}, crunky, kTwice,
         [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::ChocolateJail); }, {4, 4}, {"O1", "DD"}},
        {"and a third click changes nothing", p, {"Items/O1"}, crunky, {{4, 4}, {4, 4}, {4, 4}},
         [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::ChocolateJail); }, {4, 4}, {"O1", "DD"}},
        {"a layer-1 block hides the chip", p, {"Items/O2.2"}, [](MapBoardData& b) { b.SetChip(4, 4, ChipType::SimpleChip, 2); },
         kOnce, [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::Crunky_HP2); }, {4, 4},
         {"O2.2", "DD"}},
        {"wall", p, {"Items/WH"}, nullptr, kOnce, [](const MapBoardData& b) { EXPECT_TRUE(b.wallsH(4, 4)); }, {4, 4},
         {"DD", "WH"}},
        {"a second wall click clears the flag", p, {"Items/WV"}, nullptr, kTwice,
         [](const MapBoardData& b) { EXPECT_FALSE(b.wallsV(4, 4)); }, {4, 4}, {"DD"}},
        {"number chocolate takes the next order", p, {"Items/O13", "ListNumberChocolate/Items/O13.2"}, nullptr,
         {{1, 1}, {4, 4}},
         [](const MapBoardData& b) {
             EXPECT_EQ(b.blocks(4, 4), IBlockType::NumberChocolate_2);
             EXPECT_EQ(b.inOrder(1, 1), 1);
             // The order number comes from how many were placed before: the one at (1, 1) got 1,
             // so this one gets 2. The 2 in the key O13.2 is the kind of block and has nothing to
             // do with it.
             EXPECT_EQ(b.inOrder(4, 4), 2);
         },
         {4, 4}, {"O13.2", "DD"}},
        {"earth from its list", p, {"Items/O8", "ListCement/Items/O8.H2.C1"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::Digging_HP2_Collect); }, {4, 4},
         {"O8.H2.C1", "DD"}},
        {"an opener is no block", p, {"Items/O11"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::None); }, {4, 4}, {"DD"}},
        {"a block clears ribbon and yarn", p, {"Items/O4"}, [](MapBoardData& b) { b.ribbon(4, 4) = 1; b.yarn(4, 4) = true; },
         kOnce,
         [](const MapBoardData& b) {
             // The reverse of the ribbon case in the direction tab: here the block wins and takes
             // ribbon and yarn away. It is placed by the same click, as neither of them is an
             // obstacle to be cleared first.
             EXPECT_EQ(b.ribbon(4, 4), 0);
             EXPECT_FALSE(b.yarn(4, 4));
             EXPECT_EQ(b.blocks(4, 4), IBlockType::Crow);
         },
         {4, 4}, {"O4", "DD"}},
        {"eraser", p, {"Items/Eraser"}, crunky, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.blocks(4, 4), IBlockType::None); }, {4, 4}, {"DD"}},
    });
}

// The two digits of a key are the figure's size, so RB24 is stored as Size2x4. Unlike obstacles, a
// figure of another size replaces the old one in a single click: the cell goes from 2x4 to 6x3,
// and one figure is drawn.
TEST_F(MapToolPaletteTest, CollectTab) {
    const std::string p = "PanelCollect";
    Run({
        {"figure by size name", p, {"Items/RB24"}, nullptr, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.rescueGinerManSize(4, 4), RescueGingerManSize::Size2x4); }, {4, 4},
         {"DD", "RB24"}},
        {"another size replaces it", p, {"Items/RB63"}, [](MapBoardData& b) { b.SetRescueBear(4, 4, 2, 4); }, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.rescueGinerManSize(4, 4), RescueGingerManSize::Size6x3); }, {4, 4},
         {"DD", "RB63"}},
        {"eraser", p, {"Items/Eraser"}, [](MapBoardData& b) { b.SetRescueBear(4, 4, 1, 2); }, kOnce,
         [](const MapBoardData& b) { EXPECT_EQ(b.rescueGinerManSize(4, 4), RescueGingerManSize::Null); }, {4, 4},
         {"DD"}},
    });
}

}  // namespace
