#pragma once
// Start-up checks of the desktop game, before anything is loaded: which data folder to use
// and whether it holds what the game cannot start without. Each failure is one line that
// says what is missing, where it was looked for and how to give another.
#include <string>

namespace app {

struct DataFolderChoice {
    std::string folder;  // absolute
    std::string source;  // where it came from: "--data", "VEX_DATA_DIR", "the executable's folder"
};

// --data (`given`), else `envValue` (VEX_DATA_DIR; null or empty: unset), else the data
// folder next to the executable in `exeFolder`. Then the folder must exist and hold the
// settings file and the Boot scene. False with one line in `error` otherwise.
bool ChooseDataFolder(const std::string& given, const char* envValue,
                      const std::string& exeFolder, DataFolderChoice& out, std::string& error);

// A screenshot can be written to `path`: its folder exists and a file can be made there.
// Leaves no file behind that was not there before.
bool CanWriteFile(const std::string& path, std::string& error);

}  // namespace app
