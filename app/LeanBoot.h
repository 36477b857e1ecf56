#pragma once
// Short ways into the game for looking at one screen: the screen gallery (--show) and a level
// opened directly (--level). Both start from the least boot a screen needs: the first-load
// scene's managers, canvases and coin bar with the shipped tables and texts, but without its
// start-up steps (no network-time sync, no table-version check, no reward-server login), so
// the screen stands still within a few frames.
#include <memory>
#include <string>

class MapData;

namespace app {

// What a lean boot builds beyond the managers.
struct LeanBootOptions {
    // The event system that turns the pointer into UI events. A headless bot play has no
    // pointer (the bot swipes through the board input), and raycasting the HUD for a pointer
    // that never comes is most of such a play's time.
    bool pointerEvents = true;
    // The bitmaps of a scene's vector sprites made as it loads; a run that never draws does
    // without them (they are drawn when first needed all the same).
    bool drawAhead = true;
    // The store page's version check. A bot play has no store: it would only send a request
    // off the machine (MarketVersionChecker::storePageCheck).
    bool storeVersionCheck = true;
};

// Installs the hooks, registers the scenes and builds the first-load scene's managers into
// the active scene; false with one line in `error` when a part does not load.
bool BootLean(std::string& error, const LeanBootOptions& options = {});

// The N of a gallery name "level:N" (1 to 4 digits), else 0.
int GalleryLevelNumber(const std::string& name);

// BootLean, then the gallery entry `name`; "level:N" without an entry of its own opens level
// N. False (with the reason) for an unknown name, a level that does not open or an entry
// that fails.
bool ShowGalleryEntry(const std::string& name, std::string& error);

// BootLean, then the tool scene `name` ("MapTool", "LevelTestTool"), loaded beside the
// first-load scene as the scene switcher would; false with the reason when it does not load.
bool OpenToolScene(const std::string& name, std::string& error);

// Makes level `level` the chosen level and switches to the game scene (no fade), as the
// lobby does when a level is played; false when the level is not in the shipped table.
bool OpenLevel(int level, std::string& error);

// Makes `level` the chosen level as it stands (not the level table's record of its gid) and
// switches to the game scene (no fade); false for a null level.
bool OpenGivenLevel(std::shared_ptr<MapData> level, std::string& error);

// Frames a headless screenshot of a gallery entry or a level waits for: past popup opening
// animations and the board's first settling.
constexpr long long kShowFrames = 225;

}  // namespace app
