/*
 * Rolls a 3 x 3 candy from the mix cell straight to the board edge, crushing what it covers.
 * Rolling takes over the two held cells and raises the session's rolling count, PreRollingProcess
 * crushes the starting square, and RollingProcess moves the centre cell by cell, pausing gravity
 * under the leading edge and releasing it behind the trailing one. The normal ways out go through
 * Finish, which gives everything back once; OnDespawned does the cleanup when the effect is taken
 * away mid-roll. The flags finished_ and raisedRolling_ keep the two from undoing the same thing
 * twice.
 */
#include "board/mix/LargeCandyMixEffect.h"

#include <algorithm>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGravity.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(LargeCandyMixEffect);

namespace {
using Offsets = LargeCandyMixEffect::Offsets;
int StepToward(int from, int to) { return to > from ? 1 : (to < from ? -1 : 0); }
// The check keeps an object that has already gone back to the pool from being despawned again.
void DespawnIfSpawned(engine::GameObject* obj) {
    if (obj && engine::PoolManager::IsSpawned(obj)) engine::PoolManager::Despawn(obj);
}

// Edge cells as offsets from the centre cell. Sizes 3 and 5 are symmetric, reaching 1 and 2 cells
// out. Size 4 has no middle cell, so its box spans x from -2 to 1 and y from -1 to 2, which is why
// its right edge is at 1 and its left edge at -2.
const Offsets kRight5{{2, 2}, {2, 1}, {2, 0}, {2, -1}, {2, -2}}, kRight4{{1, 2}, {1, 1}, {1, 0}, {1, -1}},
    kRight3{{1, 1}, {1, 0}, {1, -1}};
const Offsets kLeft5{{-2, 2}, {-2, 1}, {-2, 0}, {-2, -1}, {-2, -2}}, kLeft4{{-2, 2}, {-2, 1}, {-2, 0}, {-2, -1}},
    kLeft3{{-1, 1}, {-1, 0}, {-1, -1}};
const Offsets kTop5{{-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}}, kTop4{{-2, 2}, {-1, 2}, {0, 2}, {1, 2}},
    kTop3{{-1, 1}, {0, 1}, {1, 1}};
const Offsets kBottom5{{-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}}, kBottom4{{-2, -1}, {-1, -1}, {0, -1}, {1, -1}},
    kBottom3{{-1, -1}, {0, -1}, {1, -1}};
const Offsets kNone{};

Side Opposite(Side s) {
    switch (s) {
        case Side::Top: return Side::Bottom;
        case Side::Bottom: return Side::Top;
        case Side::Right: return Side::Left;
        case Side::Left: return Side::Right;
        default: return s;
    }
}
}  // namespace

// A size other than 3 or 4 gets the five-cell edge, and a side that is not one of the four
// directions gets an empty list. The references point to constants of this file and stay valid.
const Offsets& LargeCandyMixEffect::LeadingEdge(Side side, int size) {
    const int k = size == 3 ? 3 : (size == 4 ? 4 : 5);
    switch (side) {
        case Side::Right: return k == 3 ? kRight3 : (k == 4 ? kRight4 : kRight5);
        case Side::Left: return k == 3 ? kLeft3 : (k == 4 ? kLeft4 : kLeft5);
        case Side::Top: return k == 3 ? kTop3 : (k == 4 ? kTop4 : kTop5);
        case Side::Bottom: return k == 3 ? kBottom3 : (k == 4 ? kBottom4 : kBottom5);
        default: return kNone;
    }
}

// The trailing edge is the leading edge of the opposite direction: rolling right at size 3,
// `order` is the column at +1 and `orderMirror` the one at -1.
void LargeCandyMixEffect::SetOrderRollingMoveBlock(Side sideDirection, Offsets& order, Offsets& orderMirror) const {
    order = LeadingEdge(sideDirection, size);
    orderMirror = LeadingEdge(Opposite(sideDirection), size);
}

void LargeCandyMixEffect::OnSpawned() {
    BombMixEffect::OnSpawned();
    holdingSlotA = holdingSlotB = {};
    IsPaintedJelly = false;
    listTrampledSlotGravity.clear();
    objRollingCandy = {};
    rollingSound = {};
    size = 3;
    startSlotX = startSlotY = 0;
    raisedRolling_ = false;
    // Nothing is held until Rolling runs, so a despawn before that must skip the cleanup.
    finished_ = true;
}

void LargeCandyMixEffect::OnDespawned() {
    // Taken away mid-roll (a board reset): what it holds is still given back.
    if (!finished_) {
        finished_ = true;
        for (const auto& ref : listTrampledSlotGravity)
            if (Slot* s = ref.Get()) s->ResumeGravity();
        listTrampledSlotGravity.clear();
        DespawnIfSpawned(objRollingCandy.Get());
        objRollingCandy = {};
        if (rollingSound) rollingSound->Stop();
        rollingSound = {};
        // Lowers the count only if this effect raised it, and not below 0.
        if (raisedRolling_)
            if (PieceSession* g = PieceSession::Current(); g && g->rolling > 0) --g->rolling;
        raisedRolling_ = false;
    }
    BombMixEffect::OnDespawned();
}

