#pragma once
// The app-wide UI manager: the coin bar layer, the back key and the loading overlay.
#include "core/MonoSingleton.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"

class UIManager : public MonoSingleton<UIManager> {
public:
    // The canvas of the coin bar; its parent object is the layer the boot hides.
    engine::Ref<engine::Canvas> coinCurrentMenuCanvas;

    // Deactivates the parent object of the coin bar's canvas.
    void HideCoinCurrentMenuLayer();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("coinCurrentMenuCanvas", &UIManager::coinCurrentMenuCanvas);
    }
};
