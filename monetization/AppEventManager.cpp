#include "monetization/AppEventManager.h"

#include "engine/Log.h"

void AppEventManager::SendAppEventDailyPlayerStatus() { engine::Log::Info("AppEventManager: daily player status"); }

// Analytics events stay in the app; the builders keep nothing.
void AppEventManager::SendAppEventCoinEarned(int /*gid*/, int /*userCoinBefore*/, int /*getCoin*/,
                                             int /*userCoinAfter*/, ItemEarnedBy /*earnedBy*/) {}

void AppEventManager::SendAppEventInGameItemEarned(Booster::BoosterType /*itemType*/, ItemEarnedBy /*earnedBy*/,
                                                   int /*numOfEarnedItem*/, int /*price*/, int /*prevNumOfItem*/) {}
