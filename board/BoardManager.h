#pragma once
// The board of the level being played, published in `main` when it wakes.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class BoardManager : public engine::Behaviour {
public:
    static inline engine::Ref<BoardManager> main;

    // Tears the board down.
    void RemoveBoard();

protected:
    void Awake() override { main = this; }
};
