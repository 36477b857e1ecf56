// The frame around the board (corner and edge pieces that follow holes and gate openings), the
// glowing borders of moving and turning parts, and the tutorial's framed pair with its hand.
#include <algorithm>
#include <cstdlib>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/PoolManager.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/SpriteRenderer.h"

namespace {
using Kind = BoardManager::BoardOutlineType;

// Colours the sprites under root and accepts null, so the fade can call it even when no outline
// exists.
void Tint(engine::GameObject* root, const engine::Color& c) {
    if (!root) return;
    for (engine::SpriteRenderer* r : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->color = c;
}

// Loads and instantiates a template. A missing one is logged and gives null, so callers skip that
// piece and carry on.
engine::GameObject* Make(const std::string& path) {
    std::shared_ptr<const engine::Template> t = engine::Resources::LoadTemplate(path);
    if (!t) {
        engine::Log::Error("BoardManager: no template \"" + path + "\"");
        return nullptr;
    }
    return engine::Instantiate(t);
}
}  // namespace

// The order of the names is fixed: DrawBoardOutline uses the BoardOutlineType value as the index.
// Adding or moving an enum entry means changing this table in the same way.
const std::array<std::string, 18>& BoardManager::PrefabBoardOutlines() {
    static const std::array<std::string, 18> names{
        "Prefabs/Board/BoardOutline_LT",      "Prefabs/Board/BoardOutline_RoundLT", "Prefabs/Board/BoardOutline_RT",
        "Prefabs/Board/BoardOutline_RoundRT", "Prefabs/Board/BoardOutline_LB",      "Prefabs/Board/BoardOutline_RoundLB",
        "Prefabs/Board/BoardOutline_RB",      "Prefabs/Board/BoardOutline_RoundRB", "Prefabs/Board/BoardOutline_HT",
        "Prefabs/Board/BoardOutline_HB",      "Prefabs/Board/BoardOutline_VL",      "Prefabs/Board/BoardOutline_VR",
        "Prefabs/Board/BoardOutline_LT_RB",   "Prefabs/Board/BoardOutline_RT_LB",   "Prefabs/Board/BoardOutline_LT_Edge",
        "Prefabs/Board/BoardOutline_RT_Edge", "Prefabs/Board/BoardOutline_LB_Edge", "Prefabs/Board/BoardOutline_RB_Edge"};
    return names;
}

// Classifies a corner point, not a cell. Point (x, y) is where cells (x-1, y), (x, y), (x-1, y-1)
// and (x, y-1) meet, with y growing upwards. Which of the four exist decides the piece.
BoardManager::BoardOutlineType BoardManager::GetOutlineType(int x, int y) const {
    // Anything outside the map counts as empty, so the points along the outer rim need no special
    // case.
    auto filled = [this](int sx, int sy) {
        return boardData && sx >= 0 && sy >= 0 && sx < MapData::MaxWidth && sy < MapData::MaxHeight &&
               boardData->slots.InRange(sx, sy) && boardData->slots(sx, sy);
    };
    const bool ul = filled(x - 1, y), ur = filled(x, y), ll = filled(x - 1, y - 1), lr = filled(x, y - 1);
    // One bit per neighbour: upper left 8, upper right 4, lower left 2, lower right 1. At point
    // (0, 0) of a full board only the upper right cell exists, so the mask is 4 and the piece is
    // RoundLB. Along the bottom edge both upper cells exist, giving 12 and HB.
    const int mask = (ul ? 8 : 0) | (ur ? 4 : 0) | (ll ? 2 : 0) | (lr ? 1 : 0);
    switch (mask) {
        case 8: return Kind::RoundRB;
        case 4: return Kind::RoundLB;
        case 2: return Kind::RoundRT;
        case 1: return Kind::RoundLT;
        case 8 | 4: return Kind::HB;
        case 2 | 1: return Kind::HT;
        case 8 | 2: return Kind::VR;
        case 4 | 1: return Kind::VL;
        case 4 | 2: return Kind::LT_RB;
        case 8 | 1: return Kind::RT_LB;
        case 8 | 4 | 2: return Kind::LT;
        case 8 | 4 | 1: return Kind::RT;
        case 8 | 2 | 1: return Kind::LB;
        case 4 | 2 | 1: return Kind::RB;
        // Mask 0 (no cell) and mask 15 (all four cells) have no border running through the point,
        // so no piece is drawn.
        default: return Kind::Null;
    }
}

// Rebuilds the frame from scratch: it classifies each corner point, adjusts for gates and the
// digging target, then places one template per point. The pieces are left transparent, so a fade
// has to follow before the frame can be seen.
void BoardManager::DrawBoardOutline() {
    // The old group is destroyed before the early return, so a call without a level or slots still
    // clears the previous frame.
    if (engine::GameObject* old = BoardOutlineGroup.Get()) Destroy(old);
    BoardOutlineGroup = nullptr;
    if (!slotGroup || !boardData || !MapData::main) return;
    engine::GameObject* group = engine::GameObject::Create("outline");
    group->transform()->SetParent(slotGroup->transform(), false);
    group->transform()->SetLocalPosition({});
    BoardOutlineGroup = group;
    const MapData& level = *MapData::main;
    const bool milk = level.target == GoalTarget::Lollimere;
    const bool digging = level.target == GoalTarget::Digging;
    // The exit gate opens the frame only if another board follows. With 3 sub-maps, index 2 gives
    // 3 >= 3, so the last board keeps its frame closed there.
    const bool lastBoard = CurrentMapIndex + 1 >= level.SubMapCount();
    const int w = boardData->width, h = boardData->height;

    // A gate opens the frame: the rounded corners beside it run on as straight pieces.
    auto openGate = [&](Kind k, int x, int y, int gx, int gy) {
        // Negative gate coordinates mean that there is no gate, and the piece stays as classified.
        if (gx < 0 || gy < 0) return k;
        // Rows are tested before columns, so a gate in a corner cell opens upwards or downwards,
        // not sideways. With h = 9 and a gate at (8, 8), point (9, 9) changes from RoundRT to VR.
        // Pieces that are not rounded corners pass through unchanged.
        if (gy == h - 1) {
            if (x == gx + 1 && y == gy + 1 && k == Kind::RoundRT) return Kind::VR;
            if (x == gx && y == gy + 1 && k == Kind::RoundLT) return Kind::VL;
        } else if (gy == 0) {
            if (x == gx + 1 && y == 0 && k == Kind::RoundRB) return Kind::VR;
            if (x == gx && y == 0 && k == Kind::RoundLB) return Kind::VL;
        } else if (gx == 0) {
            if (x == 0 && y == gy + 1 && k == Kind::RoundLT) return Kind::HT;
            if (x == 0 && y == gy && k == Kind::RoundLB) return Kind::HB;
        } else if (gx == w - 1) {
            if (x == gx + 1 && y == gy + 1 && k == Kind::RoundRT) return Kind::HT;
            if (x == gx + 1 && y == gy && k == Kind::RoundRB) return Kind::HB;
        }
        return k;
    };

    // There is one more corner point than cells in each direction, hence the inclusive bounds: 9
    // by 9 cells have 10 by 10 points.
    for (int x = 0; x <= w; ++x)
        for (int y = 0; y <= h; ++y) {
            Kind kind = GetOutlineType(x, y);
            if (kind == Kind::Null) continue;
            if (milk) {
                kind = openGate(kind, x, y, boardData->gateEnterX, boardData->gateEnterY);
                if (!lastBoard) kind = openGate(kind, x, y, boardData->gateExitX, boardData->gateExitY);
            }
            // rx and ry name the cell the piece is measured from, and ox and oy the way from its
            // centre to the corner point. RoundRB at point (x, y) has its only cell at (x-1, y),
            // so it is moved right and down from there. Inner corners such as LT measure from the
            // empty cell instead, so the anchor need not exist as a slot.
            int rx = x, ry = y;
            float ox = 0, oy = 0;
            const float r = outlineRectObjectOffset, o = outlineRoundObjectOffset;
            switch (kind) {
                case Kind::LT: ry = y - 1, ox = -r, oy = r; break;
                case Kind::RoundLT: ry = y - 1, ox = -o, oy = o; break;
                case Kind::RT: rx = x - 1, ry = y - 1, ox = r, oy = r; break;
                case Kind::RoundRT: rx = x - 1, ry = y - 1, ox = o, oy = o; break;
                case Kind::LB:
                case Kind::RT_LB: ox = -r, oy = -r; break;
                case Kind::RoundLB: ox = -o, oy = -o; break;
                case Kind::RB:
                case Kind::LT_RB: rx = x - 1, ox = r, oy = -r; break;
                case Kind::RoundRB: rx = x - 1, ox = o, oy = -o; break;
                case Kind::HT: ry = y - 1, ox = -outlineStraightHOffsetX, oy = outlineStraightHOffsetY; break;
                case Kind::HB: ox = -outlineStraightHOffsetX, oy = -outlineStraightHOffsetY; break;
                case Kind::VL: ox = -outlineStraightVOffsetX, oy = -outlineStraightVOffsetY; break;
                case Kind::VR: rx = x - 1, ox = outlineStraightVOffsetX, oy = -outlineStraightVOffsetY; break;
                default: break;
            }
            // The position is fixed before the digging swap below. The square edge pieces
            // therefore use the offset of the rounded piece they replace.
            const engine::Vector3 at = GetSlotPosition(rx, ry) + engine::Vector3{ox, oy, 0};
            if (digging) {
                // The scrolling edge of a digging board has square corners.
                switch (kind) {
                    case Kind::RoundLT: kind = Kind::LT_Edge; break;
                    case Kind::RoundRT: kind = Kind::RT_Edge; break;
                    case Kind::RoundLB: kind = Kind::LB_Edge; break;
                    case Kind::RoundRB: kind = Kind::RB_Edge; break;
                    default: break;
                }
            }
            // Null was skipped above, so the kind is a valid index into the name table here.
            engine::GameObject* piece = Make(PrefabBoardOutlines()[static_cast<size_t>(kind)]);
            if (!piece) continue;
            piece->transform()->SetParent(group->transform(), false);
            piece->transform()->SetPosition(at);
            for (engine::SpriteRenderer* sr : piece->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                // Zero alpha hides the piece until Tint gives it a visible colour; Tint also
                // replaces the black with white.
                sr->color = engine::Color(0, 0, 0, 0);
                if (digging) sr->sortingOrder = 0;
            }
        }
}

// Hides the frame at once without destroying it, so a later fade can bring the same pieces back.
void BoardManager::OffBoardOutline() {
    Tint(BoardOutlineGroup.Get(), engine::Color(1, 1, 1, 0));
}

void BoardManager::FadeBoardOutline(bool isFadeIn) {
    // A fade still running is stopped first; otherwise two routines would write different alphas
    // to the same sprites each frame.
    if (outlineFade_) StopCoroutine(outlineFade_);
    outlineFade_ = StartCoroutine([this, isFadeIn] { return ProcessFadeBoardOutline(isFadeIn); });
}

// Moves the frame's alpha between 0 and 1 over outlineFadeTime. The group is read again each
// frame, so a frame rebuilt during a fade is picked up and a removed one is simply skipped.
engine::Routine BoardManager::ProcessFadeBoardOutline(bool isFadeIn) {
    float t = 0;
    do {
        // With a fade time of 0.5, at t = 0.2 a fade in gives 0.4 and a fade out gives 0.6.
        float a = isFadeIn ? t / outlineFadeTime : (outlineFadeTime - t) / outlineFadeTime;
        a = std::clamp(a, 0.0f, 1.0f);
        Tint(BoardOutlineGroup.Get(), engine::Color(1, 1, 1, a));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    } while (t < outlineFadeTime);
    // The last frame lands on the end value, whatever the frame length.
    Tint(BoardOutlineGroup.Get(), engine::Color(1, 1, 1, isFadeIn ? 1.0f : 0.0f));
}

// Returns the sides of cell (x, y) that need a border, as a bit set: those where the neighbour is
// outside the mask or not set in it. In a part two cells wide and one high, the left cell gets
// Left, Top and Bottom, but not Right.
int BoardManager::GetOutlineSideType(const Grid<bool>& mask, int x, int y) {
    auto empty = [&mask](int mx, int my) { return !mask.InRange(mx, my) || !mask(mx, my); };
    int sides = 0;
    if (x == 0 || empty(x - 1, y)) sides |= static_cast<int>(SideCheckFill::Left);
    if (x + 1 == MapData::MaxWidth || empty(x + 1, y)) sides |= static_cast<int>(SideCheckFill::Right);
    if (y == 0 || empty(x, y - 1)) sides |= static_cast<int>(SideCheckFill::Bottom);
    if (y + 1 == MapData::MaxHeight || empty(x, y + 1)) sides |= static_cast<int>(SideCheckFill::Top);
    return sides;
}

// Takes a border effect from the spawner and hangs it on the cell. Without a parent it is returned
// unattached. The rotation is cleared because a reused object may still have the turn of its last
// side.
engine::GameObject* BoardManager::CreateMovableBoardEffect(Slot* parent) {
    engine::GameObject* e = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::MovableBoardEffect);
    if (!e || !parent) return e;
    e->transform()->SetParent(parent->transform(), false);
    e->transform()->SetLocalEulerAngles({});
    return e;
}

