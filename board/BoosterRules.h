#pragma once
// The rules of the in-game boosters that the play session owns: what a kind is called in the
// stores, the player's stock of it, when play may take one, and the spending of one. The
// buttons of the HUD's booster bar (screens/hud/Booster.h) select a booster, act through
// booster_action and spend through these.
#include <functional>

#include "core/model/BoosterType.h"

namespace booster_rules {

// The member name of a kind, as the "BuyBoosterV2" keys write it.
const char* MemberName(BoosterType type);
// The stock of a kind (0 for a kind without one).
int Stock(BoosterType type);
// Play may take a booster: on, resting, no result, the player's turn, the milk path open.
bool PlayAllows();
// True while the hammer is selected or working (the pastry bag and the slime read it).
inline bool hammerInUse = false;
// Where a used booster's player event goes (target type, id, extra, count); the reward
// server's player event unless replaced.
inline std::function<void(int, int, int, int)> sendPlayerEvent;

// Spends one of the kind: the session's turn marks, then one from the saved stock (never below
// 0). The stock left.
int Spend(BoosterType type);
// A spent booster counted: the session's event, the achievement and the player event.
void CountUse();

}  // namespace booster_rules
