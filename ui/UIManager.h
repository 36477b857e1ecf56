#pragma once
// The app-wide UI manager: the coin bar layer, the back key and the loading overlay.
#include "core/MonoSingleton.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"

class UIManager : public MonoSingleton<UIManager> {
public:
    // The canvas of the coin bar; its parent object is the layer the boot hides.
    engine::Ref<engine::Canvas> coinCurrentMenuCanvas;

    // While set, the coin label keeps its last text (a reward is flying in).
    static inline bool holdOnUpdateCoin = false;

    // Deactivates the parent object of the coin bar's canvas.
    void HideCoinCurrentMenuLayer();
    // The loading overlay is not shown in this build: both do nothing.
    void ShowLoading() {}
    void HideLoading() {}
    // No notch is detected on the devices this build supports.
    static bool IsNotchScreen() { return false; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("coinCurrentMenuCanvas", &UIManager::coinCurrentMenuCanvas);
    }
};
