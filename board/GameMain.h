#pragma once
// The play session of one level, published in `main` when it wakes.
#include <memory>

#include "board/level/MapData.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameMain : public engine::Behaviour {
public:
    static inline engine::Ref<GameMain> main;

    // Makes MapData::main the level of that number and starts it.
    void StartProto(int level);
    // Starts a level (the game scene calls it when it is shown).
    void StartProto(std::shared_ptr<MapData> mapData);

protected:
    void Awake() override { main = this; }
};
