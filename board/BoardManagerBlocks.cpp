// Pieces that span several cells: yarn lines, tunnel walls, rail loops, milk-path gates, the
// ribbon line walks, the fruit-box drag line and the rescue figures.
#include <algorithm>
#include <cmath>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/RescueGingerMan.h"
#include "board/blocks/RailPortal.h"
#include "board/blocks/Ribbon.h"
#include "board/blocks/Yarn.h"
#include "board/cells/Slot.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/SpriteRenderer.h"

namespace {
ContentAssistant* BlockContent() { return ContentAssistant::main.Get(); }

bool Inside(const MapBoardData& d, int x, int y) { return x >= 0 && y >= 0 && x < d.width && y < d.height; }
}  // namespace

// ---- yarn ----

void BoardManager::SetYarnBlocks() {
    // Works in two passes over the sub-board: the first makes the yarn objects of every line, the
    // second links neighbours. Linking must wait, because a line can run into cells whose objects
    // are made later in the first pass.
    if (!boardData) return;
    MapBoardData& d = *boardData;
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            if (d.clothButton(x, y) <= 0 || !d.yarn(x, y)) continue;
            for (Side side : Utils::straightSides) {
                const int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
                if (!Inside(d, nx, ny) || !d.yarn(nx, ny)) continue;
                // The walk starts on the neighbour, which is already one step away, hence the
                // distance of 1. Each line is found from both of its buttons, once in each
                // direction.
                const int distance = FindYarnPath(side, nx, ny, 1);
                if (distance != -1) CreateYarnAndClothButton(side, x, y, distance);
            }
        }
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            auto* button = dynamic_cast<Yarn*>(GetBlock(x, y));
            if (d.clothButton(x, y) <= 0 || !button) continue;
            for (Side side : Utils::straightSides) {
                const int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
                if (!Inside(d, nx, ny)) continue;
                auto* near = dynamic_cast<Yarn*>(GetBlock(nx, ny));
                if (!near) continue;
                button->SetSideYarn(side, near);
                // A neighbour without a button is the middle of a line, so the linking goes on
                // from there. A neighbour with a button ends the line and makes its own links on
                // its own turn in this loop.
                if (near->clothButtonLevel <= 0) LinkYarns(near, side, nx, ny);
            }
        }
}

// With buttons at (1, 2) and (4, 2) and yarn between, the walk to the right enters at (2, 2) with
// distance 1, passes (3, 2) with 2 and returns 3 at (4, 2). The far button needs the yarn flag
// too, unless it is the cell the walk enters on, which the caller has tested.
int BoardManager::FindYarnPath(Side side, int x, int y, int distance) const {
    if (!boardData) return -1;
    const MapBoardData& d = *boardData;
    while (true) {
        if (Inside(d, x, y) && d.clothButton(x, y) > 0) return distance;
        x += Utils::SideOffsetX(side);
        y += Utils::SideOffsetY(side);
        // The bounds test must come before the yarn test, which would otherwise read outside the
        // grid.
        if (!Inside(d, x, y)) return -1;
        ++distance;
        if (!d.yarn(x, y)) return -1;
    }
}

// Covers `distance` cells beginning with the button at (x, y), so the far button is left out:
// distance 3 from (1, 2) to the right handles x = 1, 2 and 3. The walk from the other button
// covers that one and adds the opposite side to the cells between.
void BoardManager::CreateYarnAndClothButton(Side side, int x, int y, int distance) {
    if (distance <= 0 || !boardData) return;
    for (int i = 0; i < distance; ++i, x += Utils::SideOffsetX(side), y += Utils::SideOffsetY(side)) {
        Slot* cell = GetSlot(x, y);
        if (!cell) continue;
        // A cell that already has a block keeps it. Where two lines cross, or the second walk
        // comes by, the existing yarn just gets one more side; a block of another kind gets none,
        // since the cast below gives null.
        if (!cell->GetBlock() && BlockContent()) {
            engine::GameObject* obj = BlockContent()->GetItem("Yarn", cell->transform()->position());
            auto* yarn = obj ? obj->GetComponent<Yarn>() : nullptr;
            if (!yarn) {
                if (obj) {
                    engine::Log::Error("BoardManager: template \"Yarn\" has no Yarn");
                    Destroy(obj);
                }
                // Without a usable template the rest of the line is given up as well, as each
                // further cell would fail the same way.
                return;
            }
            obj->transform()->SetLocalScale({1, 1, 1});
            obj->SetName("Yarn_" + std::to_string(x) + "x" + std::to_string(y));
            obj->transform()->SetParent(cell->transform(), true);
            yarn->blockType = IBlockType::Yarn;
            yarn->slot = cell;
            cell->SetBlock(yarn);
            yarn->Initialize();
            if (boardData->clothButton(x, y) > 0) yarn->CreateClothButton(boardData->clothButton(x, y));
        }
        if (auto* yarn = dynamic_cast<Yarn*>(cell->GetBlock())) yarn->CreateYarn(side);
    }
}

