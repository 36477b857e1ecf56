#pragma once
// The desktop front end. RunWindowed opens a resizable SDL2 window (portrait, scaled from
// the 640 by 1136 layout reference; 450 by 800 by default, smaller on a small display),
// draws the game into its game viewport (FitGameViewport; black bars fill the rest),
// feeds the mouse (which is also the first touch), the wheel, keys and typed text to Input,
// reports focus, minimising and closing to Application, plays the sound manager's clips
// through SDL2_mixer, and runs Engine::RunFrame with real time, paced to
// Time::targetFrameRate (60 when unset), drawing every frame in the render phase. It ends
// when the window closes, the game quits or the frame or time limit is reached.
//
// Headless (options.headless, or no display to open a window on) runs the same loop without
// a window or sound at a fixed step of 1 / headlessFps: as fast as it can when limited by a
// frame count, in real time otherwise (a --seconds run lasts that many seconds).
//
// The game's screen (Device::ScreenWidth/Height) is the viewport. Its shape is taken when the
// window opens and kept: a resized window scales the viewport and moves the bars, so that
// layouts made for the first shape stay whole.
//
// With a screenshot path the last frame is written as PNG when the loop ends (headless too):
// the whole window, bars included.
// RenderToPng draws the current scene at any size through a software renderer; it needs no
// display.
#include <string>

#include "engine/Math.h"

namespace engine {

class Bitmap;

// The game is a portrait one: its screen is never wider than a 3:4 tablet nor taller than a
// 9:20 phone. Its desktop tools are landscape: from a 4:3 screen to a 16:9 one.
inline constexpr double kWidestScreen = 3.0 / 4.0;
inline constexpr double kTallestScreen = 9.0 / 20.0;
inline constexpr double kTallestLandscapeScreen = 4.0 / 3.0;
inline constexpr double kWidestLandscapeScreen = 16.0 / 9.0;

// The part of a window, in its pixels, that the game draws into.
struct GameViewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GameViewport&) const = default;
};

// The largest rectangle centred in a width x height window whose shape (width / height) lies
// in [tallest, widest]: the whole window when its own shape does, else bars on two sides.
// Empty for an empty window.
GameViewport FitGameViewport(int width, int height, double tallest = kTallestScreen, double widest = kWidestScreen);

// A point of the window in its pixels (y down from the top) as a point of the game's screen
// (y up from the viewport's bottom); a point on a bar falls outside the screen.
Vector2 WindowToScreen(const GameViewport& viewport, float x, float y);

struct FrontEndOptions {
    bool headless = false;
    double seconds = -1;    // < 0: no time limit
    long long frames = -1;  // < 0: no frame limit; wins over seconds
    std::string screenshot; // PNG written after the last frame, when set
    int windowWidth = 450;
    int windowHeight = 800;
    double headlessFps = 50;
    // Headless runs stand for a window of windowWidth x windowHeight: the screen is its game
    // viewport and a screenshot shows the whole window. Otherwise a headless screenshot is
    // the screen alone.
    bool headlessAsWindow = false;
    std::string title = "Vexmarrow";
    // The shapes the game's screen may take inside the window (FitGameViewport).
    double tallestScreen = kTallestScreen;
    double widestScreen = kWidestScreen;
};

// Runs the game loop as above; returns the process exit code (0, or 1 when the window
// could not be made and headless was not possible either, or the screenshot failed).
int RunWindowed(const FrontEndOptions& options);

// Writes what the scene shows now, drawn at width x height pixels, to a PNG file. The
// layout follows that size while drawing (and returns to the screen's size afterwards).
bool RenderToPng(const std::string& path, int width, int height);
// The same picture into a bitmap.
bool RenderToBitmap(Bitmap& out, int width, int height);
// What a window of width x height shows now: the scene drawn in the window's game viewport
// (at the viewport's size), black bars around it.
bool RenderWindowToPng(const std::string& path, int width, int height, double tallest = kTallestScreen,
                       double widest = kWidestScreen);

}  // namespace engine
