#include "board/blocks/RailPortal.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/cells/Slot.h"
#include "engine/Random.h"

std::optional<float> RailPortal::LeaveTurn(int c) {
    switch (c) {
        case 2: case 7: case 12: case 14: return 90.0f;
        case 3: case 6: case 9: case 15: return 180.0f;
        case 4: case 8: case 11: case 16: return 0.0f;
        case 1: case 5: case 10: case 13: return 270.0f;
        default: return std::nullopt;
    }
}

std::optional<float> RailPortal::ArriveTurn(int c) {
    switch (c) {
        case 2: case 8: case 9: case 14: return 270.0f;
        case 3: case 7: case 10: case 15: return 0.0f;
        case 4: case 5: case 12: case 16: return 180.0f;
        case 1: case 6: case 11: case 13: return 90.0f;
        default: return std::nullopt;
    }
}

bool RailPortal::IsJump(int x, int y, int nx, int ny) { return std::abs(nx - x) > 1 || std::abs(ny - y) > 1; }

void BoardManager::SetRailSlot() {
    listRailStartSlot.clear();
    if (!boardData) return;
    MapBoardData& d = *boardData;
    std::vector<Slot*> visited;
    auto seen = [&](Slot* s) { return std::find(visited.begin(), visited.end(), s) != visited.end(); };
    int colour = engine::Random::Range(0, 6);
    ContentAssistant* content = ContentAssistant::main.Get();
    auto portal = [&](Slot* cell, std::optional<float> turn) {
        engine::GameObject* p =
            content ? content->GetItem("EffPotal" + chipTypesSimple[static_cast<size_t>(colour % 6)]) : nullptr;
        if (!p) return;
        p->transform()->SetParent(cell->transform(), false);
        p->transform()->SetLocalPosition({0, 0, -1});
        if (turn) p->transform()->SetLocalEulerAngles({0, 0, *turn});
    };
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            Slot* start = GetSlot(x, y);
            if (!start || !d.rail(x, y) || seen(start)) continue;
            listRailStartSlot.push_back(start);
            Slot* cur = start;
            // A loop has at most one step per cell; an open or broken chain ends by itself.
            for (int guard = 0; cur && guard <= width * height; ++guard) {
                const BoardPosition* next = d.dicRailNextPosition.Find(BoardPosition(cur->x, cur->y));
                if (!next) {
                    visited.erase(std::remove(visited.begin(), visited.end(), start), visited.end());
                    break;
                }
                visited.push_back(cur);
                cur->isRailRoad = true;
                Slot* to = GetSlot(next->x, next->y);
                cur->railNextSlot = to;
                if (to && RailPortal::IsJump(cur->x, cur->y, to->x, to->y)) {
                    portal(cur, RailPortal::LeaveTurn(d.railImage(cur->x, cur->y)));
                    portal(to, RailPortal::ArriveTurn(d.railImage(to->x, to->y)));
                    ++colour;
                }
                // Back at the start, or onto a loop already walked: this walk is done.
                if (!to || to == start || seen(to)) break;
                cur = to;
            }
        }
}