// Adds one effect for each side set in sideData. If addLists is given, each effect also gets a
// clean-up function there, which sends it back to the pool.
void BoardManager::DrawOutlineEffect(std::vector<MapDataPartEffect>* addLists, Slot* parentSlot, int sideData) {
    if (sideData == 0 || !parentSlot) return;
    struct Place {
        SideCheckFill side;
        engine::Vector3 at;
        float turn;
    };
    // The effect is drawn for the left side and turned for the others, 34 units from the cell's
    // centre.
    static const Place places[] = {{SideCheckFill::Left, {-34, 0, 0}, 0},
                                   {SideCheckFill::Right, {34, 0, 0}, 180},
                                   {SideCheckFill::Top, {0, 34, 0}, 270},
                                   {SideCheckFill::Bottom, {0, -34, 0}, 90}};
    for (const Place& p : places) {
        if (!(sideData & static_cast<int>(p.side))) continue;
        engine::GameObject* e = CreateMovableBoardEffect(parentSlot);
        if (!e) continue;
        e->transform()->SetLocalPosition(p.at);
        e->transform()->SetLocalEulerAngles({0, 0, p.turn});
        if (addLists) {
            engine::Ref<engine::GameObject> ref = e;
            // The clean-up may run much later, when the object has been destroyed or has already
            // gone back. It holds a reference and checks IsSpawned, so nothing is despawned twice.
            addLists->push_back([ref] {
                if (engine::GameObject* o = ref.Get(); o && engine::PoolManager::IsSpawned(o)) engine::PoolManager::Despawn(o);
            });
        }
    }
}

