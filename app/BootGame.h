#pragma once
// Start of the game: connects the subsystems to core, registers the scenes and loads the boot scene,
// whose Launch component takes it from there (boot scene -> first-load scene -> lobby or
// intro texts). Call once the engine and the data folder are ready, before the first frame.
#include "engine/Scene.h"

void BootGame();

// The scene registrations alone (BootGame does this first); an engine reset drops them.
void RegisterGameScenes();

// Build indices of the game's scenes. Index 1 stays free: nothing is registered there.
enum class GameSceneIndex {
    Boot = 0,
    FirstLoadScene = 2,
    Lobby = 3,
    GamePool = 4,
    Game = 5,
    Message = 6,
    MapTool = 7,
    LevelTestTool = 8,
};
