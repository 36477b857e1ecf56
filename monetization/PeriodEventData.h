#pragma once
// The seasonal calendar and the seasonal pack's bought flag.
#include "engine/platform/DateTime.h"

enum class PeriodEvent : int { None = 0, Christmas = 1, Max = 2 };

class PeriodEventData {
public:
    static const char* PeriodEventName(PeriodEvent event);
    // Christmas: 20 December of the current year at 00:00 local time; any other event: now.
    static engine::DateTime GetPeriodStartDateTime(PeriodEvent event);
    // Christmas: 31 December of the current year at 00:00 local time; any other event: now.
    static engine::DateTime GetPeriodEndDateTime(PeriodEvent event);
    // The event whose window holds now (start included, end not), else None.
    static PeriodEvent GetCurrentPeriodEvent();
    // The seasonal pack is offered by no flow: opens nothing.
    static bool CheckAndOpenPopup() { return false; }
    // After the seasonal pack: the starter pack for a player who never paid, from level 50 on.
    static void OnEventClosePeriodEventPopup();
    static bool AlreadyBuyPeriodEventPack(PeriodEvent event);
    static void SetBuyPeriodEventPack(PeriodEvent event);
};
