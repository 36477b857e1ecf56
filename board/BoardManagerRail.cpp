// Rails: closed loops of cells, each cell linked to the next; one start cell per loop is
// listed for the rail step.
#include <algorithm>

#include "board/BoardManager.h"
#include "board/cells/Slot.h"

void BoardManager::SetRailSlot() {
    listRailStartSlot.clear();
    if (!boardData) return;
    std::vector<Slot*> visited;
    auto seen = [&visited](Slot* s) { return std::find(visited.begin(), visited.end(), s) != visited.end(); };
    for (int x = 0; x < boardData->width; ++x)
        for (int y = 0; y < boardData->height; ++y) {
            Slot* start = GetSlot(x, y);
            if (!start || !boardData->rail.InRange(x, y) || !boardData->rail(x, y) || seen(start)) continue;
            listRailStartSlot.emplace_back(start);
            Slot* cell = start;
            while (cell) {
                const BoardPosition* next = boardData->dicRailNextPosition.Find(BoardPosition(cell->x, cell->y));
                if (!next) {
                    // A rail that does not go on is no loop: its start is walked again later.
                    visited.erase(std::remove(visited.begin(), visited.end(), start), visited.end());
                    break;
                }
                visited.push_back(cell);
                cell->isRailRoad = true;
                Slot* following = GetSlot(next->x, next->y);
                cell->railNextSlot = following;
                // Back at the start, or onto a loop already walked: this walk is done.
                if (!following || following == start || seen(following)) break;
                cell = following;
            }
        }
}
