#pragma once
// Builds and sends the analytics events of the game.
#include "core/MonoSingleton.h"

class AppEventManager : public MonoSingleton<AppEventManager> {
public:
    // The daily player-status event, sent by the boot when the last start lies on another day.
    void SendAppEventDailyPlayerStatus();
};
