/*
 * Animates one prize bubble and turns a press into a rewarded video and then a call of the owner's
 * action. InitCell supplies the pool id and the action; ShowBubbleAnimation starts a routine that
 * fades the graphics in and then hands over to the endless bob. The fades and the bob are kept as
 * members so that a new animation or a disable can kill the old ones.
 */
#include "redpacket/BubblePrizeCell.h"

#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"

VEX_REGISTER_COMPONENT(BubblePrizeCell);

void BubblePrizeCell::Awake() {
    // The resting height is taken before a bob can move the bubble; MoveAnimation and OnDisable
    // both return to it.
    if (engine::RectTransform* rect = gameObject()->rectTransform()) startY_ = rect->anchoredPosition().y;
}

// A covered view's bubble stops where it is; it starts again from its place when shown.
void BubblePrizeCell::OnDisable() {
    StopTweens();
    if (engine::RectTransform* rect = gameObject()->rectTransform()) {
        engine::Vector2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition({p.x, startY_});
    }
}

// Leaves out unset references, so the fades and SetAlpha need no null checks of their own.
std::vector<engine::Graphic*> BubblePrizeCell::Graphics() const {
    std::vector<engine::Graphic*> out;
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(imgIcon.Get()), static_cast<engine::Graphic*>(imgVideo.Get()),
                               static_cast<engine::Graphic*>(imgButton.Get()), static_cast<engine::Graphic*>(textGet.Get())})
        if (g) out.push_back(g);
    return out;
}

void BubblePrizeCell::SetAlpha(float alpha) {
    for (engine::Graphic* g : Graphics()) g->SetAlpha(alpha);
}

float BubblePrizeCell::Alpha() const {
    const engine::Image* icon = imgIcon.Get();
    return icon ? icon->GetAlpha() : 0.0f;
}

void BubblePrizeCell::StopTweens() {
    bob_.Kill();
    for (engine::Tween& t : fades_) t.Kill();
    fades_.clear();
}

void BubblePrizeCell::InitCell(int poolid, std::shared_ptr<const engine::Sprite> sprite, std::function<void(int)> action) {
    _poolId = poolid;
    _getPrizeAction = std::move(action);
    UpdateIcon(std::move(sprite));
}

void BubblePrizeCell::UpdateIcon(std::shared_ptr<const engine::Sprite> sprite) {
    if (engine::Image* icon = imgIcon.Get()) icon->sprite = std::move(sprite);
}

void BubblePrizeCell::ShowBubbleAnimation() {
    // Stopping the earlier routine by name keeps a second call from running two shows side by
    // side.
    StopCoroutine("ShowBubble");
    StopTweens();
    SetAlpha(0.0f);
    StartCoroutine("ShowBubble", ShowRoutine());
}

engine::Routine BubblePrizeCell::ShowRoutine() {
    // The random pauses put bubbles shown together out of step. The bob starts 1.4 s (0.3 + 1 +
    // 0.1) to 2.5 s (1 + 1 + 0.5) after the call; the fixed second covers the fade.
    co_await engine::WaitSeconds{engine::Random::Range(0.3f, 1.0f)};
    OnFadeIn(1.0f);
    co_await engine::WaitSeconds{1.0f};
    co_await engine::WaitSeconds{engine::Random::Range(0.1f, 0.5f)};
    MoveAnimation();
}

void BubblePrizeCell::MoveAnimation() {
    engine::RectTransform* rect = gameObject()->rectTransform();
    if (!rect) return;
    bob_.Kill();
    engine::Vector2 p = rect->anchoredPosition();
    // A bob cut off halfway would leave the bubble raised. Starting and ending each loop at
    // startY_ also lets the restart pass without a jump.
    rect->SetAnchoredPosition({p.x, startY_});
    bob_ = engine::Tweens::NewSequence();
    bob_.Append(engine::Tweens::AnchorPosY(rect, startY_ + BobHeight, 1.0f, true))
        .Append(engine::Tweens::AnchorPosY(rect, startY_, 1.0f, true))
        .SetLoops(-1, engine::LoopType::Restart);
}

void BubblePrizeCell::OnFadeOut(float duration) {
    // The old fades go first, or a fade in and a fade out would both write the same alpha.
    for (engine::Tween& t : fades_) t.Kill();
    fades_.clear();
    for (engine::Graphic* g : Graphics()) fades_.push_back(engine::Tweens::Fade(g, 0.0f, duration));
}

void BubblePrizeCell::OnFadeIn(float duration) {
    for (engine::Tween& t : fades_) t.Kill();
    fades_.clear();
    for (engine::Graphic* g : Graphics()) fades_.push_back(engine::Tweens::Fade(g, 1.0f, duration));
}

void BubblePrizeCell::OnGetButtonPressed() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // An unset _canCollect allows the press. A refusal returns before the listener is replaced.
    if (_canCollect && !_canCollect()) return;
    // One completion asks once: a second call of the same callback finds it spent.
    auto spent = std::make_shared<bool>(false);
    engine::Ref<BubblePrizeCell> self(this);
    // The flag is shared through a pointer because copies of the listener must see the same value;
    // a bool captured by value would be copied along with it.
    OrvikAdManager::SetAdsFinishedListener([self, spent] {
        if (*spent) return;
        *spent = true;
        if (BubblePrizeCell* cell = self.Get()) cell->OnRewardedAdCompleted();
    });
    OrvikAdManager::ShowRewardedAd(VideoKey, false);
}

void BubblePrizeCell::OnRewardedAdCompleted() {
    // A bubble without a pool was never set up: its video asks for nothing.
    if (_poolId == 0 || !_getPrizeAction) return;
    _getPrizeAction(_poolId);
}
