#include "app/LeanBoot.h"

#include <memory>
#include <set>
#include <string_view>

#include "activities/RandomMgr.h"
#include "app/BootGame.h"
#include "app/GameHooks.h"
#include "app/ScenePrerender.h"
#include "board/SceneGame.h"
#include "board/level/MapData.h"
#include "core/CsvUtil.h"
#include "core/GlobalSetting.h"
#include "core/MarketVersionChecker.h"
#include "core/RuntimeHelper.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/platform/Json.h"
#include "engine/ui/Gallery.h"
#include "ui/UIManager.h"

namespace app {
namespace {

// Roots of the first-load scene a screen does without: the start-up steps (network time,
// table versions, the reward-server login chain: the red-packet session starts it) and the
// attribution callbacks and the ad managers.
const std::set<std::string>& LeftOutRoots() {
    static const std::set<std::string> roots = {"SceneFirstLoad", "AppsFlyerTrackerCallbacks", "RedPacketData",
                                                "OrvikAdManager", "MintegralAdManager", "GoogleNativeManager"};
    return roots;
}

// The first-load scene less the roots a screen does without, parsed. Every bot play boots
// anew: the parse is kept with the text and the choice of roots it came from, and made again
// when either differs.
std::shared_ptr<const engine::Template> LeanFirstLoadScene(const std::string& path, const std::string& text,
                                                           const LeanBootOptions& options, std::string& error) {
    struct Kept {
        std::string text;
        bool pointerEvents = true;
        std::shared_ptr<const engine::Template> scene;
    };
    static Kept kept;
    if (kept.scene && kept.text == text && kept.pointerEvents == options.pointerEvents) return kept.scene;
    kept.scene.reset();
    engine::Json file = engine::ParseJsonQuiet(text);
    if (file.is_discarded() || !file.contains("roots") || !file["roots"].is_array()) {
        error = path + ".json does not parse";
        return nullptr;
    }
    engine::Json roots = engine::Json::array();
    for (const auto& root : file["roots"]) {
        const std::string name = root.value("name", "");
        if (LeftOutRoots().count(name) || (!options.pointerEvents && name == "EventSystem")) continue;
        roots.push_back(root);
    }
    std::string parseError;
    auto scene = engine::Template::ParseScene(engine::Json{{"roots", roots}}.dump(), path, &parseError);
    if (!scene) {
        error = path + ": " + parseError;
        return nullptr;
    }
    kept = Kept{text, options.pointerEvents, scene};
    return kept.scene;
}

bool BuildFirstLoadManagers(std::string& error, const LeanBootOptions& options) {
    const std::string path = "Scenes/FirstLoadScene";
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        error = path + ".json cannot be read";
        return false;
    }
    auto scene = LeanFirstLoadScene(path, *text, options, error);
    if (!scene) return false;
    if (!engine::InstantiateScene(*scene, engine::SceneManager::GetActiveScene())) {
        error = path + ": its managers could not be built (see the error above)";
        return false;
    }
    return true;
}

}  // namespace

bool BootLean(std::string& error, const LeanBootOptions& options) {
    InstallGameHooks();
    RegisterGameScenes();
    MarketVersionChecker::storePageCheck = options.storeVersionCheck;
    if (!options.drawAhead) RemoveScenePrerender();
    // What the first-load steps set up before the first screen, less the network.
    RuntimeHelper::Init();
    RandomMgr::InitConfig();
    CsvUtil::Init();
    GlobalSetting::LoadConfigData();
    ServerDataTable* tables = ServerDataTable::Instance();
    if (!tables->LoadLangTableFromLocalFile()) {
        error = "the shipped language table does not load";
        return false;
    }
    if (!tables->LoadTableFromLocalFile()) {
        error = "the shipped tables do not load";
        return false;
    }
    if (!BuildFirstLoadManagers(error, options)) return false;
    SceneControlManager::Instance()->CurrentSceneType = SceneType::Lobby;
    return true;
}

