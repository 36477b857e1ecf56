// The editor grid: the set-up of its cells, the cell setters' toggle rules, the stacking of a
// full cell, and a grid rebuilt from a sub-board showing what painting showed.
#include <functional>
#include <map>

#include "engine/ui/Text.h"

#include "tests/maptool/MapToolFixture.h"

namespace {

TEST_F(MapToolTest, SetUpNamesAndPlacesEveryCellByRowAndColumn) {
    Open();
    ASSERT_EQ(M()->SlotsInfo().size(), 81u);
    struct Case {
        int x, y;
        const char* name;
    } cases[] = {{0, 0, "0x0"}, {8, 0, "0x8"}, {0, 1, "1x0"}, {5, 3, "3x5"}, {8, 8, "8x8"}};
    const engine::Vector2 origin = At(0, 0);
    for (const Case& c : cases) {
        const MapToolSlot& slot = *M()->SlotsInfo()[static_cast<size_t>(c.x + 9 * c.y)];
        EXPECT_EQ(slot.objParent->name(), c.name);
        EXPECT_EQ(slot.boardPosition.x, c.x);
        EXPECT_EQ(slot.boardPosition.y, c.y);
        // 50 units apart, y upwards, at the canvas's scale (1 at 1280x720).
        EXPECT_NEAR(At(c.x, c.y).x - origin.x, 50.0f * c.x, 0.5f) << c.name;
        EXPECT_NEAR(At(c.x, c.y).y - origin.y, 50.0f * c.y, 0.5f) << c.name;
    }
    EXPECT_EQ(M()->dicPrefabRescueGingerMan.size(), 8u);
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(MapToolTest, SettersToggleByTheirRuleAndDoNothingOnAHole) {
    Open();
    struct Case {
        const char* name;
        std::function<bool(MapToolSlot&)> set;
        bool absent;   // result when the layer is absent
        bool present;  // result when it is present
        Keys drawnAfterSet;
        Keys drawnAfterSecond;
    };
    const Keys none{"DD"};
    const Case cases[] = {
        {"tunnel", [](MapToolSlot& s) { return s.SetTunnel("TN2"); }, true, false, {"TN2", "DD"}, none},
        {"ribbon", [](MapToolSlot& s) { return s.SetRibbon("RBN01"); }, true, false, {"RBN01", "DD"}, none},
        {"yarn", [](MapToolSlot& s) { return s.SetYarn("YARN"); }, true, false, {"YARN", "DD"}, none},
        {"rail piece", [](MapToolSlot& s) { return s.SetRailImage("RI3"); }, true, false, {"RI3", "DD"}, none},
        {"tutorial", [](MapToolSlot& s) { return s.SetTutorial(); }, true, false, {"DD", "Tutorial"}, none},
        {"safe marker", [](MapToolSlot& s) { return s.SetSafeObs(); }, true, false, {"DD", "Safe"}, none},
        // A knot needs a straight ribbon under it; a cloth button answers true with no yarn.
        {"knot without ribbon", [](MapToolSlot& s) { return s.SetKnot("KNOT.1"); }, false, false, none, none},
        {"cloth button without yarn", [](MapToolSlot& s) { return s.SetClothButton("CBTN.1"); }, true, true, none, none},
        {"rail", [](MapToolSlot& s) { return s.SetRailInfo(); }, true, false, {"Rail", "DD"}, none},
        {"generator", [](MapToolSlot& s) { return s.SetGenerator(); }, true, true, {"DD", "G"}, none},
        {"bring-down start", [](MapToolSlot& s) { return s.SetBringDown(true); }, true, true, {"DD", "BDS"}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapToolSlot& slot = Cell(4, 4);
        slot.Reset();
        EXPECT_EQ(c.set(slot), c.absent);
        EXPECT_EQ(slot.DrawnKeys(), c.drawnAfterSet);
        EXPECT_EQ(c.set(slot), c.present);
        EXPECT_EQ(slot.DrawnKeys(), c.drawnAfterSecond);
        slot.Reset();
        slot.SetNull(true);
        EXPECT_FALSE(c.set(slot)) << "a hole takes nothing";
        EXPECT_TRUE(slot.DrawnKeys().empty());
    }
    // Over their own layers: a knot on a straight ribbon, a button on yarn.
    MapToolSlot& slot = Cell(2, 2);
    slot.SetRibbon("RBN02");
    EXPECT_TRUE(slot.SetKnot("KNOT.3"));
    slot.SetYarn("YARN");
    EXPECT_TRUE(slot.SetClothButton("CBTN.2"));
    EXPECT_EQ(slot.DrawnKeys(), (Keys{"RBN02", "KNOT.3", "YARN", "CBTN.2", "DD"}));
}

TEST_F(MapToolTest, AFullCellStacksItsLayersInTheBoardsOrder) {
    Open();
    MapToolSlot& s = Cell(3, 3);
    // Set in a scrambled order: the stack does not depend on it.
    s.SetWall(false);
    s.SetSafeObs();
    s.SetTutorial();
    s.SetBringDown(false);
    s.SetGenerator();
    s.SetRoadGate(true);
    s.SetRailInfo();
    s.SetNextRail(4, 3);
    s.SetDirection(DropDirection::Left, true);
    s.SetYarn("YARN");
    s.SetClothButton("CBTN.1");
    s.SetRibbon("RBN01");
    s.SetKnot("KNOT.1");
    s.SetTunnel("TN1");
    s.SetChip(ChipType::HBomb, 2);
    s.SetObs(IBlockType::ChocolateJail);  // drawn over the chip
    s.SetRockCandyTile(2);
    s.SetMilkTile();
    s.SetJellyTile();
    s.SetWall(true);
    s.SetRailImage("RI5");
    s.SetRescueGingerMan("RB12");
    // The rail info hides under its piece.
    const Keys expected{"RI5", "J", "MK", "B2", "N2H", "O1", "TN1", "RBN01", "KNOT.1", "YARN", "CBTN.1",
                        "DLL", "RailNext", "GateEnter", "G", "BDE", "Tutorial", "Safe", "WH", "WV", "RB12"};
    EXPECT_EQ(s.DrawnKeys(), expected);
    // The image objects stand in that order under the cell.
    std::vector<std::string> names;
    engine::Transform* cell = s.objParent->transform();
    for (int i = 0; i < cell->childCount(); ++i) names.push_back(cell->GetChild(i)->gameObject()->name());
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "RI5");
    EXPECT_EQ(names[5], "N2H");
    EXPECT_EQ(names[6], "O1") << "the jail lies on the chip";
    // A hole keeps none of it; its rescue figure goes too until the grid is rebuilt.
    s.SetNull(true);
    EXPECT_TRUE(s.DrawnKeys().empty());
}

// The palette keys as the designer picks them: panel, the item paths to click, and the cells
// to paint.
struct PaletteKey {
    std::string panel;
    std::vector<std::string> items;
};

std::vector<PaletteKey> EveryPaletteKey(const std::function<engine::GameObject*(const std::string&)>& palette) {
    std::vector<PaletteKey> keys;
    for (const char* panel : {"PanelSlot", "PanelDirection", "PanelBlock", "PanelObstacle", "PanelCollect"}) {
        engine::GameObject* p = palette(panel);
        if (!p) continue;
        for (auto* sel : p->GetComponentsInChildren<vantrel::qm::maptool::MapToolSelectObject>(true)) {
            std::string base;
            for (engine::Transform* tr = sel->transform(); tr && tr->gameObject() != p; tr = tr->parent())
                base = tr->gameObject()->name() + "/" + base;
            // A sub-list opens from its opener in the main list.
            std::vector<std::string> open;
            const std::string listName = sel->gameObject()->name();
            const std::map<std::string, std::string> openers{{"ObjListRail", "Items/ImgRail"},
                                                             {"ObjListTunnel", "Items/ImgTunnel"},
                                                             {"ObjListRibbon", "Items/ImgRibbon"},
                                                             {"ObjListYarn", "Items/ImgYarn"},
                                                             {"ListCement", "Items/O8"},
                                                             {"ListNumberChocolate", "Items/O13"},
                                                             {"ListSpriteDrink", "Items/O11"}};
            if (auto o = openers.find(listName); o != openers.end()) open.push_back(o->second);
            for (engine::GameObject* item : sel->Items()) {
                std::string path;
                for (engine::Transform* tr = item->transform(); tr && tr != sel->transform(); tr = tr->parent())
                    path = tr->gameObject()->name() + (path.empty() ? "" : "/" + path);
                PaletteKey k{panel, open};
                k.items.push_back(base + path);
                keys.push_back(k);
            }
        }
    }
    return keys;
}

TEST_F(MapToolTest, EveryPaletteKeyPaintedDrawsWhatTheRebuiltGridDraws) {
    Open();
    auto palette = [this](const std::string& p) { return Palette(p); };
    const std::vector<PaletteKey> keys = EveryPaletteKey(palette);
    ASSERT_GT(keys.size(), 150u) << "the palette lists every key";
    for (const PaletteKey& k : keys) {
        SCOPED_TRACE(k.items.back());
        // A fresh plain level with a chip and an obstacle on the cells to paint.
        auto level = PlainLevel();
        level->CurrentMapBoardData().SetChip(4, 4, ChipType::SimpleChip, 3);
        level->CurrentMapBoardData().blocks(5, 4) = IBlockType::Crunky_HP1;
        MapData::main = level;
        M()->isReadyNextRail = false;
        M()->ResetCurrentBoardData();
        ChooseOpening(k.panel, k.items);
        // Two cells: a rail is placed on the first and linked to the second.
        ClickCell(4, 4);
        ClickCell(5, 4);
        const Keys a = Drawn(4, 4), b = Drawn(5, 4);
        M()->ResetCurrentBoardData();
        EXPECT_EQ(Drawn(4, 4), a) << "key " << M()->SelectedSpriteKey;
        EXPECT_EQ(Drawn(5, 4), b) << "key " << M()->SelectedSpriteKey;
    }
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(MapToolTest, RebuildingNumbersGeneratorsColumnByColumnAndHolesDrawNothing) {
    auto level = PlainLevel();
    MapBoardData& b = level->CurrentMapBoardData();
    for (auto [x, y] : {std::pair{2, 8}, std::pair{0, 3}, std::pair{2, 1}, std::pair{0, 8}})
        b.AddGeneratorDropList(BoardPosition(x, y));
    b.slots(6, 6) = false;
    b.SetRescueBear(6, 6, 1, 2);
    Open(level);
    EXPECT_EQ(Cell(0, 3).GeneratorIndex(), 1);
    EXPECT_EQ(Cell(0, 8).GeneratorIndex(), 2);
    EXPECT_EQ(Cell(2, 1).GeneratorIndex(), 3);
    EXPECT_EQ(Cell(2, 8).GeneratorIndex(), 4);
    // Removing generator 2 of 4 renumbers those above it; a highlighted 4 becomes 3.
    M()->OnSelectGeneratorDropListToHighlight(4);
    Cell(0, 8).SetGenerator();
    EXPECT_EQ(Cell(2, 1).GeneratorIndex(), 2);
    EXPECT_EQ(Cell(2, 8).GeneratorIndex(), 3);
    EXPECT_EQ(M()->selectedDropListGeneratorNo, 3);
    // The hole is see-through and holds only the rescue figure anchored on it.
    EXPECT_TRUE(Cell(6, 6).IsNull);
    EXPECT_EQ(Drawn(6, 6), Keys{"RB12"});
}

TEST_F(MapToolTest, DeletingANumberChocolateMovesTheLaterOnesDown) {
    Open();
    for (int x : {1, 2, 3}) {
        Board().SetBlock(x, 2, IBlockType::NumberChocolate_1);
        Cell(x, 2).SetObs(IBlockType::NumberChocolate_1);
    }
    EXPECT_EQ(Board().inOrder(3, 2), 3);
    Cell(2, 2).RemoveObs();
    EXPECT_EQ(Board().inOrder(1, 2), 1);
    EXPECT_EQ(Board().inOrder(2, 2), 0);
    EXPECT_EQ(Board().inOrder(3, 2), 2);
    EXPECT_EQ(Cell(3, 2).NumberChocolateIndex(), 2);
    EXPECT_EQ(Cell(3, 2).TextNumberChocolateIndex->GetText(), "2");
}

}  // namespace
