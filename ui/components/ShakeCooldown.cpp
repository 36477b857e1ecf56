/*
 * Handles presses of the shake button: the day's limit is tested first, then the cooldown, and a
 * press that passes both is counted and starts a tween. The tween drives the ring, and its end
 * sets isClear again, which lets the next press through.
 */
#include "ui/components/ShakeCooldown.h"

#include "activities/BeastMgr.h"
#include "core/LocalizeUtil.h"
#include "core/SoundSFX.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ShakeCooldown);

void ShakeCooldown::Start() {
    if (cCooldown) cCooldown->fillAmount = 0;
    isClear = true;
}

void ShakeCooldown::ClickShake() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (BeastMgr::GetTodayClickShakeCount() >= MAX_COUNT) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("shake_get_tomorrow"), 30);
        return;
    }
    if (!isClear) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("cool_down_rest"), 30);
        return;
    }
    ShowResult();
    isClear = false;
    // The callbacks may run after the button is gone, so they hold a reference and test it before
    // each use.
    engine::Ref<ShakeCooldown> self = this;
    // The ring empties over the cooldown; the cooldown runs on game time with or without one.
    engine::Tweens::To([] { return 1.0f; },
                       [self](float fill) {
                           // Linear easing keeps the ring in step with the time left: 4 seconds
                           // into the 10 the fill is 0.6.
                           if (self && self->cCooldown) self->cCooldown->fillAmount = fill;
                       },
                       0.0f, CooldownSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (self) self->isClear = true;
        });
}

void ShakeCooldown::ShowResult() { BeastMgr::UpdateTodayClickShakeCount(); }