// Draws the glowing border around a moving part. The part's old effects are cleared first, so
// repeated calls do not stack borders.
void BoardManager::DrawMovingSlotOutlineEffect(MapDataMovingSlot& part) {
    if (!boardData) return;
    part.ClearEffects();
    Grid<bool> mask(MapData::MaxWidth, MapData::MaxHeight, false);
    // A reversed part is drawn at its target position. The origin is the part's upper left cell:
    // from (2, 5) with width 2 and height 3 it covers columns 2 to 3 and rows 5 down to 3.
    const int ox = part.isMoveReverse ? part.targetX : part.startX;
    const int oy = part.isMoveReverse ? part.targetY : part.startY;
    std::vector<std::pair<int, int>> squares;
    for (int c = 0; c < part.width; ++c)
        for (int r = 0; r < part.height; ++r) {
            const int x = ox + c, y = oy - r;
            // A part reaching past the board's edge borders what lies on it.
            if (!mask.InRange(x, y) || !boardData->slots.InRange(x, y)) continue;
            // The mask holds only this part's cells, so the border follows the part and not the
            // board. A hole stays false, which gives the cells beside it a border on that side.
            mask(x, y) = boardData->slots(x, y);
            squares.emplace_back(x, y);
        }
    // Drawing waits until the mask is complete, since the side test looks at neighbours that the
    // first pass may not have reached yet.
    for (auto [x, y] : squares)
        if (Slot* s = GetSlot(x, y)) DrawOutlineEffect(&part.listEffects, s, GetOutlineSideType(mask, x, y));
}