// (x, y) must be the cell of curYarn. Links are set in the direction of `side` only; the way back
// is linked by the walk from the button at the other end. The walk stops after linking to a
// button, at a cell without yarn or at the edge.
void BoardManager::LinkYarns(Yarn* curYarn, Side side, int x, int y) {
    if (!boardData) return;
    while (curYarn) {
        x += Utils::SideOffsetX(side);
        y += Utils::SideOffsetY(side);
        if (!Inside(*boardData, x, y)) return;
        auto* next = dynamic_cast<Yarn*>(GetBlock(x, y));
        if (!next) return;
        curYarn->SetSideYarn(side, next);
        if (next->clothButtonLevel > 0) return;
        curYarn = next;
    }
}

// ---- tunnels ----

namespace {
// The tube over a tunnel cell, once per cell: a straight piece or a bend open to the bottom
// and the left, turned to the code's open sides.
void ShowTunnel(Slot* s, int code) {
    if (code < 1 || code > 6 || !BlockContent()) return;
    // The prefix test matches both the straight piece and the bend, so a repeated call adds no
    // second tube to the cell.
    for (int i = 0; i < s->transform()->childCount(); ++i)
        if (s->transform()->GetChild(i)->gameObject()->name().rfind("Tunnel", 0) == 0) return;
    // Indexed by code - 1. Code 5 closes left and bottom, so the bend, open to bottom and left
    // when unturned, is turned by 180 to open to top and right.
    static const float turns[] = {0, 90, 0, 90, 180, -90};
    engine::GameObject* tube = BlockContent()->GetItem(code <= 2 ? "Tunnel" : "TunnelBend");
    if (!tube) return;
    tube->transform()->SetParent(s->transform(), false);
    tube->transform()->SetLocalPosition({0, 0, -1});
    tube->transform()->SetLocalEulerAngles({0, 0, turns[code - 1]});
}
}  // namespace

void BoardManager::RefreshTunnelWall() {
    if (!boardData) return;
    for (Slot* s : AllSlots()) {
        if (!boardData->tunnel.InRange(s->x, s->y)) continue;
        const int code = boardData->tunnel(s->x, s->y);
        if (code == 0) continue;
        // Any code but 0 closes all four diagonals, so nothing passes a tunnel cell cornerwise.
        // The switch then closes two straight sides and leaves the other two as the way through:
        // code 3 closes top and right and stays open to the left and the bottom.
        for (Side d : {Side::TopLeft, Side::TopRight, Side::BottomLeft, Side::BottomRight}) s->SetWall(d);
        ShowTunnel(s, code);
        switch (code) {
            case 1: s->SetWall(Side::Top), s->SetWall(Side::Bottom); break;
            case 2: s->SetWall(Side::Left), s->SetWall(Side::Right); break;
            case 3: s->SetWall(Side::Top), s->SetWall(Side::Right); break;
            case 4: s->SetWall(Side::Top), s->SetWall(Side::Left); break;
            case 5: s->SetWall(Side::Left), s->SetWall(Side::Bottom); break;
            case 6: s->SetWall(Side::Right), s->SetWall(Side::Bottom); break;
            default: break;
        }
    }
}

// ---- rails ----