int GalleryLevelNumber(const std::string& name) {
    constexpr std::string_view prefix = "level:";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    int level = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        level = level * 10 + (name[i] - '0');
    }
    return level;
}

bool ShowGalleryEntry(const std::string& name, std::string& error) {
    if (!engine::Gallery::Find(name)) {
        // Any shipped level by its number, as --level opens it.
        if (const int level = GalleryLevelNumber(name); level > 0) return BootLean(error) && OpenLevel(level, error);
        error = "no gallery entry '" + name + "' (--show list prints them)";
        return false;
    }
    if (!BootLean(error)) return false;
    if (!engine::Gallery::Show(name)) {
        error = "the gallery entry '" + name + "' failed (see the error above)";
        return false;
    }
    return true;
}

bool OpenToolScene(const std::string& name, std::string& error) {
    if (!BootLean(error)) return false;
    // The tools show no coin bar.
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    if (!engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive)) {
        error = "the scene " + name + " did not load (see the error above)";
        return false;
    }
    return true;
}

bool OpenLevel(int level, std::string& error) {
    LevelResult<MapData> loaded = MapData::Load(level);
    if (!loaded || MapData::dicServerGameData.find(level) == MapData::dicServerGameData.end()) {
        error = "level " + std::to_string(level) + " cannot be opened" +
                (loaded ? std::string(": it is not in the level table") : ": " + loaded.error());
        return false;
    }
    return OpenGivenLevel(std::make_shared<MapData>(loaded.take()), error);
}

bool OpenGivenLevel(std::shared_ptr<MapData> level, std::string& error) {
    if (!level) {
        error = "no level to open";
        return false;
    }
    MapData::main = std::move(level);
    SceneGame::playChosenLevelAsIs = true;
    SceneControlManager* scenes = SceneControlManager::Instance();
    // The game scene is entered from the first-load scene, as from a lobby not yet shown.
    scenes->CurrentSceneType = SceneType::FirstLoad;
    // A level shows the coin bar only over its store; the lobby hides it as it hands over.
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    scenes->LoadScene(SceneType::Game, SceneChangeEffect::None);
    return true;
}

namespace {

// The first level's board at rest, as `--level 1` opens it.
VEX_GALLERY_ENTRY(ShowLevelOne, "level:1", "the first level's board in the game scene") {
    std::string error;
    if (!OpenLevel(1, error)) engine::Log::Error("gallery level:1: " + error);
}

// Boards with blocks: jails and pastry bags, crows, soda bottles and number chocolates.
VEX_GALLERY_ENTRY(ShowLevelTwelve, "level:12", "three jails and two pastry bags (level 12)") {
    std::string error;
    if (!OpenLevel(12, error)) engine::Log::Error("gallery level:12: " + error);
}
VEX_GALLERY_ENTRY(ShowLevelEleven, "level:11", "three crows and a magical crow (level 11)") {
    std::string error;
    if (!OpenLevel(11, error)) engine::Log::Error("gallery level:11: " + error);
}
VEX_GALLERY_ENTRY(ShowLevelTwentyOne, "level:21", "soda bottles and number chocolates (level 21)") {
    std::string error;
    if (!OpenLevel(21, error)) engine::Log::Error("gallery level:21: " + error);
}
VEX_GALLERY_ENTRY(ShowLevelTwentyTwo, "level:22", "candy factories, a slime, pockets, rescue friends and a carton (level 22)") {
    std::string error;
    if (!OpenLevel(22, error)) engine::Log::Error("gallery level:22: " + error);
}
VEX_GALLERY_ENTRY(ShowLevelFive, "level:5", "two rows of crunchy blocks (level 5)") {
    std::string error;
    if (!OpenLevel(5, error)) engine::Log::Error("gallery level:5: " + error);
}

}  // namespace

}  // namespace app
