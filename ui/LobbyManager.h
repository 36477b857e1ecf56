#pragma once
// The lobby and its level map.
#include "core/MonoSingleton.h"

class LobbyManager : public MonoSingleton<LobbyManager> {
public:
    // Level data arrived from the game server; the lobby has nothing to redo for it.
    void OnEventRecvLevelData() {}
};
