#pragma once
// Leaves the boot for the lobby (or the intro texts of a first start) and checks the table
// versions with the game server: tables newer than the shipped ones (or without a copy) are
// asked for, applied when they arrive, and a new-level notice is shown in the lobby.
#include <memory>

#include "core/MonoSingleton.h"
#include "core/ResPacket.h"
#include "engine/Routine.h"

class GameDataLoadManager : public MonoSingleton<GameDataLoadManager> {
public:
    // The new-level notice is due once the lobby shows.
    bool waitOpenPopupNewLevel = false;
    // Level balls the lobby has built.
    int LobbyLoadedLevelBallCount = 0;

    // Sends the daily status when the last start lay on another day, stores this start
    // ("LastLoginTime", Unix seconds) and the session start, and asks for the Lobby when the
    // intro has been seen ("IsDoneMessage"), else for the Message scene.
    void MoveToLobbyScene();
    // The table-version check with the game server.
    void StartLoadData();
    // The version check's reply: asks for every table that is newer or has no copy.
    void WaitNetworkCheckTableVersion(std::shared_ptr<ResPacketCheckTableVersion> reply);
    // The tables' reply: applies them and makes the lobby show the new-level notice.
    void WaitNetworkLoadSpecCommonTable(std::shared_ptr<ResPacketLoadGameTable> reply);
    // Waits for the lobby, tells it that level data arrived and opens the notice when due.
    engine::Routine waitLobbyScene();
    // The notice closed: the lobby is built again when it has fewer level balls than levels.
    void OnEventCloseNewLevelPopup();
};