// Draws the same border for a square turning part; a part without a positive size is ignored.
void BoardManager::DrawRotationSlotOutlineEffect(MapDataRotationSlot& part) {
    if (part.size <= 0 || !boardData) return;
    part.ClearEffects();
    Grid<bool> mask(MapData::MaxWidth, MapData::MaxHeight, false);
    // The integer halves find the upper left cell. Size 3 around (4, 4) without isGrid covers
    // columns 3 to 5 and rows 5 down to 3. Size 2 with isGrid has its top one row lower, covering
    // columns 3 to 4 and rows 4 down to 3.
    const int top = part.centerY + part.size / 2 - (part.isGrid ? 1 : 0);
    const int left = part.centerX - part.size / 2;
    std::vector<std::pair<int, int>> squares;
    for (int c = 0; c < part.size; ++c)
        for (int r = 0; r < part.size; ++r) {
            const int x = left + c, y = top - r;
            if (!mask.InRange(x, y) || !boardData->slots.InRange(x, y)) continue;
            mask(x, y) = boardData->slots(x, y);
            squares.emplace_back(x, y);
        }
    for (auto [x, y] : squares)
        if (Slot* s = GetSlot(x, y)) DrawOutlineEffect(&part.listEffects, s, GetOutlineSideType(mask, x, y));
}

