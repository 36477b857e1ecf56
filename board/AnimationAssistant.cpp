/*
 * Swaps two chips on the board, either as an animated player move that is kept, undone or turned
 * into a bomb mix, or as an instant exchange. A player move runs as a coroutine: it passes the
 * gates, tells the session that the turn starts, slides the chips, then mixes them or tests both
 * slots for a match. While it runs, swaping_ and the board's busy hold are set, and each way out
 * after that point clears both. Chips and slots can vanish between frames, so the routine keeps
 * Refs and reads them again after each animation.
 */
#include "board/AnimationAssistant.h"

#include <algorithm>
#include <cmath>

#include "board/BoardManager.h"
#include "board/blocks/BlockInterface.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/Chip.h"
#include "board/mix/BombMixEffect.h"
#include "core/SoundSFX.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(AnimationAssistant);

void AnimationAssistant::Start() { BombMixEffect::Initialize(); }

void AnimationAssistant::SwapTwoItem(Chip* a, Chip* b, Side swapDirection) {
    GameMain* g = GameMain::main.Get();
    if (!g || !g->isPlaying) return;
    // Refs outlive this call with the coroutine; a raw pointer could dangle once a chip is
    // destroyed during a wait.
    engine::Ref<Chip> ra = a, rb = b;
    StartCoroutine([this, ra, rb, swapDirection] { return SwapTwoItemRoutine(ra, rb, swapDirection); });
}

// Besides refusing the swap, these tests guarantee what the routine uses unchecked right
// afterwards: both chips, their holders, their slots and the GameMain. A new early use there needs
// its own test here.
bool AnimationAssistant::PassGates(Chip* a, Chip* b) const {
    if (swaping_) return false;
    if (!a || !b) return false;
    SlotForChip* ha = a->parentSlot.Get();
    SlotForChip* hb = b->parentSlot.Get();
    Slot* sa = ha ? ha->slot.Get() : nullptr;
    Slot* sb = hb ? hb->slot.Get() : nullptr;
    if (!sa || !sb) return false;
    if (sa->block || sb->block) return false;
    if (a->chipType == ChipType::MouseChip || b->chipType == ChipType::MouseChip) return false;
    if (sa->IsControlLock || sb->IsControlLock) return false;
    BoardManager* board = BoardManager::main.Get();
    GameMain* g = GameMain::main.Get();
    if (!board || !board->boardData || !g) return false;
    if (!GameMain::CanIAnimate()) return false;
    if (!MapData::main || g->moveCount < 1) return false;
    if (Ask(sessionOutlet.popups.anyOpen, false)) return false;
    return true;
}

