#pragma once
// Read-only resources of the shipped data folder: text files, screen templates, sprites and
// audio clips, all addressed by a path relative to the data folder ("table/DaySign",
// "Prefabs/PopTip"). A path may leave out its extension; when a file of the exact case is
// missing, the segments are matched without regard to case, so "Table/x" finds "table/x".
// A path that tries to leave the data folder (an absolute path, a ".." segment) is refused.
// A missing or refused resource answers null (or nullopt) and logs one error line.
//
// The data folder is Resources::SetDataFolder's (the front end passes --data), else the
// environment variable VEX_DATA_DIR, else the one that goes with the executable
// (FindDataFolderNear), so the game finds it from any working folder; "data" of the working
// folder only when none of these gives one.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template;

// A sprite is a name and, when the image file exists, its full path: a PNG, else an SVG
// drawing (a PNG beside an SVG of the same name wins, even when the path names the ".svg").
// Nothing here reads pixels: the window front end draws the file (SVGs at the size shown)
// or a shape for a sprite without one.
struct Sprite {
    std::string name;
    std::string file;  // empty: no image file
    // The picture size, kept by the UI's first ask (the file and a texture's rect are fixed
    // for the sprite's life).
    mutable bool pixelSizeKnown = false;
    mutable float pixelWidth = 0, pixelHeight = 0;
    // A sprite by name or path, with its file when one exists; never null, never logs. One
    // whose file was found is shared by later calls until the file look-ups are forgotten.
    static std::shared_ptr<const Sprite> Named(std::string_view path);
};

// An audio clip is a name and, when one exists, the sound file's full path.
struct AudioClip {
    std::string name;
    std::string file;  // empty: no sound file
    static std::shared_ptr<const AudioClip> Named(std::string_view path);
};

class Resources {
public:
    static void SetDataFolder(const std::string& folder);
    static const std::string& DataFolder();

    // The folder holding the running executable; empty when the system does not say.
    static std::string ExecutableFolder();
    // The data folder that goes with an executable in `exeFolder`: the installed layouts
    // <exeFolder>/data and <exeFolder>/../share/vexmarrow/data, then data/ in each of the
    // three folders above it (a build tree: build/release/vexmarrow -> <repo>/data). Only a
    // folder holding the shipped settings file counts. Empty when none does; `tried` gets
    // every place looked at, in order.
    static std::string FindDataFolderNear(const std::string& exeFolder,
                                          std::vector<std::string>* tried = nullptr);
    // The file whose presence marks a data folder.
    static constexpr const char* kMarkerFile = "settings.json";

    // Text of a text resource: the path as given, then with ".json", ".txt", ".xml", ".csv".
    static std::optional<std::string> LoadText(std::string_view path);
    // The present state of a text resource's file: `key` names the file, its inode, size and
    // change times, and two equal keys mean it was not written in between, so what was read
    // of it still holds -- provided the file had last changed (`changedUnixNs`) longer ago
    // than the file system's time steps, as a write within the same step may leave the same
    // times. Nullopt when there is no such file.
    struct TextFileStamp {
        std::string key;
        int64_t changedUnixNs = 0;
    };
    static std::optional<TextFileStamp> TextStamp(std::string_view path);

    // A screen template (JSON, see Template.h): the path as given, then with ".json".
    // Parsed once and shared. Once the file look-ups were forgotten (FilesGeneration moved:
    // a data folder set, a file written through Files, ForgetFiles) the path is looked up
    // again, and the file is read again only when the path now names another file or the
    // file's state (inode, size, change times) differs. A template that does not parse
    // answers null.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);

    // A sprite whose picture exists (path as given, or with ".png", then ".svg").
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    // Every sprite of a folder of PNG and SVG files, sorted by name, one per name (the PNG
    // where both exist); a single file gives one.
    static std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view path);

    // An audio clip whose file exists (as given, or with ".wav", ".ogg", ".mp3").
    static std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);

    // Whether a text or template resource exists; silent.
    static bool Exists(std::string_view path);

    // Drops cached sprites and clips that nobody holds any more. Parsed templates stay (see
    // LoadTemplate for when one is read again).
    static void UnloadUnusedAssets();

    // The full path of an existing file under the data folder, trying the given extensions
    // after the path as given; empty when refused or missing. Silent. A file named exactly
    // so (with or without an extension) wins over one whose name matches only without
    // regard to case. Found files are remembered until the data folder changes or a file in
    // it is written through Files.
    static std::string FindFile(std::string_view path, const std::vector<std::string>& extensions);

    // Forgets the remembered file look-ups: for files made or removed other than through
    // Files (which calls ForgetFilesAt after every change).
    static void ForgetFiles();
    // Whether making, changing or removing `path` could change an answer here: the path lies
    // in the data folder, the only root looked up. Both are compared absolute, with ".." folded
    // and symlinks followed (the entry itself and its folder); true whenever that fails.
    static bool LooksUpFilesAt(const std::string& path);
    // ForgetFiles when LooksUpFilesAt(path): a saved game elsewhere keeps the look-ups.
    static void ForgetFilesAt(const std::string& path);
    // Counts the times the file look-ups were forgotten (a data folder set, a file written
    // through Files, ForgetFiles): a value read from resource paths before the count moved
    // may read otherwise now.
    static uint64_t FilesGeneration();

    // The path in its normal form ("a/b"), or nullopt when it would leave the data folder.
    static std::optional<std::string> NormalizePath(std::string_view path);
};

}  // namespace engine
