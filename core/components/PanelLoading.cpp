/*
 * Start builds one endless tween and keeps no handle to it, so nothing here changes it later.
 */
#include "core/components/PanelLoading.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(PanelLoading);

void PanelLoading::Start() {
    engine::RectTransform* img = rotateImg.Get();
    if (!img) {
        engine::Log::Error("PanelLoading on \"" + gameObject()->name() + "\": no spinner image set");
        return;
    }
    // FastBeyond360 keeps the full 360 degrees, which a shortest-path rotation would reduce to no
    // movement.
    engine::Tweens::Rotate(img, {0, 0, 360}, 3.0f, engine::RotateMode::FastBeyond360)
        .SetRelative(true)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}