// Frames the two tutorial cells and starts the hand that shows the swap. The effect list is only
// emptied here, not destroyed, so RemoveTutorialOutlineEffect has to run before a redraw;
// CreateBoard does this through RemoveBoard.
void BoardManager::DrawTutorialOutlineEffect() {
    objTutorialEffects.clear();
    enabledTutorialOutlineEffect = false;
    if (!boardData) return;
    const int x1 = boardData->tutorial1X, y1 = boardData->tutorial1Y;
    const int x2 = boardData->tutorial2X, y2 = boardData->tutorial2Y;
    // A coordinate of -1 marks a cell that is not set, and then there is no tutorial frame.
    if (x1 == -1 || y1 == -1 || x2 == -1 || y2 == -1) return;
    // Only direct neighbours are framed: (3, 4) and (4, 4) qualify, while diagonal, distant or
    // identical cells do not.
    const bool horizontal = y1 == y2 && std::abs(x1 - x2) == 1;
    const bool vertical = x1 == x2 && std::abs(y1 - y2) == 1;
    if (!horizontal && !vertical) return;
    enabledTutorialOutlineEffect = true;
    // The pair is sorted so that the start is the left or the lower cell, whichever order the map
    // lists them in. The choice of sides below depends on this.
    const bool firstIsStart = x1 < x2 || (x1 == x2 && y1 < y2);
    const int sx = firstIsStart ? x1 : x2, sy = firstIsStart ? y1 : y2;
    const int ex = firstIsStart ? x2 : x1, ey = firstIsStart ? y2 : y1;
    if (engine::GameObject* cursor = Make("Prefabs/Board/TutorialGuideCursor")) {
        if (slotGroup) cursor->transform()->SetParent(slotGroup->transform(), false);
        cursor->transform()->SetPosition(GetSlotPosition(sx, sy));
        cursor->transform()->SetLocalPosition(cursor->transform()->localPosition() + engine::Vector3{10, 10, 0});
        objTutorialGuideCursor = cursor;
    }
    // The two cells framed as one rectangle.
    createTutorialOutlineEffect(sx, sy, Side::Bottom);
    createTutorialOutlineEffect(sx, sy, Side::Left);
    // The side shared by the two cells is left out, leaving six pieces. A flat pair lacks the
    // start's right and the end's left side; an upright pair lacks the start's top and the end's
    // bottom.
    if (horizontal) {
        createTutorialOutlineEffect(sx, sy, Side::Top);
        createTutorialOutlineEffect(ex, ey, Side::Bottom);
    } else {
        createTutorialOutlineEffect(sx, sy, Side::Right);
        createTutorialOutlineEffect(ex, ey, Side::Left);
    }
    createTutorialOutlineEffect(ex, ey, Side::Right);
    createTutorialOutlineEffect(ex, ey, Side::Top);
    // A flat pair is swiped from left to right. For an upright pair the rows are swapped, so the
    // swipe aims at the lower cell and returns to the upper one.
    if (horizontal) StartCoroutine([this, sx, sy, ex, ey] { return doTutorialCursorAnimation(sx, sy, ex, ey); });
    else StartCoroutine([this, sx, sy, ex, ey] { return doTutorialCursorAnimation(sx, ey, ex, sy); });
}

