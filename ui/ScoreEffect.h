#pragma once
// The floating score text of a crush.
#include "engine/Math.h"

class ScoreEffect {
public:
    // Shows `score` at a board position in the colour of `colorId`.
    static void SetScoreEffect(int score, const engine::Vector3& position, int colorId) {
        (void)score, (void)position, (void)colorId;
    }
};
