/*
 * Builds a sample level that touches the editor's many board layers, and opens the editor scene on
 * a given level. The level passes through the shared MapData::main, which is set before the scene
 * loads, and the scene's manager is then set up from it. The caller gets false if the scene does
 * not load or the manager is not set up, but MapData::main has been replaced by then.
 */
#include "gallery/MapToolSample.h"

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/SceneManager.h"
#include "maptool/MapToolManager.h"
#include "ui/UIManager.h"

namespace maptoolgallery {

std::shared_ptr<MapData> EveryLayerLevel() {
    auto level = std::make_shared<MapData>();
    // The reset comes first, so that all values below are written onto a reset board and stay.
    level->MapToolReset();
    MapBoardData& b = level->CurrentMapBoardData();
    // Chips: plain of every colour, specials and the colourless kinds.
    const struct {
        int x, y;
        ChipType type;
        int colour;
    } chips[] = {{0, 7, ChipType::SimpleChip, 1}, {1, 7, ChipType::SimpleChip, 2}, {2, 7, ChipType::SimpleChip, 3},
                 {3, 7, ChipType::SimpleChip, 4}, {4, 7, ChipType::SimpleChip, 5}, {5, 7, ChipType::SimpleChip, 6},
                 {6, 7, ChipType::HBomb, 1},      {7, 7, ChipType::VBomb, 5},      {8, 7, ChipType::SimpleBomb, 4},
                 {0, 6, ChipType::RainbowBomb, 0}, {1, 6, ChipType::CandyChip, 0},  {2, 6, ChipType::ChamelonChip, 0},
                 {3, 6, ChipType::OreoCracker, 0}, {4, 6, ChipType::BringDown, 0},  {5, 6, ChipType::SimpleChip, 2},
                 {6, 6, ChipType::SimpleChip, 3},  {7, 6, ChipType::SimpleChip, 6}, {8, 6, ChipType::SimpleChip, 1}};
    // The table fills rows 7 and 6 across all nine columns; kinds without a colour carry 0.
    for (const auto& c : chips) b.SetChip(c.x, c.y, c.type, c.colour);
    // Obstacles: a jail over a chip (drawing layer 2), and layer-1 blocks.
    b.SetChip(0, 5, ChipType::SimpleChip, 4);
    // The jail is written to the block layer alone, so the chip set just before stays in the same
    // cell.
    b.blocks(0, 5) = IBlockType::ChocolateJail;
    b.blocks(1, 5) = IBlockType::Crunky_HP2;
    b.blocks(2, 5) = IBlockType::CandyFactory_4;
    b.blocks(3, 5) = IBlockType::Digging_HP2_Collect;
    b.blocks(4, 5) = IBlockType::SpriteDrink_3_HP2;
    b.blocks(5, 5) = IBlockType::NumberChocolate_2;
    b.inOrder(5, 5) = 1;
    b.blocks(6, 5) = IBlockType::NumberChocolate_5;
    b.inOrder(6, 5) = 2;
    b.blocks(7, 5) = IBlockType::Crow;
    b.blocks(8, 5) = IBlockType::Digging_HP1_Treasure_G3;
    // Tiles under the chips.
    for (int x = 0; x < 9; ++x) b.rockCandyTile(x, 0) = x % 2 + 1;
    // Jelly takes columns 0 to 4 and milk 5 to 8, so the two share row 1 without overlapping.
    for (int x = 0; x < 5; ++x) b.jellyTile(x, 1) = true;
    for (int x = 5; x < 9; ++x) b.milkTile(x, 1) = true;
    // Walls, directions, generators, gates, tutorial cells, the safe marker.
    b.wallsH(1, 4) = b.wallsH(2, 4) = true;
    b.wallsV(3, 4) = true;
    b.dropDirection(4, 4) = DropDirection::Right;
    b.dropDirection(5, 4) = DropDirection::Left;
    b.dropLock(5, 4) = true;
    b.dropDirection(6, 4) = DropDirection::Up;
    b.AddGeneratorSpecialDropList(BoardPosition(8, 4));
    b.gateEnterX = 0, b.gateEnterY = 3;
    b.gateExitX = 8, b.gateExitY = 3;
    // The tutorial cells fall on the OreoCracker chip at (3, 6) and the BringDown chip at (4, 6).
    b.tutorial1X = 3, b.tutorial1Y = 6;
    b.tutorial2X = 4, b.tutorial2Y = 6;
    b.safeObsSlot(7, 4) = true;
    // Rails: three linked pieces.
    b.SetRailNextPosition(1, 3, 2, 3);
    b.SetRailNextPosition(2, 3, 3, 3);
    // The links run from 1 to 2 and from 2 to 3. The last piece leads nowhere, so no call names it
    // as a start and its rail flag is set by hand.
    b.rail(3, 3) = true;
    b.railImage(1, 3) = 4;
    b.railImage(2, 3) = 4;
    b.railImage(3, 3) = 2;
    // A tunnel, a ribbon with a knot, yarn with a cloth button.
    b.tunnel(4, 3) = 1;
    b.ribbon(5, 3) = 1;
    b.knot(5, 3) = 2;
    b.ribbon(6, 3) = 3;
    b.yarn(7, 3) = true;
    b.clothButton(7, 3) = 1;
    // Bring-down ends, a rescue figure, two holes.
    b.bringDownGenerator(0, 8) = true;
    b.bringDownGoal(4, 0) = true;
    b.SetRescueBear(0, 2, 2, 1);
    b.slots(8, 2) = false;
    b.slots(7, 2) = false;
    // Turning a slot off leaves the chip layer alone, so the two holes are given empty chips as
    // well.
    b.SetChip(7, 2, ChipType::None, 0);
    b.SetChip(8, 2, ChipType::None, 0);
    return level;
}

bool OpenEditorOn(std::shared_ptr<MapData> level) {
    MapData::main = std::move(level);
    if (UIManager* ui = UIManager::instance.Get()) ui->HideCoinCurrentMenuLayer();
    if (!engine::SceneManager::LoadScene("MapTool", engine::LoadSceneMode::Additive)) return false;
    vantrel::qm::maptool::MapToolManager* manager = vantrel::qm::maptool::MapToolManager::Instance();
    // The manager comes with the scene, so it is fetched only after loading; it is set up before
    // the board data is reset.
    manager->SetUp();
    manager->ResetCurrentBoardData();
    return manager->IsSetUp();
}

}  // namespace maptoolgallery
