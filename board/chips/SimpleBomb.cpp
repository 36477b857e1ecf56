/*
 * Runs an area bomb's creation effect, its idle animation and the routine that destroys it. The
 * routine copies slot position, colour and jelly state into locals around its start, then walks a
 * table of offsets and sends a slotCrush step for each cell that passes the board's coordinate
 * test. A step carries the direction found by FindRollingDirection and a flag for painting jelly.
 * The piece returns to its pool last, so nothing may touch its members after that.
 */
#include "board/chips/SimpleBomb.h"

#include <cstdlib>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/ParticleSystem.h"

VEX_REGISTER_COMPONENT(SimpleBomb);

void SimpleBomb::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    engine::GameObject* eff = SpawnStringBlock::GetSpawnBlockObjectBombMake(id);
    if (eff) {
        eff->transform()->SetParent(transform(), false);
        eff->transform()->SetLocalPosition({});
        eff->transform()->SetLocalScale({1, 1, 1});
    }
    canMove = true;
    // The effect may be gone or back in its pool before the half second is up. The routine
    // therefore holds a Ref and asks IsSpawned before it despawns the object.
    engine::Ref<engine::GameObject> effRef = eff;
    StartCoroutine([this, effRef]() -> engine::Routine {
        co_await engine::WaitSeconds{0.5f};
        if (engine::GameObject* e = effRef.Get(); e && engine::PoolManager::IsSpawned(e)) engine::PoolManager::Despawn(e);
        SetSpritesEnabled(true);
    });
}

void SimpleBomb::PlayIdleAnimation(AnimationController::IdleAnimationType, const AnimationProperty&) {
    for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(false)) ps->Play();
}

Side SimpleBomb::FindRollingDirection(int dx, int dy) {
    Side h = dx > 0 ? Side::Right : dx < 0 ? Side::Left : Side::Null;
    Side v = dy > 0 ? Side::Top : dy < 0 ? Side::Bottom : Side::Null;
    // Equal distances have no dominant axis: (1, -1) gives Right or Bottom by the draw. At (0, 0)
    // both sides are Null, so the result is Null whatever is drawn.
    if (std::abs(dx) == std::abs(dy)) return engine::Random::Range(0, 2) == 0 ? h : v;
    return std::abs(dx) > std::abs(dy) ? h : v;
}

engine::Routine SimpleBomb::DestroyChipFunction() {
    canMove = false;
    SetIsMatching(true);
    Slot* cell = GetSlot();
    const int sx = cell ? cell->x : 0, sy = cell ? cell->y : 0;
    // The jelly state lives in the routine: the piece may be handed out again by its pool
    // while its crushes still run.
    const bool paintRoot = cell && cell->IsPaintedJelly;
    isPaintJelly = isPaintJellyRoot = paintRoot;
    const bool candyMix = isCandyMix;
    const int color = id;
    if (!candyMix) ParentRemove();
    co_await engine::NextFrame{};

    SoundSFX::PlayCap(SFXIndex::SimpleBombRemove);
    SetSpritesEnabled(false);
    const engine::Vector3 pos = transform()->position();
    if (color != -1) {
        if (engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObjectSimpleBombCrush(color)) {
            eff->transform()->SetPosition(pos);
            engine::PoolManager::Despawn(eff, 1.0f);
        }
        if (candyMix)
            if (engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixRemove(color)) {
                eff->transform()->SetPosition(pos);
                engine::PoolManager::Despawn(eff, 1.0f);
            }
    }
    if (!candyMix) ParentRemove();
    SetIsMatching(false);

    PieceBoard* board = PieceBoard::Main();
    if (board && board->boardData) {
        // Marks the start of a new arm in the table. Real offsets run from -2 to 2, so 99 cannot
        // be mistaken for one.
        static constexpr int kReset = 99;
        static constexpr int order[][2] = {{0, 0},  {kReset, 0}, {1, 0},  {2, 0},      {kReset, 0}, {-1, 0},
                                           {-2, 0}, {kReset, 0}, {0, 1},  {0, 2},      {kReset, 0}, {0, -1},
                                           {0, -2}, {kReset, 0}, {1, 1},  {kReset, 0}, {1, -1},     {kReset, 0},
                                           {-1, 1}, {kReset, 0}, {-1, -1}};
        bool paint = paintRoot;
        for (const auto& o : order) {
            if (o[0] == kReset) {
                paint = paintRoot;
                continue;
            }
            const int tx = sx + o[0], ty = sy + o[1];
            if (!board->IsInvalidCoordi(tx, ty)) continue;
            // Paint sticks for the rest of an arm. With an unpainted root and jelly on (1, 0),
            // both (1, 0) and (2, 0) are told to paint; the reset entry then clears the flag
            // before (-1, 0).
            if (Slot* t = board->GetSlot(tx, ty); t && t->IsPaintedJelly) paint = true;
            Tell(board->steps.slotCrush, tx, ty, false, ScoreType::ChipCrushByItemBlock, true, 0, color,
                 FindRollingDirection(o[0], o[1]), paint, -1);
        }
        Tell(board->steps.slotCrush, sx, sy, false, ScoreType::None, false, 0, color, Side::Null, paintRoot,
             -1);
    }
    if (PieceSession* g = PieceSession::Current()) ++g->GemCrushCount;
    ReturnToPool();
}
