/*
 * Runs the panel fade around a scene change. FadeIn picks the panel for the effect and resets the
 * timing, Update moves the alpha each frame, and FadeOut reuses the panel that FadeIn chose, so
 * FadeIn has to come first for a visible fade-out. Each direction reports its end through its own
 * callback, which is used once.
 */
#include "core/UISceneLoading.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {

// Frame times summed in float fall a hair short of the exact end (38 x 0.02 s is not quite
// 0.76 s), so the end alphas count as reached within this margin.
constexpr float kAlphaMargin = 1e-4f;

// Empties the slot before calling, so a callback that stores a new one in the same slot keeps it.
void RunOnce(std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> cb = std::move(callback);
    callback = nullptr;
    cb();
}

}  // namespace

void UISceneLoading::Awake() {
    for (auto& panel : PanelsGroupChangeEffect)
        if (panel) panel->gameObject()->SetActive(false);
}

engine::Routine UISceneLoading::FadeIn(SceneType /*newSceneType*/, SceneChangeEffect effect,
                                       std::function<void()> onEventFadeInEnd, engine::Color fadeColor) {
    if (!IsAlive()) co_return;
    currentChangeEffect = effect;
    int index = static_cast<int>(effect);
    // An effect value outside the panel list gives an empty reference; the fade then still runs
    // its time and callback, but no panel is shown.
    currentPanel = index >= 0 && index < static_cast<int>(PanelsGroupChangeEffect.size())
                       ? PanelsGroupChangeEffect[static_cast<size_t>(index)]
                       : engine::Ref<engine::CanvasGroup>();
    for (auto& panel : PanelsGroupChangeEffect)
        if (panel) panel->gameObject()->SetActive(false);
    if (currentPanel) currentPanel->gameObject()->SetActive(true);
    fadeInTime = FadeInDefaultTimes;
    // Both durations are copied here, so changing the defaults later does not alter a fade-out
    // that follows this fade-in.
    fadeOutTime = FadeOutDefaultTimes;
    gameObject()->SetActive(true);
    if (ImageColorFade) ImageColorFade->color = fadeColor;
    fadeDeltaTime = 0.0f;
    SetPanelAlpha(0.0f);
    CurFadeState = FadeState::FadeIn;
    OnCompleteFadeIn = std::move(onEventFadeInEnd);
    co_return;
}

void UISceneLoading::FadeOut(std::function<void()> onEventFadeOutEnd) {
    fadeDeltaTime = 0.0f;
    OnCompleteFadeOut = std::move(onEventFadeOutEnd);
    if (!currentPanel) {
        // Nothing was faded in: the fade-out is over before it starts.
        CurFadeState = FadeState::None;
        RunOnce(OnCompleteFadeOut);
        return;
    }
    SetPanelAlpha(1.0f);
    CurFadeState = FadeState::FadeOut;
}

void UISceneLoading::SetPanelAlpha(float alpha) {
    if (currentPanel) currentPanel->SetAlpha(alpha);
}

void UISceneLoading::Update() {
    float dt = engine::Time::deltaTime();
    if (CurFadeState == FadeState::FadeIn) {
        fadeDeltaTime = std::min(fadeDeltaTime + dt, fadeInTime);
        float alpha = fadeInTime > 0.0f ? fadeDeltaTime / fadeInTime : 1.0f;
        SetPanelAlpha(alpha);
        // With the default 0.6 s this is reached after about 0.57 s. The state becomes None, so
        // the alpha stays where it is until FadeOut sets it to 1.
        if (alpha >= 0.95f - kAlphaMargin) {
            CurFadeState = FadeState::None;
            RunOnce(OnCompleteFadeIn);
        }
    } else if (CurFadeState == FadeState::FadeOut) {
        fadeDeltaTime = std::min(fadeDeltaTime + dt, fadeOutTime);
        float alpha = fadeOutTime > 0.0f ? 1.0f - fadeDeltaTime / fadeOutTime : 0.0f;
        SetPanelAlpha(alpha);
        if (alpha <= 0.05f + kAlphaMargin) {
            // Hidden before the callback runs, so a callback that starts a new fade-in can show
            // the object again.
            gameObject()->SetActive(false);
            CurFadeState = FadeState::None;
            RunOnce(OnCompleteFadeOut);
        }
    }
}
