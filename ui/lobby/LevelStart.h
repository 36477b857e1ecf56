#pragma once
// Starting a level from the lobby: the chosen level becomes the play session's level and the
// last played one, and the Game scene loads with the colour fade.
#include <functional>
#include <optional>

namespace lobby {

// Starts level L (the caller has checked it may be played).
void StartLevel(int level);

// A level prize of the level-prize table (type 1 is a level red packet).
struct LevelPrize {
    int prizeId = 0;
    int score = 0;
    int status = 0;  // 0 pending, 1 completed (claimable), 2 claimed
};
// The level-prize table's lookup by type and level; unset while the table does not exist,
// which makes every level red packet do nothing.
inline std::function<std::optional<LevelPrize>(int type, int level)> levelPrizeLookup;
// Sends the claim of a level prize; unset while the table does not exist.
inline std::function<void(int prizeId, int type)> claimLevelPrize;

}  // namespace lobby
