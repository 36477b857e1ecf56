#pragma once
// A screen panel that plays a "show" clip when it is switched on and a "hide" clip before it
// is switched off. The clips are sampled by the panel's frame step; until the engine has a
// clip player a panel switches at once, and `uiAnimation` (the clips running across all
// panels) stays 0.
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

class CPanel : public engine::Behaviour {
public:
    static inline int uiAnimation = 0;
    std::string currentClip;
    std::string hide;
    std::string show;

    void SetActive(bool a) {
        if (gameObject()->activeSelf() == a) return;
        currentClip.clear();
        gameObject()->SetActive(a);
    }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("hide", &CPanel::hide);
        f.Field("show", &CPanel::show);
    }

protected:
    // The panel's frame step; subclasses run it first in their own.
    virtual void PanelUpdate() {}
    void Update() override { PanelUpdate(); }
};
