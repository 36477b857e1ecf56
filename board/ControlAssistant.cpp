/*
 * Turns mouse presses, drags and releases into swaps, clicks and candy rolls. Update polls the
 * mouse; Press remembers a chip and the screen point it was pressed at, and a later held frame,
 * release or second press hands the offset from that point to CheckSwap. A short offset clicks the
 * chip, a long one acts on the side it points to and lets the chip go.
 */
#include "board/ControlAssistant.h"

#include <cmath>

#include "board/AnimationAssistant.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/Slot.h"
#include "board/chips/CandyChip.h"
#include "board/chips/Chip.h"
#include "board/mix/BombMixEffect.h"
#include "board/mix/RollingCandy.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/Physics2D.h"

VEX_REGISTER_COMPONENT(ControlAssistant);

// True means that a collider was hit, even if it gives neither a chip nor a cell. A hit cell
// yields its chip, and a chip's own cell replaces the one on the collider, so the two results
// agree.
bool ControlAssistant::HitTest(engine::Vector2 screen, Chip** chip, Slot** slot) const {
    engine::Camera* cam = controlCamera.Get() ? controlCamera.Get() : engine::Camera::main();
    if (chip) *chip = nullptr;
    if (slot) *slot = nullptr;
    if (!cam) return false;
    engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(cam->ScreenPointToRay({screen.x, screen.y, 0}));
    if (!hit) return false;
    engine::GameObject* obj = hit.collider->gameObject();
    Chip* c = obj->GetComponent<Chip>();
    Slot* s = obj->GetComponent<Slot>();
    if (!c && s) c = s->GetChip();
    if (c) s = c->GetSlot();
    if (chip) *chip = c;
    if (slot) *slot = s;
    return true;
}

Slot* ControlAssistant::GetSlotFromTouch() const {
    Slot* s = nullptr;
    const engine::Vector3 m = engine::Input::mousePosition();
    HitTest({m.x, m.y}, nullptr, &s);
    return s;
}

void ControlAssistant::ReleasePressedChip() {
    pressedChip = nullptr;
    pressedCandyChip = nullptr;
}

void ControlAssistant::OnTimerAfterFirstTap() {
    if (!pressedChip && !pressedCandyChip) return;
    firstTap = true;
    waitingTimeAfterFirstTap = 0;
}

void ControlAssistant::Update() {
    if (engine::Time::timeScale() == 0) return;
    GameMain* g = GameMain::main.Get();
    if (g && !g->isGameResult) DecktopUpdate2();
    // Read again because the input step runs swaps and turns, after which the earlier pointer may
    // be stale.
    g = GameMain::main.Get();
    const float dt = engine::Time::deltaTime();
    if (g && g->isPlaying && GameMain::CanIWait()) WaitingKeyTime += dt;
    if (firstTap && g && g->isPlaying) waitingTimeAfterFirstTap += dt;
    // The selection ends once this passes waitingLimitTime, even if the button is still down.
    // Releasing the chip elsewhere leaves firstTap set, so the timer runs on until it expires or a
    // new press restarts it at 0.
    if (waitingTimeAfterFirstTap > waitingLimitTime) {
        waitingTimeAfterFirstTap = 0;
        firstTap = false;
        ReleasePressedChip();
    }
}

// With a chip already selected, a press on no chip changes nothing, a press on a neighbour's chip
// becomes a swipe, and a press on a chip elsewhere replaces the selection.
void ControlAssistant::Press(Chip* chip, engine::Vector2 point) {
    if (Chip* selected = pressedChip.Get()) {
        if (!chip) return;
        Slot* a = selected->GetSlot();
        Slot* b = chip->GetSlot();
        if (a && b) {
            for (Side side : {Side::Top, Side::Bottom, Side::Right, Side::Left}) {
                if ((*a)[side] == b) {
                    // The two press points stand in for a drag: first (100, 200), then (160, 205)
                    // gives (60, 5), long enough and clearly sideways. The swap direction comes
                    // from this offset, not from the side found by the loop.
                    CheckSwap({point.x - pressPoint.x, point.y - pressPoint.y});
                    return;
                }
            }
        }
    }
    pressedChip = chip;
    pressedCandyChip = chip && chip->chipType == ChipType::CandyChip ? dynamic_cast<CandyChip*>(chip) : nullptr;
    pressPoint = point;
    OnTimerAfterFirstTap();
}

void ControlAssistant::DecktopUpdate2() {
    const engine::Vector3 m3 = engine::Input::mousePosition();
    const engine::Vector2 m{m3.x, m3.y};
    if (engine::Input::GetMouseButtonDown(0)) {
        Chip* chip = nullptr;
        if (!HitTest(m, &chip, nullptr)) return;
        Press(chip, m);
        return;
    }
    if (engine::Input::GetMouseButton(0) && pressedChip) {
        CheckCantSwapOfDesktop();
        if (HitTest(m, nullptr, nullptr)) CheckSwap({m.x - pressPoint.x, m.y - pressPoint.y});
        else ReleasePressedChip();
        return;
    }
    // A quick flick can let go in the frame of its last move, with no held frame in between:
    // the release point still ends the swipe. A short release stays a tap, as a held one does.
    if (engine::Input::GetMouseButtonUp(0) && pressedChip) {
        const engine::Vector2 move{m.x - pressPoint.x, m.y - pressPoint.y};
        if (!HitTest(m, nullptr, nullptr)) ReleasePressedChip();
        else if (move.x * move.x + move.y * move.y >= swipeLength * swipeLength) CheckSwap(move);
    }
}

