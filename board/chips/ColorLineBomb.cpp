/*
 * Crushes a whole row or column from the bomb outward, both sides at once. DestroyChipFunction
 * copies what it needs from the cell, plays the effect, leaves the cell and then sends one
 * slotCrush request per side and step. The bomb's own cell is crushed last, and only then does the
 * piece go back to the pool. The two kinds differ only in the horizontal_ flag, which picks the
 * axis, the effects and the sides.
 */
#include "board/chips/ColorLineBomb.h"

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(ColorHBomb);
VEX_REGISTER_COMPONENT(ColorVBomb);

ColorLineBomb::ColorLineBomb(bool horizontal) : horizontal_(horizontal) {
    chipType = horizontal ? ChipType::HBomb : ChipType::VBomb;
    aniType = AnimationController::IdleAnimationType::ColorHVBomb;
}

void ColorLineBomb::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    engine::GameObject* eff = horizontal_ ? SpawnStringBlock::GetSpawnBlockObjectHBombMake(id)
                                          : SpawnStringBlock::GetSpawnBlockObjectVBombMake(id);
    if (eff) {
        eff->transform()->SetParent(transform(), false);
        eff->transform()->SetLocalPosition({});
        eff->transform()->SetLocalScale({1, 1, 1});
        // A reused effect can come back with its sprites off: SetSpritesEnabled(false) in a crush
        // also reaches an effect still parented to the bomb.
        for (auto* r : eff->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(true);
    }
    canMove = false;
    engine::Ref<engine::GameObject> effRef = eff;
    StartCoroutine([this, effRef]() -> engine::Routine {
        co_await engine::WaitSeconds{PieceSession::BlockDropDelayTime};
        canMove = true;
        co_await engine::WaitSeconds{0.3f};
        if (engine::GameObject* e = effRef.Get(); e && engine::PoolManager::IsSpawned(e)) engine::PoolManager::Despawn(e);
        if (!destroing) SetSpritesEnabled(true);
    });
}

void ColorLineBomb::PlayIdleAnimation(AnimationController::IdleAnimationType, const AnimationProperty&) {
    for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(false)) ps->Play();
}

engine::Routine ColorLineBomb::DestroyChipFunction() {
    canMove = false;
    SetIsMatching(true);
    // Coordinates, paint and colour are copied before the first wait, since the bomb gives up its
    // cell before the sweep that uses them.
    Slot* cell = GetSlot();
    const int sx = cell ? cell->x : 0, sy = cell ? cell->y : 0;
    const bool paint = cell && cell->IsPaintedJelly;
    const int color = id;
    SoundSFX::PlayCap(engine::Random::Range(0, 2) == 0 ? SFXIndex::HVBombRemoveRand1of2 : SFXIndex::HVBombRemoveRand2of2);
    SetSpritesEnabled(false);
    // Without a colour there is no crush effect, and the 0.2 s wait for it is skipped too.
    if (color != -1) {
        engine::GameObject* eff = horizontal_ ? SpawnStringEffect::GetSpawnEffectObjectHBombCrush(color)
                                              : SpawnStringEffect::GetSpawnEffectObjectVBombCrush(color);
        if (eff) {
            eff->transform()->SetPosition(transform()->position());
            engine::PoolManager::Despawn(eff, 1.2f);
        }
        co_await engine::WaitSeconds{0.2f};
    }
    ParentRemove();
    bool paintA = paint, paintB = paint;
    PieceBoard* board = PieceBoard::Main();
    const int length = board && board->boardData ? (horizontal_ ? board->boardData->width : board->boardData->height) : 0;
    // One step less than the length is enough even from an edge: with width 9 and the bomb at x 0,
    // i = 8 reaches x 8. That sweep takes 8 * 0.04 = 0.32 s.
    for (int i = 1; i < length; ++i) {
        // The board is looked up again after each wait, as it may have gone in between.
        board = PieceBoard::Main();
        if (!board) break;
        const int ax = horizontal_ ? sx - i : sx, ay = horizontal_ ? sy : sy + i;
        const int bx = horizontal_ ? sx + i : sx, by = horizontal_ ? sy : sy - i;
        // Paint carries outward: from the first painted cell on, every later request on that side
        // passes it. The sides are tracked apart, but both start painted if the bomb's cell was.
        if (Slot* a = board->GetSlot(ax, ay); a && a->IsPaintedJelly) paintA = true;
        if (Slot* b = board->GetSlot(bx, by); b && b->IsPaintedJelly) paintB = true;
        if (board->IsInvalidCoordi(ax, ay))
            Tell(board->steps.slotCrush, ax, ay, false, ScoreType::ChipCrushByItemBlock, true, 0, color,
                 horizontal_ ? Side::Left : Side::Top, paintA, -1);
        if (board->IsInvalidCoordi(bx, by))
            Tell(board->steps.slotCrush, bx, by, false, ScoreType::ChipCrushByItemBlock, true, 0, color,
                 horizontal_ ? Side::Right : Side::Bottom, paintB, -1);
        co_await engine::WaitSeconds{stepTime};
    }
    SetIsMatching(false);
    if (PieceBoard* b = PieceBoard::Main())
        Tell(b->steps.slotCrush, sx, sy, false, ScoreType::None, false, 0, color, Side::Null, paint, -1);
    ReturnToPool();
    if (PieceSession* g = PieceSession::Current()) ++g->GemCrushCount;
}
