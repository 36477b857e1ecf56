#pragma once
// Item kinds of rewards, shops and the game server's tables; the values are the wire values.
enum class ServerItemIndex : int {
    None = 0,
    Coin = 1,
    BoosterHammer = 7,
    BoosterCandyPack = 8,
    BoosterShuffle = 16,
    BoosterHBomb = 17,
    BoosterVBomb = 18,
    RedpackScore = 19,
    Max = 20,
};
