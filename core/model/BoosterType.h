#pragma once
// The booster kinds. The first five index the player's stock; Move5 and Move1 name bought
// moves. The board's booster component names them BoosterType.
enum class BoosterType : int {
    Hammer = 0,
    CandyPack = 1,
    Shuffle = 2,
    HBomb = 3,
    VBomb = 4,
    Max = 5,
    Move5 = 6,
    Move1 = 7,
    NONE = 8,
};
