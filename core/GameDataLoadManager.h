#pragma once
// Leaves the boot for the lobby (or the intro texts of a first start) and checks the table
// versions with the game server.
#include "core/MonoSingleton.h"

class GameDataLoadManager : public MonoSingleton<GameDataLoadManager> {
public:
    // Sends the daily status when the last start lay on another day, stores this start
    // ("LastLoginTime", Unix seconds) and the session start, and asks for the Lobby when the
    // intro has been seen ("IsDoneMessage"), else for the Message scene.
    void MoveToLobbyScene();
    // The table-version check with the game server.
    void StartLoadData();
};
