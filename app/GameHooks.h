#pragma once
// Connects the subsystems to the hooks and events core owns, so that core reaches the game
// without including it. BootGame does this first; installing again replaces the wiring.
void InstallGameHooks();
// The part of it that lets the services (analytics, the test store, the offer walls) open
// their popups through the popup layer.
void InstallServicePopups();
// The part of it that fills the reward-server client's hooks.
void InstallRedPacketDataHooks();
// The play session's outlet: the HUD, the level popups, the level analytics and the ads it
// talks to (app/SessionWiring.cpp).
void InstallSessionOutlet();
// The part of it that gives the UI kit (the UI manager, the view layer) and the shops what
// they ask of the layers above them (app/KitWiring.cpp).
void InstallKitHooks();

// The points wheel's store into the points centre's views (app/WheelWiring.cpp).
void InstallWheelHooks();

// The scratch-card store into the view layer and the profit store (app/ScratchWiring.cpp).
void InstallScratchHooks();

// The level model's hooks into the level editor (app/MapToolWiring.cpp).
void InstallMapToolHooks();

// The desktop's demo ads in place of the phone's ad SDKs (when the settings enable them).
void InstallDemoAds();

// The desktop's stand-in store (the demo products of the settings); main calls it, tests don't.
void InstallDesktopStore();
