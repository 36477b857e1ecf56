#pragma once
// The desktop front end. RunWindowed opens a resizable SDL2 window (portrait, scaled from
// the 640 by 1136 layout reference; 450 by 800 by default, smaller on a small display),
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
// With a screenshot path the last frame is written as PNG when the loop ends (headless too).
// RenderToPng draws the current scene at any size through a software renderer; it needs no
// display.
#include <string>

namespace engine {

class Bitmap;

struct FrontEndOptions {
    bool headless = false;
    double seconds = -1;    // < 0: no time limit
    long long frames = -1;  // < 0: no frame limit; wins over seconds
    std::string screenshot; // PNG written after the last frame, when set
    int windowWidth = 450;
    int windowHeight = 800;
    double headlessFps = 50;
    std::string title = "Vexmarrow";
};

// Runs the game loop as above; returns the process exit code (0, or 1 when the window
// could not be made and headless was not possible either, or the screenshot failed).
int RunWindowed(const FrontEndOptions& options);

// Writes what the scene shows now, drawn at width x height pixels, to a PNG file. The
// layout follows that size while drawing (and returns to the screen's size afterwards).
bool RenderToPng(const std::string& path, int width, int height);
// The same picture into a bitmap.
bool RenderToBitmap(Bitmap& out, int width, int height);

}  // namespace engine
