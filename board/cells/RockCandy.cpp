/*
 * Shows a cell's layered cover and animates layers being added or peeled. Fill, Crush and Remove
 * all go through SetLevel, which starts CreateEffect or RemoveEffect depending on the current
 * level. sr carries the standing layer, and effSr is a temporary overlay that grows or shrinks
 * over it.
 */
#include "board/cells/RockCandy.h"

#include <algorithm>

#include "board/PieceSession.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(RockCandy);

// Level 1 uses sprites[0]. Level 0 or a level past the list leaves the old sprite, so hiding is
// done by disabling the renderer.
void RockCandy::ShowLevel(engine::SpriteRenderer* r, int lv) const {
    if (!r) return;
    if (lv > 0 && lv <= static_cast<int>(sprites.size())) r->sprite = sprites[static_cast<size_t>(lv - 1)];
}

void RockCandy::SetLevel(int value) {
    if (value < level_) {
        StartCoroutine([this, value]() { return RemoveEffect(value); });
    } else if (value > level_) {
        StartCoroutine([this, value]() { return CreateEffect(value); });
    } else {
        ShowLevel(sr.Get(), level_);
        if (sr && level_ != 0) sr->SetEnabled(true);
    }
}

bool RockCandy::Crush() {
    if (level_ <= 0) return false;
    SetLevel(level_ - 1);
    // This test relies on RemoveEffect having stored the new level before its first wait.
    if (level_ > 0) return false;
    if (PieceSession* g = PieceSession::Current()) Tell(g->steps.decreaseCollect, CollectBlockType::RockCandy, true);
    return true;
}

void RockCandy::Remove() {
    if (level_ > 0) SetLevel(0);
}

engine::Routine RockCandy::CreateEffect(int value) {
    int v = std::min(value, static_cast<int>(sprites.size()));
    if (level_ == 0) {
        level_ = v;
        transform()->SetLocalScale({0, 0, 0});
        ShowLevel(sr.Get(), v);
        if (sr && v != 0) sr->SetEnabled(true);
        engine::Tweens::Scale(transform(), 1.0f, effSpeed);
        co_await engine::WaitSeconds{effSpeed};
        co_return;
    }
    int n = level_;
    level_ = v;
    // With three sprites, a fill at level 3 asks for 4, is clamped to 3 and ends here.
    if (v == n) co_return;
    if (effSr) {
        effSr->transform()->SetLocalScale({0, 0, 0});
        ShowLevel(effSr.Get(), v);
        engine::Tweens::Scale(effSr->transform(), 1.0f, effSpeed);
    }
    co_await engine::WaitSeconds{effSpeed};
    ShowLevel(sr.Get(), v);
    if (effSr) effSr->sprite = nullptr;
}

engine::Routine RockCandy::RemoveEffect(int value) {
    int v = std::min(value, static_cast<int>(sprites.size()));
    if (level_ < 2 || v < 1) {
        level_ = std::max(0, v);
        engine::Tweens::Scale(transform(), 0.0f, effSpeed);
        co_await engine::WaitSeconds{effSpeed};
        transform()->SetLocalScale({1, 1, 1});
        ShowLevel(sr.Get(), level_);
        // The level is read again after the wait, so a fill during the shrink keeps the cover
        // visible.
        if (sr) sr->SetEnabled(level_ != 0);
        co_return;
    }
    ShowLevel(effSr.Get(), level_);
    level_ = v;
    ShowLevel(sr.Get(), v);
    if (effSr) engine::Tweens::Scale(effSr->transform(), 0.0f, effSpeed);
    co_await engine::WaitSeconds{effSpeed};
    if (effSr) {
        // This branch sets no starting scale, so the overlay must be back at 1 for the next peel.
        effSr->transform()->SetLocalScale({1, 1, 1});
        effSr->sprite = nullptr;
    }
}