// Shakes the pressed chip while the pointer is over a cell with a block or over no cell at all; it
// neither releases the chip nor stops the swap check that follows.
void ControlAssistant::CheckCantSwapOfDesktop() {
    const engine::Vector3 m = engine::Input::mousePosition();
    Slot* s = nullptr;
    if (HitTest({m.x, m.y}, nullptr, &s) && s && !s->block) return;
    AnimationAssistant* anim = AnimationAssistant::main.Get();
    if (!anim) return;
    if (Chip* c = pressedChip.Get()) anim->ShakeChip(c);
}

// All of these must hold before a press may act. CheckSwap drops the pressed chip when one fails,
// so the player has to press again.
bool ControlAssistant::Gates() const {
    GameMain* g = GameMain::main.Get();
    if (!g || !g->isPlaying || PauseControl || !GameMain::CanIWait() || g->isConnectedLollimere || g->isGameResult ||
        !g->isTurnResultEnd || g->moveCount == 0 || g->IsGameSuccess(true) || !g->completeBombCandyFactory)
        return false;
    if (Ask(sessionOutlet.popups.onTop, false)) return false;
    return Slot::isFirstJellyComplete;
}

void ControlAssistant::CheckSwap(engine::Vector2 move) {
    if (!Gates()) {
        ReleasePressedChip();
        return;
    }
    WaitingKeyDepth = 0;
    WaitingKeyTime = 0;
    const float length = std::sqrt(move.x * move.x + move.y * move.y);
    Chip* chip = pressedChip.Get();
    // Each held frame comes here too, so the chip is clicked again on every frame the pointer
    // stays within swipeLength. The chip stays pressed unless its cell cannot be controlled.
    if (length < swipeLength) {
        if (!chip) return;
        Slot* s = chip->GetSlot();
        if (!s || s->canBeControl) chip->OnClick();
        else ReleasePressedChip();
        return;
    }
    for (Side side : {Side::Top, Side::Bottom, Side::Right, Side::Left}) {
        const float sx = static_cast<float>(Utils::SideOffsetX(side)), sy = static_cast<float>(Utils::SideOffsetY(side));
        // Within 45 degrees: the cosine is at least 1/sqrt(2) (a small margin keeps exactly 45).
        const float cosine = (move.x * sx + move.y * sy) / length;
        // A move of (40, 30) has length 50: side (1, 0) gets 0.8 and passes, side (0, 1) gets 0.6
        // and is skipped. An exact diagonal passes for two sides, which are then tried in loop
        // order.
        if (cosine < 0.70710677f - 1e-6f) continue;
        // Read anew for each side, as an action on an earlier side may have moved or removed the
        // chip.
        chip = pressedChip.Get();
        Slot* s = chip ? chip->GetSlot() : nullptr;
        if (!s) continue;
        if (chip->chipType == ChipType::CandyChip && GameMain::CanIMatch()) {
            RollOrSwapCandy(chip, s, side);
            continue;
        }
        Slot* n = (*s)[side];
        if (n && !n->canBeControl) continue;
        chip->Swap(side);
    }
    // Without this the next held frame would swipe again with the same press point.
    ReleasePressedChip();
}

// A block on the candy's own cell, or a neighbour that is absent, not controllable or holding a
// mouse chip, stops both actions. A neighbour without a chip, or one whose chip does not mix,
// leads to the roll.
void ControlAssistant::RollOrSwapCandy(Chip* candy, Slot* s, Side side) {
    if (s->GetBlock()) return;
    Slot* n = (*s)[side];
    if (!n || !n->canBeControl) return;
    Chip* other = n->GetChip();
    if (other && other->chipType == ChipType::MouseChip) return;
    if (other && !n->GetBlock() && BombMixEffect::ContainsPair(ChipType::CandyChip, other->chipType)) {
        candy->Swap(side);
        return;
    }
    // A roll passes the same gates as a swap of its cell would, and costs a move only once
    // a rolling candy is under way.
    GameMain* g = GameMain::main.Get();
    AnimationAssistant* anim = AnimationAssistant::main.Get();
    if (!g || s->IsControlLock || (anim && anim->Swaping()) || !GameMain::CanIAnimate() || g->moveCount < 1) return;
    g->TurnStart();
    if (SmallCandyMixEffect::RollFrom(s, side, dynamic_cast<CandyChip*>(candy))) g->TurnEnd(true);
}