void BoardManager::SetRailSlot() {
    listRailStartSlot.clear();
    if (!boardData) return;
    MapBoardData& d = *boardData;
    // Shared by all walks, so that a cell reached in an earlier loop does not start a loop of its
    // own.
    std::vector<Slot*> visited;
    auto seen = [&](Slot* s) { return std::find(visited.begin(), visited.end(), s) != visited.end(); };
    // The portal colour starts at random and moves on after each jump, so both ends of a jump
    // match and the next jump differs. Starting from 4, the jumps use B, P, then R.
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
                // The data gives the next cell by position. A walk with no entry to follow stops
                // here, before the current cell is marked as rail.
                const BoardPosition* next = d.dicRailNextPosition.Find(BoardPosition(cur->x, cur->y));
                if (!next) {
                    visited.erase(std::remove(visited.begin(), visited.end(), start), visited.end());
                    break;
                }
                visited.push_back(cur);
                cur->isRailRoad = true;
                Slot* to = GetSlot(next->x, next->y);
                // The link is stored even when null, which is the case when the next position has
                // no cell; the walk then ends below.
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

// ---- milk-path gates ----

Side BoardManager::GetGateDirection(int gateX, int gateY) const {
    // Rows are tested before columns, so a corner counts as bottom or top: (0, 0) gives Bottom.
    // Whatever lies on none of the first three edges gives Right.
    const int h = boardData ? boardData->height : height;
    if (gateY == 0) return Side::Bottom;
    if (gateY == h - 1) return Side::Top;
    if (gateX == 0) return Side::Left;
    return Side::Right;
}

void BoardManager::GenerateLollimereGate() {
    if (!boardData || !MapData::main) return;
    MapBoardData& d = *boardData;
    // Setting the exit to -1 in the board data makes the test further down return before an exit
    // gate is made.
    if (CurrentMapIndex + 1 == MapData::main->SubMapCount()) {
        // The last path ends on the board.
        d.gateExitX = -1;
        d.gateExitY = -1;
    }
    if (d.gateEnterX == d.gateExitX && d.gateEnterY == d.gateExitY) return;
    // Puts a gate 68 units outside its edge cell and turns it to that edge; on the left edge, away
    // from the corners, it moves left and turns by 90. The edges are tested in the same order as
    // in GetGateDirection, so both agree on corners. Returns false without a gate or a cell, and
    // the enter gate then gets no fill.
    auto place = [&](engine::GameObject* gate, int gx, int gy) -> bool {
        Slot* cell = GetSlot(gx, gy);
        if (!gate || !cell) return false;
        if (slotGroup) gate->transform()->SetParent(slotGroup->transform(), false);
        engine::Vector3 pos = cell->transform()->position();
        float turn = 0;
        if (gy == 0) pos.y -= arrowOffset, turn = 180;
        else if (gy == d.height - 1) pos.y += arrowOffset;
        else if (gx == 0) pos.x -= arrowOffset, turn = 90;
        else if (gx == d.width - 1) pos.x += arrowOffset, turn = -90;
        gate->transform()->SetPosition(pos);
        gate->transform()->SetLocalEulerAngles({0, 0, turn});
        return true;
    };
    // A gate from an earlier call is destroyed first, so that building again does not leave two in
    // place.
    if (engine::GameObject* old = objLollimereGateEnter.Get()) Destroy(old);
    objLollimereGateEnter = BlockContent() ? BlockContent()->GetItem("LollimereGate") : nullptr;
    if (place(objLollimereGateEnter.Get(), d.gateEnterX, d.gateEnterY)) StartEffectLollimereGateFillMilk(true);
    if (d.gateExitX == -1 || d.gateExitY == -1) return;
    if (engine::GameObject* old = objLollimereGateExit.Get()) Destroy(old);
    if (engine::GameObject* old = objLollimereGateExitArrow.Get()) Destroy(old);
    objLollimereGateExit = BlockContent() ? BlockContent()->GetItem("LollimereGate") : nullptr;
    if (engine::GameObject* exit = objLollimereGateExit.Get()) {
        objLollimereGateExitArrow = BlockContent()->GetItem("Eff_straw_arrow2");
        if (engine::GameObject* arrow = objLollimereGateExitArrow.Get()) {
            // As a child of the exit gate the arrow follows it when `place` moves and turns the
            // gate afterwards. It stays until the fill of the exit gate starts.
            arrow->transform()->SetParent(exit->transform(), false);
            arrow->transform()->SetLocalPosition({0, 0, 0});
            arrow->transform()->SetLocalEulerAngles({0, 0, 180});
        }
    }
    // The enter gate has its one fill already; the exit gate gets its own when the milk
    // reaches it.
    place(objLollimereGateExit.Get(), d.gateExitX, d.gateExitY);
}

void BoardManager::StartEffectLollimereGateFillMilk(bool isEnterGate) {
    // The arrow goes as soon as the exit gate is to be filled, even if no fill effect can be made.
    if (!isEnterGate)
        if (engine::GameObject* arrow = objLollimereGateExitArrow.Get()) {
            Destroy(arrow);
            objLollimereGateExitArrow = nullptr;
        }
    engine::GameObject* target = isEnterGate ? objLollimereGateEnter.Get() : objLollimereGateExit.Get();
    if (!target || !BlockContent()) return;
    engine::GameObject* fill = BlockContent()->GetItem("Eff_QMmode_fillmilk");
    if (!fill) return;
    fill->transform()->SetParent(target->transform(), false);
    fill->transform()->SetLocalPosition({0, 0, 0});
    fill->transform()->SetLocalScale({1, 1, 1});
    fill->transform()->SetLocalEulerAngles({0, 0, isEnterGate ? 0.0f : 180.0f});
}

// ---- ribbon lines ----

bool BoardManager::CheckCanRemoveRibbonBlock(int, int, Ribbon* start) const {
    if (!start) return false;
    // Walks outward from both ends of the start piece. Remembering the piece just left lets
    // GetOtherRibbon give the onward one, whichever way that piece stores its links. A walk ends
    // at the end of the line or, on a closed line, back at the start. The start's own knot is not
    // tested, and a piece without neighbours gives true.
    for (Ribbon* first : {start->prevRibbon.Get(), start->nextRibbon.Get()}) {
        const Ribbon* from = start;
        for (Ribbon* r = first; r && r != start;) {
            if (r->knotLevel > 0) return false;
            Ribbon* next = r->GetOtherRibbon(from);
            from = r;
            r = next;
        }
    }
    return true;
}

void BoardManager::ReplaceRibbonLink(int, int, Ribbon* start) {
    if (!start) return;
    // Two walks move outward in step, one piece each per round. On the prev side every piece gets
    // its nextRibbon towards the start, on the next side its prevRibbon, so the line ends up
    // reading in one direction even if its pieces were linked in mixed order.
    engine::Ref<Ribbon> p = start->prevRibbon, n = start->nextRibbon;
    engine::Ref<Ribbon> pFrom = start, nFrom = start;
    while (p.Get() || n.Get()) {
        Ribbon* pr = p.Get();
        Ribbon* nr = n.Get();
        // A knot met by either walk stops both, before the pieces of this round are changed.
        if ((pr && pr->knotLevel > 0) || (nr && nr->knotLevel > 0)) return;
        // On a closed line with an odd number of other pieces both walks meet on one. In a ring of
        // S, A, B, C starting at S, they take A and C first, then both reach B, whose links are
        // cleared.
        if (pr && pr == nr) {
            pr->prevRibbon = nullptr;
            pr->nextRibbon = nullptr;
            return;
        }
        if (pr) {
            // The onward piece must be read before the two links it comes from are overwritten.
            Ribbon* onward = pr->GetOtherRibbon(pFrom.Get());
            pr->nextRibbon = pFrom;
            pr->prevRibbon = onward;
            pFrom = pr;
            p = onward;
            // A closed line comes back round to where it started.
            if (onward == start) p = nullptr;
        }
        if (nr) {
            Ribbon* onward = nr->GetOtherRibbon(nFrom.Get());
            nr->prevRibbon = nFrom;
            nr->nextRibbon = onward;
            nFrom = nr;
            n = onward;
            if (onward == start) n = nullptr;
        }
    }
}

// ---- fruit-box drag line ----

float BoardManager::FruitBoxDragLineAngle(const engine::Vector3& from, const engine::Vector3& to) {
    float dx = to.x - from.x, dy = to.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return 0;
    dx /= len;
    dy /= len;
    // The exact comparison works because a zero dy leaves dx / len at 1 or -1. The diagonals need
    // a tolerance, as their unit parts are rounded.
    if (dy == 0 && (dx == 1 || dx == -1)) return 90;
    const float diag = 1.0f / std::sqrt(2.0f);
    auto near = [&](float ux, float uy) { return std::hypot(dx - ux, dy - uy) <= 0.1f; };
    // From (0, 0) to (68, 68) the unit direction is about (0.707, 0.707), which gives -45.
    // Vertical lines, and directions more than 0.1 away from a diagonal, fall through to 0.
    if (near(diag, diag) || near(-diag, -diag)) return -45;
    if (near(-diag, diag) || near(diag, -diag)) return 45;
    return 0;
}

engine::GameObject* BoardManager::GetNewFruitBoxDragLine(const engine::Vector3& from, const engine::Vector3& to) {
    std::shared_ptr<const engine::Template> t = engine::Resources::LoadTemplate("Prefabs/Board/DragLine");
    if (!t) {
        engine::Log::Error("BoardManager: no \"DragLine\" template");
        return nullptr;
    }
    engine::GameObject* line = engine::Instantiate(*t);
    if (!line) return nullptr;
    float dx = to.x - from.x, dy = to.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A zero length is not divided by; the line then stays on `from`. Otherwise it sits 34 units
    // along the way: from (0, 0) to (68, 0) it stands at (34, 0), turned by 90.
    if (len > 0) dx /= len, dy /= len;
    line->transform()->SetPosition({from.x + dx * 34.0f, from.y + dy * 34.0f, from.z});
    line->transform()->SetLocalEulerAngles({0, 0, FruitBoxDragLineAngle(from, to)});
    return line;
}

// ---- rescue figures ----

void BoardManager::GenerateRescueGingerMen() {
    // Figures of an earlier build go first, so this can run again on the same sub-board.
    RemoveRescueGingerMen();
    if (!boardData) return;
    // The anchors come first: the footprints written below would read as anchors too.
    std::vector<std::pair<int, int>> anchors;
    for (int y = 0; y < boardData->height; ++y)
        for (int x = 0; x < boardData->width; ++x)
            // A cell written by an earlier build of this sub-board is no anchor.
            if (boardData->rescueGinerManSize(x, y) != RescueGingerManSize::Null &&
                boardData->rescueGingerManSubPosX(x, y) == 0 && boardData->rescueGingerManSubPosY(x, y) == 0)
                anchors.emplace_back(x, y);
    // Every cell of a figure knows its figure and its place in it: right and down from the anchor.
    for (auto [x, y] : anchors) {
        const RescueGingerManSize size = boardData->rescueGinerManSize(x, y);
        for (int i = 0; i < RescueGingerManSizeWidth(size); ++i)
            for (int k = 0; k < RescueGingerManSizeHeight(size); ++k) {
                // Parts of a footprint beyond the grid are skipped. A figure two wide and one high
                // at (4, 5) writes place (0, 0) at (4, 5) and (1, 0) at (5, 5).
                if (!boardData->rescueGinerManSize.InRange(x + i, y - k)) continue;
                boardData->rescueGinerManSize(x + i, y - k) = size;
                boardData->rescueGingerManSubPosX(x + i, y - k) = i;
                boardData->rescueGingerManSubPosY(x + i, y - k) = k;
            }
    }
    for (auto [x, y] : anchors) {
        const RescueGingerManSize size = boardData->rescueGinerManSize(x, y);
        // An anchor without a cell gets no figure, though its footprint has been written to the
        // data. The group is made with the first figure, so a sub-board without figures has none.
        if (!GetSlot(x, y)) continue;
        if (!rescueGingerManGroup) rescueGingerManGroup = engine::GameObject::Create("RescueGingerMen");
        engine::GameObject* obj = engine::GameObject::Create("RescueGingerMan" + RescueGingerMan::Key(x, y));
        obj->transform()->SetParent(rescueGingerManGroup->transform());
        auto* figure = obj->AddComponent<RescueGingerMan>();
        figure->size = size;
        figure->anchorX = x;
        figure->anchorY = y;
        // Centred over its patch.
        const engine::Vector3 a = GetSlotPosition(x, y);
        // The anchor is the top left cell, so the centre lies half of the remaining cells right
        // and down: a patch 2 wide and 4 high moves by 0.5 and 1.5 cell steps.
        const float w = static_cast<float>(figure->Width() - 1), h = static_cast<float>(figure->Height() - 1);
        obj->transform()->SetPosition(a + engine::Vector3{w * slotoffset * 0.5f, -h * slotoffset * 0.5f, 0});
        // The figure is drawn upright and laid on its side for a wide patch; it shows
        // between the cell background and the covers over it.
        engine::GameObject* art = engine::GameObject::Create("Figure");
        art->transform()->SetParent(obj->transform(), false);
        auto* sr = art->AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Sprite::Named("Art/Board/rescue_figure");
        sr->sortingOrder = 1;
        const bool wide = figure->Width() > figure->Height();
        const float across = static_cast<float>(std::min(figure->Width(), figure->Height())) * slotoffset - 8;
        const float along = static_cast<float>(std::max(figure->Width(), figure->Height())) * slotoffset - 8;
        // The width is held to half the length. If slotoffset were 70, a 2 by 3 patch would give
        // 132 across and 202 along, so the picture would be 101 by 202.
        sr->size = {std::min(across, along * 0.5f), along};
        if (wide) art->transform()->SetLocalEulerAngles({0, 0, 90});
        ObjRescueGingerMan[RescueGingerMan::Key(x, y)] = obj;
    }
}

// The figures are children of the group and go with it; the table is cleared so that it keeps no
// entries for them.
void BoardManager::RemoveRescueGingerMen() {
    if (engine::GameObject* g = rescueGingerManGroup.Get()) Destroy(g);
    rescueGingerManGroup = nullptr;
    ObjRescueGingerMan.clear();
}
