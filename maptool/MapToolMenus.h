#pragma once
// The editor's menu types and the names the level model's callers know them by. The menus
// themselves are built with the editor's menu bar; what lives here is the part the grid, the
// palette and the level model use. The definitions stay in board/level: these are aliases.
#include <array>
#include <string>

#include "board/level/MapData.h"
#include "board/level/MapDataGeneratorDrop.h"
#include "board/level/MapDataMovingSlot.h"
#include "maptool/MapToolGeneratorMenu.h"

namespace vantrel::qm::maptool {

class MapToolMainMenu {
public:
    // The palette a key belongs to; Drop and Mode have no cell action.
    enum class MenuType { Drop = 0, Slot = 1, Direction = 2, Block = 3, Obstacle = 4, Mode = 5, Collect = 6 };
};


}  // namespace vantrel::qm::maptool
