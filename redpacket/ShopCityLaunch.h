#pragma once
// The red-packet launcher of the first-load scene: it keeps itself and the red-packet view
// layer (built from "Prefabs/[Canvas]ShopCity") across scenes and publishes the layer.
// The lobby's ShowFunctionButton starts the layer once.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ShopCityLaunch : public engine::Behaviour {
public:
    static constexpr const char* kLayerTemplate = "Prefabs/[Canvas]ShopCity";
    static inline engine::Ref<ShopCityLaunch> Instance;

    // Starts the layer (its polls and layout) the first time; later calls do nothing more.
    static void ShowFunctionButton();

    template <class F>
    static void DescribeFields(F&) {}

protected:
    void Awake() override;
    void Start() override;
};
