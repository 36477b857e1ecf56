/*
 * Moves an overlay's alpha between 0 and 1 over a set time and then calls a one-time callback.
 * FadeIn and FadeOut only set the start values; Update advances the fade each frame until its end
 * alpha is reached.
 */
#include "core/UIModalLoading.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

void UIModalLoading::FadeIn(std::function<void()> action) {
    fadeDeltaTime = 0.0f;
    if (PanelObject) PanelObject->SetAlpha(0.0f);
    CurFadeState = FadeState::FadeIn;
    OnCompleteFadeIn = std::move(action);
    gameObject()->SetActive(true);
}

void UIModalLoading::FadeOut(std::function<void()> action) {
    fadeDeltaTime = 0.0f;
    if (PanelObject) PanelObject->SetAlpha(1.0f);
    CurFadeState = FadeState::FadeOut;
    OnCompleteFadeOut = std::move(action);
}

void UIModalLoading::Update() {
    if (CurFadeState == FadeState::None) return;
    bool in = CurFadeState == FadeState::FadeIn;
    float duration = in ? FadeInTimes : FadeOutTimes;
    fadeDeltaTime = std::min(fadeDeltaTime + engine::Time::deltaTime(), duration);
    float t = duration > 0.0f ? fadeDeltaTime / duration : 1.0f;
    float alpha = in ? t : 1.0f - t;
    if (PanelObject) PanelObject->SetAlpha(alpha);
    if (in ? alpha < 1.0f : alpha > 0.0f) return;
    // The callback is taken out and the state reset before the call at the end, so a callback that
    // starts another fade does not have its new state or callback wiped.
    std::function<void()> done = std::move(in ? OnCompleteFadeIn : OnCompleteFadeOut);
    if (in)
        OnCompleteFadeIn = nullptr;
    else
        OnCompleteFadeOut = nullptr;
    if (!in) gameObject()->SetActive(false);
    CurFadeState = FadeState::None;
    if (done) done();
}
