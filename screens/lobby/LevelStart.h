#pragma once
// Starting a level from the lobby: the chosen level becomes the play session's level and the
// last played one, and the Game scene loads with the colour fade.
#include <functional>

namespace lobby {

// Starts level L (the caller has checked it may be played).
void StartLevel(int level);

// Sends the claim of a level prize; unset until the claim request exists.
inline std::function<void(int prizeId, int type)> claimLevelPrize;

}  // namespace lobby
