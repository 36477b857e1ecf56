#pragma once
// The overlay that plays the fireworks of a reward above the popups. It is shown while at
// least one effect plays.
#include <memory>

#include "core/MonoSingleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

class UIOverlayEffectManager : public MonoSingleton<UIOverlayEffectManager> {
public:
    engine::Ref<engine::Transform> posParent;
    int showObjCount = 0;
    std::shared_ptr<const engine::Template> PrefabEffectRibbonFireworks;

    // Fireworks for 3.2 s.
    void ShowEffectRibbonFireworks();
    void StartEffect();
    void EndEffect();
    void Reset();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("posParent", &UIOverlayEffectManager::posParent);
        f.Field("PrefabEffectRibbonFireworks", &UIOverlayEffectManager::PrefabEffectRibbonFireworks);
    }

protected:
    void Start() override;

private:
    engine::Routine RibbonFireworks();
};