void LargeCandyMixEffect::Rolling(Side sideDirection, Slot* a, Slot* b) {
    holdingSlotA = a;
    holdingSlotB = b;
    // Set before the first possible Finish, which does nothing while finished_ is true and would
    // leave the two cells paused.
    finished_ = false;
    Slot* s = GetSlot();
    if (!s) {
        Finish();
        return;
    }
    // The start cell and its paint are copied here, before ParentRemove; the coroutines work from
    // these fields and not from GetSlot.
    startSlotX = s->x;
    startSlotY = s->y;
    IsPaintedJelly = s->IsPaintedJelly;
    if (PieceSession* g = PieceSession::Current()) {
        ++g->rolling;
        raisedRolling_ = true;
    }
    ParentRemove();
    StartCoroutine([this, sideDirection]() { return PreRollingProcess(sideDirection); });
    SoundSFX::PlayCap(SFXIndex::CandyBombStart);
    rollingSound = SoundSFX::Play(SFXIndex::CandyBombCandyBombMixRollingLoop, true);
}

// Crushes one cell and pauses its gravity; false when there is no cell at that place. Each cell
// enters the list once, however often the candy covers it, and stays there after the trailing edge
// has released it, so Finish releases it again.
bool LargeCandyMixEffect::Trample(int x, int y) {
    PieceBoard* board = PieceBoard::Main();
    Slot* s = board && board->IsInvalidCoordi(x, y) ? board->GetSlot(x, y) : nullptr;
    if (!s) return false;
    Tell(board->steps.slotCrush, x, y, false, ScoreType::Match3, true, 0, id, Side::Null, IsPaintedJelly, -1);
    if (std::none_of(listTrampledSlotGravity.begin(), listTrampledSlotGravity.end(),
                     [s](const engine::Ref<Slot>& r) { return r.Get() == s; }))
        listTrampledSlotGravity.emplace_back(s);
    s->PauseGravity(0);
    return true;
}

// Picks up paint from the covered cells. The flag is only ever raised here, so after touching one
// painted cell the candy passes paint on with all later crushes. That's why it is called before
// the crushes of the same cells.
void LargeCandyMixEffect::CheckJelly(const Offsets& offsets, int cx, int cy) {
    if (!MapData::main || MapData::main->target != GoalTarget::Jelly) return;
    PieceBoard* board = PieceBoard::Main();
    if (!board) return;
    for (const auto& [dx, dy] : offsets)
        if (Slot* s = board->GetSlot(cx + dx, cy + dy); s && s->IsPaintedJelly) IsPaintedJelly = true;
}

namespace {
Offsets Square() {
    Offsets out;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = 1; dy >= -1; --dy) out.emplace_back(dx, dy);
    return out;
}
}  // namespace

engine::Routine LargeCandyMixEffect::PreRollingProcess(Side side) {
    const engine::Vector3 pos = transform()->position();
    if (engine::GameObject* make = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::LargeCandyMake)) {
        make->transform()->SetPosition({pos.x, pos.y, pos.z - 1});
        engine::PoolManager::Despawn(make, 0.5f);
    }
    co_await engine::WaitSeconds{0.3f};
    // The two swapped cells are released first; where the starting square covers them, Trample
    // pauses them again and puts them on the list.
    ReleaseCell(holdingSlotA.Get());
    ReleaseCell(holdingSlotB.Get());
    const Offsets square = Square();
    CheckJelly(square, startSlotX, startSlotY);
    co_await engine::NextFrame{};
    for (const auto& [dx, dy] : square) Trample(startSlotX + dx, startSlotY + dy);
    co_await engine::WaitSeconds{0.2f};
    objRollingCandy = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::LargeCandyRolling);
    if (!objRollingCandy) {
        engine::Log::Warning("LargeCandyMixEffect: the pool has no LargeCandyRolling");
        // Without the rolling object the mix ends after its starting square, and Finish still
        // returns the cells and the rolling count.
        Finish();
        co_return;
    }
    objRollingCandy->transform()->SetPosition(pos);
    objRollingCandy->transform()->SetLocalScale({1, 1, 1});
    co_await RollingProcess(side);
}

