#pragma once
// Builds and sends the analytics events of the game.
#include "board/Booster.h"
#include "core/MonoSingleton.h"
#include "core/model/ItemEarnedBy.h"

class AppEventManager : public MonoSingleton<AppEventManager> {
public:
    using ItemEarnedBy = ::ItemEarnedBy;

    // The daily player-status event, sent by the boot when the last start lies on another day.
    void SendAppEventDailyPlayerStatus();
    // The coin-earned event of a grant of coins.
    void SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter, ItemEarnedBy earnedBy);
    // The item-earned event of a booster grant, before the stock grows.
    void SendAppEventInGameItemEarned(Booster::BoosterType itemType, ItemEarnedBy earnedBy, int numOfEarnedItem,
                                      int price, int prevNumOfItem);
};
