#pragma once
// A screen panel that plays a "show" clip when it is switched on and a "hide" clip before it
// is switched off. The panel samples its clip itself with unscaled time, so it animates while
// the game's time is stopped. `uiAnimation` counts the clips running across all panels; the
// page system switches pages only while it is 0.
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Animation;
}

class CPanel : public engine::Behaviour {
public:
    static inline int uiAnimation = 0;
    std::string currentClip;
    std::string hide;
    std::string show;

    void SetActive(bool a);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("hide", &CPanel::hide);
        f.Field("show", &CPanel::show);
    }

protected:
    // The panel's frame step; subclasses run it first in their own.
    virtual void PanelUpdate();
    void Update() override { PanelUpdate(); }
    void OnDisable() override;

private:
    engine::Animation* ClipPlayer() const;
    void EndClip();
};
