#pragma once
// What the services (analytics, the test store, the offer walls) ask of the popup layer. They
// never open a popup themselves: app/ fills these from the UI at start-up (app/GameHooks.cpp).
// An empty hook shows nothing.
#include <functional>
#include <string>

#include "core/ServerItemIndex.h"

struct ServicePopupHooks {
    // A yes/no box; answer gets true for yes and false for no or a close, once. False when the
    // box did not open (answer is then never called).
    std::function<bool(const std::string& title, const std::string& message, std::function<void(bool)> answer)>
        askYesNo;
    // The reward popup showing count of an item the player has just been given.
    std::function<void(ServerItemIndex item, int count)> showReward;
    // True while the game-over popup is the one on top.
    std::function<bool()> isGameOverShown;
    // The starter pack was bought: the lobby's red-packet hub hides its offer.
    std::function<void()> starterPackBought;
};

inline ServicePopupHooks servicePopupHooks;
