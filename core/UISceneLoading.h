#pragma once
// The colour fade that covers a scene switch: one panel per change effect, faded in over
// 0.6 s (done at alpha 0.95) and out over 0.8 s (done at alpha 0.05), on the fade object
// this component sits on. Game time.
#include <functional>
#include <vector>

#include "core/SceneControlManager.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

enum class FadeState { None = 0, FadeIn = 1, FadeOut = 2 };

class UISceneLoading : public engine::Behaviour {
public:
    float FadeInDefaultTimes = 0.6f;
    static inline float FadeOutDefaultTimes = 0.8f;

    FadeState CurFadeState = FadeState::None;
    SceneChangeEffect currentChangeEffect = SceneChangeEffect::None;
    engine::Ref<engine::CanvasGroup> currentPanel;
    float fadeDeltaTime = 0.0f;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
    engine::Ref<engine::Image> ImageColorFade;
    std::function<void()> OnCompleteFadeIn;
    std::function<void()> OnCompleteFadeOut;
    // One panel per SceneChangeEffect value, indexed by it.
    std::vector<engine::Ref<engine::CanvasGroup>> PanelsGroupChangeEffect;

    // Starts the fade-in of the effect's panel in the given colour; finishes in its first step.
    engine::Routine FadeIn(SceneType newSceneType, SceneChangeEffect effect, std::function<void()> onEventFadeInEnd,
                           engine::Color fadeColor);
    // Starts the fade-out; without a chosen panel it ends at once.
    void FadeOut(std::function<void()> onEventFadeOutEnd);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("FadeInDefaultTimes", &UISceneLoading::FadeInDefaultTimes);
        f.Field("ImageColorFade", &UISceneLoading::ImageColorFade);
        f.Field("PanelsGroupChangeEffect", &UISceneLoading::PanelsGroupChangeEffect);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetPanelAlpha(float alpha);
};
