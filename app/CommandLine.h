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
    // The level tables' folder ("LevelData", "MapData"): the editor saves there and the game
    // reads its levels there; empty: the shipped tables (the editor: <home>/maptool/levels).
    std::string levelsDir;
    std::string screenshot;
    // Window (and screenshot) size in pixels; sizeGiven tells a --size from the default.
    int width = 640;
    int height = 1136;
    bool sizeGiven = false;
    std::string show;  // a gallery entry to show instead of the game, when set ("list": print them)
    std::string scene; // a tool scene to open instead of the game: "MapTool" or "LevelTestTool"
    int level = 0;     // > 0: open the game scene on this level instead of the lobby
    int levelLast = 0; // last level of a --level range (== level for one level)
    bool help = false;

    // The bot plays the levels level..levelLast, each with the seeds seedFirst..seedLast.
    bool autoplay = false;
    int seedFirst = 1;
    int seedLast = 1;

    // A level played from a file ({"LevelData": [...], "MapData": [...]}), its LevelData row,
    // the swipes applied in order and whether each swipe's resting board is printed.
    std::string levelFile;
    int row = 0;
    std::string swaps;
    bool dump = false;

    // Frames to run at `fps`, or -1 for a run until quit. --frames wins over --seconds.
    long long FrameLimit(double fps) const;
};

// The tool scenes --scene opens (desktop landscape screens, 1280x720 unless --size is given).
bool IsToolScene(const std::string& name);
inline constexpr int kToolSceneWidth = 1280;
inline constexpr int kToolSceneHeight = 720;

// Fills `out`; on a bad argument returns false with a one-line reason in `error`.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// The full help text (several lines, ending in a newline).
const char* Usage();

}  // namespace app
