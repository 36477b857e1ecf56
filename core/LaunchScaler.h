#pragma once
// On the boot canvas: matches the screen's width when it is wider than 2:3, else its height.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"

class LaunchScaler : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasScaler> canvasScaler;

    // 0 (match width) when width / height > 0.6666667, else 1 (match height).
    static float MatchFor(int width, int height);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("canvasScaler", &LaunchScaler::canvasScaler);
    }

protected:
    void Awake() override;
};
