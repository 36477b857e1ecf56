#pragma once
// A jagged line between two moving objects (the teleport pass). The bends jump `frequency`
// times a second; the line fades out by itself once either end object is gone or inactive.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/LineRenderer.h"

class Lightning : public engine::Behaviour {
public:
    engine::Vector3 a, b;
    int bend = 2;
    std::vector<engine::Vector3> bendPoint;
    engine::Color color = engine::Color::white();
    bool destroing = false;
    float distance = 0;
    engine::Ref<engine::Transform> start, end;
    float frequency = 20;
    float lastTime = -100;
    engine::Ref<engine::LineRenderer> line;
    std::string sortingLayer;
    int sortingOrder = 0;

    // Takes a "Lightning" item of the board's scene; null when the scene has none.
    static Lightning* CreateLightning(int bend, engine::Transform* start, engine::Transform* end,
                                      const engine::Color& color);
    void Start() override;
    void Update() override;
    // Fades out once and destroys the object.
    void Remove();

private:
    void Refresh();
};
