/*
 * Runs the crush patterns of bomb and line bomb pairs as coroutines. Each Run awaits CommonStart
 * for the cell and its paint, shows its effect, crushes outward or all at once, and hits the mix
 * cell itself last through CrushOwnCell. The square and the three-line mixes finish through
 * EndMix, while HVBombMixEffect runs two Line coroutines side by side, waits for both and does its
 * own release. Timing comes from the waits between steps.
 */
#include "board/mix/BombMixes.h"

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/chips/SimpleBomb.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(SimpleSimpleMixEffect);
VEX_REGISTER_COMPONENT(HVBombMixEffect);
// The shared base BombLineMixEffect is not registered: it can't be built without its direction,
// which these two subclasses supply.
VEX_REGISTER_COMPONENT(SimpleHBombMixEffect);
VEX_REGISTER_COMPONENT(SimpleVBombMixEffect);

namespace {
void ShowEffect(SpawnStringEffectType type, const engine::Vector3& pos, float seconds) {
    if (engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(type)) {
        eff->transform()->SetPosition(pos);
        engine::PoolManager::Despawn(eff, seconds);
    }
}
// Without a board the size is 0, so the line loops run no steps and the mixes still reach their
// end.
int BoardWidth() {
    PieceBoard* b = PieceBoard::Main();
    return b && b->boardData ? b->boardData->width : 0;
}
int BoardHeight() {
    PieceBoard* b = PieceBoard::Main();
    return b && b->boardData ? b->boardData->height : 0;
}
}  // namespace

void SimpleSimpleMixEffect::StartMixEffect() {
    StartCoroutine([this]() { return Run(); });
}

engine::Routine SimpleSimpleMixEffect::Run() {
    StartState st;
    co_await CommonStart(&st);
    sx = st.sx;
    sy = st.sy;
    ShowEffect(SpawnStringEffectType::BombBombMixCrush, transform()->position(), 1.2f);
    SoundSFX::PlayCap(SFXIndex::SimpleSimpleBombMix);
    // Covers offsets -2 to 2 on both axes, 25 cells. In the corner cell (0, 0) only offsets 0 to 2
    // are on the board, so 9 cells are crushed and CrushAt skips the rest.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) CrushAt(sx + dx, sy + dy, SimpleBomb::FindRollingDirection(dx, dy), st.paint);
    co_await engine::WaitSeconds{1.0f};
    SetIsMatching(false);
    CrushOwnCell(sx, sy, st.paint);
    // Must be cleared before EndMix, which waits on it.
    destroingLock = false;
    co_await EndMix();
}

void HVBombMixEffect::OnSpawned() {
    BombMixEffect::OnSpawned();
    isCompleteHLine = isCompleteVLine = false;
}

void HVBombMixEffect::StartMixEffect() {
    StartCoroutine([this]() { return Run(); });
}

engine::Routine HVBombMixEffect::Line(bool horizontal, bool paint) {
    const int length = horizontal ? BoardWidth() : BoardHeight();
    // Starts at 1 because the mix cell is left to CrushOwnCell. Going up to length - 1 reaches the
    // far edge from any cell: on a board 9 wide with sx = 6, steps 1 to 6 crush something and take
    // 0.24 s, and steps 7 and 8 pass without a wait.
    for (int i = 1; i < length; ++i) {
        bool crushed = false;
        if (horizontal) {
            crushed |= CrushAt(sx - i, sy, Side::Left, paint);
            crushed |= CrushAt(sx + i, sy, Side::Right, paint);
        } else {
            crushed |= CrushAt(sx, sy + i, Side::Top, paint);
            crushed |= CrushAt(sx, sy - i, Side::Bottom, paint);
        }
        // A step past both edges crushes nothing and costs no time.
        if (crushed) co_await engine::WaitSeconds{0.04f};
    }
    (horizontal ? isCompleteHLine : isCompleteVLine) = true;
}

engine::Routine HVBombMixEffect::Run() {
    StartState st;
    co_await CommonStart(&st);
    sx = st.sx;
    sy = st.sy;
    Slot* cell = GetSlot();
    if (id != -1) {
        const engine::Vector3 pos = transform()->position();
        if (isCandyMix) {
            if (engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixRemove(id)) {
                eff->transform()->SetPosition(pos);
                engine::PoolManager::Despawn(eff, 1.5f);
            }
        } else {
            ShowEffect(SpawnStringEffectType::HVBombMixCrush, pos, 1.5f);
        }
    }
    SoundSFX::PlayCap(SFXIndex::HVBombMix);
    if (cell) cell->PauseGravity(0);
    if (!isCandyMix) ParentRemove();
    co_await engine::WaitSeconds{0.15f};
    // Cleared before the lines start: a line that finds no board sets its flag at once, and a
    // later reset would leave the wait below without an end.
    isCompleteHLine = isCompleteVLine = false;
    const bool paint = st.paint;
    StartCoroutine([this, paint]() { return Line(true, paint); });
    StartCoroutine([this, paint]() { return Line(false, paint); });
    while (!isCompleteHLine || !isCompleteVLine) co_await engine::NextFrame{};
    co_await engine::WaitSeconds{0.12f};
    SetIsMatching(false);
    CrushOwnCell(sx, sy, paint);
    if (!isCandyMix) ParentRemove();
    destroingLock = false;
    LeaveLive();
    // Falls back to the cell read at the start when no lockSlot was set, so the pause made above
    // is still lifted.
    ReleaseCell(lockSlot.Get() ? lockSlot.Get() : cell);
    ReturnToPool();
}

void BombLineMixEffect::StartMixEffect() {
    StartCoroutine([this]() { return Run(); });
}

engine::Routine BombLineMixEffect::Run() {
    StartState st;
    co_await CommonStart(&st);
    const int sx = st.sx, sy = st.sy;
    if (id != -1)
        ShowEffect(horizontal_ ? SpawnStringEffectType::HBombBombMixCrush : SpawnStringEffectType::VBombBombMixCrush,
                   transform()->position(), 1.6f);
    SoundSFX::PlayCap(SFXIndex::HVBombSimpleBombMix);
    co_await engine::WaitSeconds{0.3f};
    const int length = horizontal_ ? BoardWidth() : BoardHeight();
    const int across = horizontal_ ? BoardHeight() : BoardWidth();
    const int centre = horizontal_ ? sy : sx;
    // Unlike Line, this starts at 0 to crush the mix cell's two neighbours across the lines, and
    // it waits on every step, even past the edges. A board 9 wide takes 9 x 0.05 = 0.45 s wherever
    // the mix sits.
    for (int i = 0; i < length; ++i) {
        for (int k = centre - 1; k <= centre + 1; ++k) {
            // At a border one of the three lines falls off the board: with centre 0, k = -1 is
            // skipped and two lines remain.
            if (k < 0 || k >= across) continue;
            if (i == 0 && k == centre) continue;  // the mix cell itself goes last
            if (horizontal_) {
                CrushAt(sx - i, k, Side::Left, st.paint);
                // At i = 0 both directions name the same cell, so only the first one crushes it.
                if (i > 0) CrushAt(sx + i, k, Side::Right, st.paint);
            } else {
                CrushAt(k, sy + i, Side::Top, st.paint);
                if (i > 0) CrushAt(k, sy - i, Side::Bottom, st.paint);
            }
        }
        co_await engine::WaitSeconds{0.05f};
    }
    SetIsMatching(false);
    CrushOwnCell(sx, sy, st.paint);
    destroingLock = false;
    co_await EndMix();
}