// Adds one edge of the frame as a child of the cell and remembers it for removal. The template
// stands upright, so top and bottom edges are turned by 90 degrees.
void BoardManager::createTutorialOutlineEffect(int x, int y, Side side) {
    engine::Vector3 at{};
    float turn = 0;
    switch (side) {
        case Side::Top: at = {0, 34, 0}, turn = 90; break;
        case Side::Bottom: at = {0, -34, 0}, turn = 90; break;
        case Side::Right: at = {34, 0, 0}; break;
        case Side::Left: at = {-34, 0, 0}; break;
        default: return;
    }
    Slot* cell = GetSlot(x, y);
    if (!cell) return;
    engine::GameObject* e = Make("Prefabs/Board/TutorialOutlineEffect");
    if (!e) return;
    e->transform()->SetParent(cell->transform(), false);
    e->transform()->SetLocalPosition(at);
    e->transform()->SetLocalEulerAngles({0, 0, turn});
    objTutorialEffects.emplace_back(e);
}

// Removes the frame and the hand, and can be called when neither exists. The hand's routine needs
// no separate stop, because its loop ends once its cursor is gone.
void BoardManager::RemoveTutorialOutlineEffect() {
    enabledTutorialOutlineEffect = false;
    for (auto& e : objTutorialEffects)
        if (engine::GameObject* o = e.Get()) Destroy(o);
    objTutorialEffects.clear();
    if (engine::GameObject* c = objTutorialGuideCursor.Get()) Destroy(c);
    objTutorialGuideCursor = nullptr;
}

// Repeats the swipe for as long as its cursor exists: shrink to normal size, move to the end cell,
// grow to 1.3, move back, pause. One round takes 0.7 + 1.0 + 0.2 + 0.74 + 0.2 = 2.84 seconds.
engine::Routine BoardManager::doTutorialCursorAnimation(int startX, int startY, int endX, int endY) {
    // This hand only: a later frame brings its own hand and its own swipe.
    engine::Ref<engine::GameObject> cursor = objTutorialGuideCursor;
    co_await engine::WaitSeconds{0.2f};
    while (cursor) {
        engine::Tweens::Scale(cursor->transform(), 1.0f, 0.2f);
        co_await engine::WaitSeconds{0.7f};
        // The cursor can be destroyed during any wait, so it is checked again after each one
        // before its transform is used.
        if (!cursor) break;
        engine::Tweens::Move(cursor->transform(), GetSlotPosition(endX, endY), 1.0f);
        co_await engine::WaitSeconds{1.0f};
        if (!cursor) break;
        engine::Tweens::Scale(cursor->transform(), 1.3f, 0.2f);
        co_await engine::WaitSeconds{0.2f};
        if (!cursor) break;
        engine::Tweens::Move(cursor->transform(), GetSlotPosition(startX, startY), 0.74f);
        co_await engine::WaitSeconds{0.74f};
        if (!cursor) break;
        co_await engine::WaitSeconds{0.2f};
    }
}
