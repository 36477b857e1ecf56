#pragma once
// A teleport entry: the chip that comes to rest in this cell is sent to the linked target
// cell whenever that one is empty, at most once each `delay` seconds.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class Slot;

class SlotTeleport : public engine::Behaviour {
public:
    struct int2 {
        int x = 0, y = 0;
        bool operator==(const int2&) const = default;
    };

    engine::Ref<Slot> slot;
    int targetID = 0;
    engine::Ref<Slot> target;
    float delay = 0.15f;
    float lastTime = -10;

    // Ids count cells of a 12-wide grid from 1: id = y * 12 + x + 1.
    static int2 ConvertIDtoPosition(int teleportID);
    // Resolves the target and marks it; an id naming no cell leaves the entry without one.
    void Initialize();

protected:
    void Start() override;
    void Update() override;
};
