#pragma once
// The countdown twin of TimerItem (TimerItem.h): the same timers, on objects named
// "NTimerItem" and in a list of their own; it drives the timed buffs and cooldowns.
#include "core/TimerItem.h"

class NTimerItem : public BasicTimerItem<NTimerItem> {
public:
    static constexpr const char* ObjectName = "NTimerItem";
    static void PauseNTimerItem() { PauseAll(); }
    static void ResumeNTimerItem() { ResumeAll(); }
};
