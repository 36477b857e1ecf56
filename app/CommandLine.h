#pragma once
// Command line of the desktop game, shared by the headless loop and the window front end.
// Options take their value as the next argument or after "=" (--seconds=3); Usage() lists
// them all.
#include <string>

namespace app {

struct CommandLine {
    bool headless = false;
    double seconds = -1.0;  // < 0: no time limit
    long long frames = -1;  // < 0: no frame limit
    std::string dataDir;
    std::string homeDir;
    std::string screenshot;
    // Screen (and screenshot) size in pixels; sizeGiven tells a --size from the default.
    int width = 640;
    int height = 1136;
    bool sizeGiven = false;
    std::string show;  // a gallery entry to show instead of the game, when set ("list": print them)
    int level = 0;     // > 0: open the game scene on this level instead of the lobby
    bool help = false;

    // Frames to run at `fps`, or -1 for a run until quit. --frames wins over --seconds.
    long long FrameLimit(double fps) const;
};

// Fills `out`; on a bad argument returns false with a one-line reason in `error`.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// The full help text (several lines, ending in a newline).
const char* Usage();

}  // namespace app