engine::Routine LargeCandyMixEffect::RollingProcess(Side side) {
    PieceBoard* board = PieceBoard::Main();
    const int w = board && board->boardData ? board->boardData->width : 0;
    const int h = board && board->boardData ? board->boardData->height : 0;
    int cx = startSlotX, cy = startSlotY;
    int tx = cx, ty = cy;
    constexpr int D = MapData::MaxWidth;
    float angle = 0;
    switch (side) {
        // The centre stops one cell short of the edge so that the 3 x 3 body stays on the board.
        // On a board 9 wide a roll to the right ends at x = 7 at the latest, with the leading
        // column at 8; to the left or down the limit is 1.
        case Side::Top: ty = std::min(h - 2, cy + D); break;
        case Side::Bottom: ty = std::max(1, cy - D); angle = 180; break;
        case Side::Right: tx = std::min(w - 2, cx + D); angle = -90; break;
        case Side::Left: tx = std::max(1, cx - D); angle = 90; break;
        default:
            // No straight way to roll: ends here, everything given back.
            Finish();
            co_return;
    }
    if (engine::GameObject* roll = objRollingCandy.Get()) {
        engine::Transform* pic = roll->transform();
        if (auto* r = roll->GetComponentInChildren<engine::SpriteRenderer>(false)) pic = r->transform();
        pic->SetLocalEulerAngles({0, 0, angle});
    }
    // Started on the far edge: the clamp puts the target behind the start.
    const bool stopRolling = (side == Side::Top && ty < cy) || (side == Side::Bottom && ty > cy) ||
                             (side == Side::Right && tx < cx) || (side == Side::Left && tx > cx);
    Offsets lead, trail;
    SetOrderRollingMoveBlock(side, lead, trail);
    while (!stopRolling && (cx != tx || cy != ty)) {
        const int ox = cx, oy = cy;
        cx += StepToward(cx, tx);
        cy += StepToward(cy, ty);
        // Fetched anew on every step, because the board may be gone after a wait.
        board = PieceBoard::Main();
        if (!board) break;
        if (engine::GameObject* roll = objRollingCandy.Get()) {
            const engine::Vector3 p = board->GetSlotPosition(cx, cy);
            // The move lasts as long as the wait below, so the candy arrives as its leading edge
            // is crushed.
            engine::Tweens::Move(roll->transform(), {p.x, p.y, p.z - 1}, RollingMoveDelay).SetEase(engine::Ease::Linear);
        }
        if (engine::Camera* cam = engine::Camera::main())
            engine::Tweens::ShakePosition(cam->transform(), 0.2f, 0.1f, 10, 90.0f, false, true);
        co_await engine::WaitSeconds{RollingMoveDelay};
        CheckJelly(lead, cx, cy);
        // The leading edge is taken from the new centre and the trailing edge from the old one.
        // Rolling right from x = 4 to 5 crushes column 6 and releases column 3, the one the body
        // has just left.
        for (const auto& [dx, dy] : lead) Trample(cx + dx, cy + dy);
        board = PieceBoard::Main();
        for (const auto& [dx, dy] : trail)
            if (Slot* s = board ? board->GetSlot(ox + dx, oy + dy) : nullptr) ReleaseCell(s);
    }
    const Offsets square = Square();
    CheckJelly(square, cx, cy);
    co_await engine::NextFrame{};
    board = PieceBoard::Main();
    // The closing crush of the square calls slotCrush directly instead of Trample, so no further
    // cells are paused just before Finish releases them.
    if (!stopRolling && board)
        for (const auto& [dx, dy] : square) {
            const int x = cx + dx, y = cy + dy;
            if (board->IsInvalidCoordi(x, y) && board->GetSlot(x, y))
                Tell(board->steps.slotCrush, x, y, false, ScoreType::Match3, true, 0, id, Side::Null,
                     IsPaintedJelly, -1);
        }
    Finish();
}

void LargeCandyMixEffect::Finish() {
    if (finished_) return;
    // Set before the rest, so that a despawn caused by ReturnToPool finds nothing left to clean up
    // in OnDespawned.
    finished_ = true;
    for (const auto& ref : listTrampledSlotGravity) ReleaseCell(ref.Get());
    listTrampledSlotGravity.clear();
    ReleaseCell(holdingSlotA.Get());
    ReleaseCell(holdingSlotB.Get());
    engine::Vector3 at = transform()->position();
    if (engine::GameObject* roll = objRollingCandy.Get()) {
        // Read before the despawn, so the closing effect appears where the candy stopped; if there
        // was no rolling object, it appears at the mix itself.
        at = roll->transform()->position();
        DespawnIfSpawned(roll);
    }
    objRollingCandy = {};
    SlotGravity::Reshading();
    if (engine::GameObject* fx = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::LargeCandyCrush)) {
        fx->transform()->SetPosition(at);
        engine::PoolManager::Despawn(fx, 0.6f);
    }
    PieceSession* g = PieceSession::Current();
    if (raisedRolling_ && g && g->rolling > 0) --g->rolling;
    raisedRolling_ = false;
    // Runs after the rolling count has been lowered, so the session no longer counts this roll at
    // that point.
    if (g) g->EventCounter();
    if (rollingSound) rollingSound->Stop();
    rollingSound = {};
    SoundSFX::PlayCap(SFXIndex::CandyBombCandyBombMixRollingEnd);
    ReturnToPool();
}
