#pragma once
// A modal overlay with its own fade: 0.4 s in (done at alpha 1), 0.4 s out (done at alpha 0,
// which also hides the overlay). Game time.
#include <functional>

#include "core/UISceneLoading.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"

class UIModalLoading : public engine::Behaviour {
public:
    float FadeInTimes = 0.4f;
    float FadeOutTimes = 0.4f;
    FadeState CurFadeState = FadeState::None;
    float fadeDeltaTime = 0.0f;
    std::function<void()> OnCompleteFadeIn;
    std::function<void()> OnCompleteFadeOut;
    engine::Ref<engine::CanvasGroup> PanelObject;

    void FadeIn(std::function<void()> action);
    void FadeOut(std::function<void()> action);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("FadeInTimes", &UIModalLoading::FadeInTimes);
        f.Field("FadeOutTimes", &UIModalLoading::FadeOutTimes);
        f.Field("PanelObject", &UIModalLoading::PanelObject);
    }

protected:
    void Update() override;
};
