#pragma once
// The scratch-card store. Here: the marquee texts it cuts out of the reward server's notice
// list, and whether the scratch cards are open (the lobby's button follows it).
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/platform/Json.h"

class ScratchCardData {
public:
    // The notice title that marks a scratch-card marquee text.
    static constexpr const char* MATCH_HORSE = "获得刮卡";

    static inline std::vector<std::string> hourseList;
    // The scratch-card activity is open; ScratchRefresh is raised when the store changes.
    static inline bool scratchEnabled = false;
    static inline engine::Event<> ScratchRefresh;

    // Empties hourseList, moves the "content" of every notice titled MATCH_HORSE into it and
    // returns the other notices in their order.
    static engine::Json FilterStratch(const engine::Json& list);
};
