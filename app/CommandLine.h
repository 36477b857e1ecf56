#pragma once
// Command line of the desktop game, shared by the headless loop and the window front end.
//   vexmarrow [--headless] [--seconds S | --frames N] [--data DIR] [--home DIR]
//             [--screenshot FILE.png]
// Options take their value as the next argument or after "=" (--seconds=3).
#include <string>

namespace app {

struct CommandLine {
    bool headless = false;
    double seconds = -1.0;  // < 0: no time limit
    long long frames = -1;  // < 0: no frame limit
    std::string dataDir;
    std::string homeDir;
    std::string screenshot;
    bool help = false;

    // Frames to run at `fps`, or -1 for a run until quit. --frames wins over --seconds.
    long long FrameLimit(double fps) const;
};

// Fills `out`; on a bad argument returns false with a one-line reason in `error`.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

const char* Usage();

}  // namespace app
