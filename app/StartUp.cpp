/*
 * Settles which data folder the game uses and finds out early whether a screenshot can be written.
 * The folder is taken from the first source that names one, made absolute and then checked step by
 * step, and the first check that fails ends the search with its message. Both functions answer
 * with a bool and write the error text only on failure.
 */
#include "app/StartUp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Resources.h"

namespace app {
namespace {
namespace fs = std::filesystem;

constexpr const char* kBootScene = "Scenes/Boot.json";
constexpr const char* kHowToChoose = "give the data folder with --data DIR or VEX_DATA_DIR";
}  // namespace

bool ChooseDataFolder(const std::string& given, const char* envValue,
                      const std::string& exeFolder, DataFolderChoice& out, std::string& error) {
    // The first source that is set decides, even if its folder turns out to be bad: a wrong --data
    // is an error and does not fall back to the environment or the executable's folder.
    if (!given.empty()) {
        out = {given, "--data"};
    } else if (envValue && *envValue) {
        out = {envValue, "VEX_DATA_DIR"};
    } else {
        // Collected only for the message, so that a failed search can say where it looked.
        std::vector<std::string> tried;
        std::string found = engine::Resources::FindDataFolderNear(exeFolder, &tried);
        if (found.empty()) {
            std::string places;
            for (const std::string& t : tried) places += (places.empty() ? "" : ", ") + t;
            error = "no data folder next to the executable (looked in " +
                    (places.empty() ? std::string("no place: the executable's folder is unknown")
                                    : places) +
                    "); " + kHowToChoose;
            return false;
        }
        out = {found, "the executable's folder"};
    }
    std::error_code ec;
    fs::path folder = fs::absolute(fs::path(out.folder), ec);
    // Started in /opt/game, "./data" becomes /opt/game/data. If no absolute path can be made, the
    // folder stays as it was given and the checks below judge it.
    if (!ec) out.folder = folder.lexically_normal().string();
    const std::string named = "the data folder " + out.folder + " (from " + out.source + ")";
    // The checks go from the folder to its contents, so the message names the first thing that is
    // missing and not a later result of it.
    if (!fs::exists(out.folder, ec)) {
        error = named + " does not exist; " + kHowToChoose;
        return false;
    }
    if (!fs::is_directory(out.folder, ec)) {
        error = named + " is not a folder; " + kHowToChoose;
        return false;
    }
    if (!fs::is_regular_file(fs::path(out.folder) / engine::Resources::kMarkerFile, ec)) {
        error = named + " has no settings file " + engine::Resources::kMarkerFile;
        return false;
    }
    if (!fs::is_regular_file(fs::path(out.folder) / kBootScene, ec)) {
        error = named + " has no Boot scene " + kBootScene;
        return false;
    }
    return true;
}

bool CanWriteFile(const std::string& path, std::string& error) {
    std::error_code ec;
    fs::path p(path);
    if (fs::is_directory(p, ec)) {
        error = "cannot write the screenshot " + path + ": it is a folder";
        return false;
    }
    // Must be asked before the open below, which creates the file and would make the answer true
    // every time.
    const bool existed = fs::exists(p, ec);
    // Append mode tests for writing without emptying the file; "wb" would destroy an earlier
    // picture before the new one exists.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        error = "cannot write the screenshot " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    if (!existed) fs::remove(p, ec);
    return true;
}

}  // namespace app