engine::Routine AnimationAssistant::SwapTwoItemRoutine(engine::Ref<Chip> ra, engine::Ref<Chip> rb, Side swapDirection) {
    Chip* a = ra.Get();
    Chip* b = rb.Get();
    if (!PassGates(a, b)) co_return;
    GameMain* g = GameMain::main.Get();
    engine::Ref<SlotForChip> holderA = a->parentSlot, holderB = b->parentSlot;
    SlotForChip* slotA = holderA.Get();
    SlotForChip* slotB = holderB.Get();
    g->EventCounter();
    Tell(turnSteps.start, *g);
    const bool mix = BombMixEffect::ContainsPair(a->chipType, b->chipType);
    int move = 0;
    BoardBusy busy = g->HoldBusy();
    swaping_ = true;
    const engine::Vector3 posA = slotA->slot->transform()->position();
    const engine::Vector3 posB = slotB->slot->transform()->position();
    float progress = 0;
    // The bow is at right angles to the movement: chips in the same column bend sideways, others
    // bend vertically.
    const engine::Vector3 normal = slotA->slot->x == slotB->slot->x ? engine::Vector3{1, 0, 0} : engine::Vector3{0, 1, 0};
    SoundSFX::Play(SFXIndex::BlockSwap);

    auto place = [&](float sign) {
        const float t = progress / swapDuration;
        // The bow peaks halfway: at 0.1 of 0.2 seconds the sine is about 1, giving 0.2 units. The
        // chips take opposite signs and so pass on either side of each other. In a mix b stays
        // put.
        const engine::Vector3 bow = normal * (std::sin(progress * 3.14f / swapDuration) * 0.2f);
        if (Chip* ca = ra.Get()) ca->transform()->SetPosition(engine::Vector3::Lerp(posA, posB, t) + bow * sign);
        if (Chip* cb = rb.Get(); cb && !mix) cb->transform()->SetPosition(engine::Vector3::Lerp(posB, posA, t) - bow * sign);
    };
    // With frames of 0.06 s the chips are placed at 0, 0.06, 0.12 and 0.18, and the loop ends at
    // 0.24 without placing them at the end. The exact positions are therefore set after it.
    while (progress < swapDuration) {
        place(1.0f);
        progress += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    a = ra.Get();
    b = rb.Get();
    slotA = holderA.Get();
    slotB = holderB.Get();
    g = GameMain::main.Get();
    if (!a || !b || !slotA || !slotB || !slotA->slot || !slotB->slot || !g) {
        // A chip crushed or the board gone in mid-swap: nothing is left to keep or swap back.
        busy.Release();
        swaping_ = false;
        co_return;
    }
    a->transform()->SetPosition(posB);
    if (!mix) b->transform()->SetPosition(posA);
    // One id for the pair: a special either chip makes counts as the move's own.
    a->movementID = b->movementID = g->GetMovementID();

    if (mix) {
        // Colours and types are copied before the chips are hidden, because Mix gets only these
        // values and the slots. slotB goes first: it is where the swiped chip arrived.
        const auto [first, second] = MixColours(*a, *b);
        const ChipType ta = a->chipType, tb = b->chipType;
        swaping_ = false;
        a->HideChip(true);
        b->HideChip(true);
        busy.Release();
        BombMixEffect::Mix(ta, tb, slotB, slotA, first, second, swapDirection);
        Tell(turnSteps.end, *g, true);
        co_return;
    }

    a->swapDirection = SwapDiagonalType::None;
    b->swapDirection = SwapDiagonalType::None;
    // Both chips must sit in their new slots before MatchAnaliz looks for combinations there.
    slotB->slot->SetChip(a);
    slotA->slot->SetChip(b);
    move = 1;
    int n = 0;
    if (auto s = slotA->MatchAnaliz(false)) n += s->boxCombinationCount + s->count;
    if (auto s = slotB->MatchAnaliz(false)) n += s->boxCombinationCount + s->count;
    // One match in either slot keeps the swap; forceSwap keeps it even with none.
    if (n == 0 && !forceSwap) {
        Tell(sessionOutlet.analytics.unmatchedSwap);
        SoundSFX::Play(SFXIndex::BlockMismatch);
        // Runs the same path backwards from where progress stopped, with the bow mirrored.
        while (progress > 0) {
            place(-1.0f);
            progress -= engine::Time::deltaTime();
            co_await engine::NextFrame{};
        }
        a = ra.Get();
        b = rb.Get();
        slotA = holderA.Get();
        slotB = holderB.Get();
        g = GameMain::main.Get();
        if (!slotA || !slotB || !slotA->slot || !slotB->slot || !g) {
            busy.Release();
            swaping_ = false;
            co_return;
        }
        if (a) a->transform()->SetPosition(posA);
        if (b) b->transform()->SetPosition(posB);
        const int back = g->GetMovementID();
        if (a) a->movementID = back;
        if (b) b->movementID = back;
        // The holders were taken before the exchange, so slotA is still where a began. Each chip
        // is tested alone, since one may be gone while the other must return.
        if (b) slotB->slot->SetChip(b);
        if (a) slotA->slot->SetChip(a);
        // Back to 0, so an undone swap does not report the end of the turn below.
        --move;
    } else {
        ++g->swapEvent;
    }
    g->firstChipGeneration = false;
    if (move > 0 && g->currentTurn == VSTurn::Player) Tell(turnSteps.end, *g, false);
    busy.Release();
    swaping_ = false;
}

// A lone rainbow bomb's id goes second. Two rainbow bombs, or a pair without a CandyChip, keep
// swipe order. Otherwise the larger id leads: a CandyChip with id 2 and a partner with id 5 give
// {5, 2}.
std::pair<int, int> AnimationAssistant::MixColours(const Chip& a, const Chip& b) {
    if (a.chipType == ChipType::RainbowBomb && b.chipType != ChipType::RainbowBomb) return {b.id, a.id};
    if (b.chipType == ChipType::RainbowBomb || (a.chipType != ChipType::CandyChip && b.chipType != ChipType::CandyChip))
        return {a.id, b.id};
    return {std::max(a.id, b.id), std::min(a.id, b.id)};
}

void AnimationAssistant::StopSwaps() {
    StopAllCoroutines();
    // A stopped routine never reaches its own reset, and a flag left set would make PassGates
    // refuse every later swap.
    swaping_ = false;
}

// Skips the turn steps, the match test and most gates; a null, identical, slotless or blocked pair
// is left unchanged without notice.
void AnimationAssistant::SwapTwoItemNow(Chip* a, Chip* b) {
    if (!a || !b || a == b) return;
    SlotForChip* ha = a->parentSlot.Get();
    SlotForChip* hb = b->parentSlot.Get();
    Slot* sa = ha ? ha->slot.Get() : nullptr;
    Slot* sb = hb ? hb->slot.Get() : nullptr;
    if (!sa || !sb || sa->block || sb->block) return;
    if (GameMain* g = GameMain::main.Get()) {
        a->movementID = b->movementID = g->GetMovementID();
    }
    sb->SetChip(a);
    sa->SetChip(b);
}

void AnimationAssistant::ShakeChip(Chip* chip) {
    if (!chip) return;
    engine::Transform* tr = chip->transform();
    engine::Sequence s = engine::Tweens::NewSequence();
    // Seven yoyo loops, an odd number, end at +10 degrees, and the last step returns to 0. In all
    // 0.05 + 7 x 0.06 + 0.05 = 0.52 seconds.
    s.Append(engine::Tweens::LocalRotate(tr, {0, 0, -10}, 0.05f))
        .Append(engine::Tweens::LocalRotate(tr, {0, 0, 10}, 0.06f).SetLoops(7, engine::LoopType::Yoyo))
        .Append(engine::Tweens::LocalRotate(tr, {0, 0, 0}, 0.05f));
}
