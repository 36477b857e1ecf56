// The level editor over its level store (seeded in the home folder): the top bar once the
// tables have loaded, the option panel, the save question and the missing-episode notice.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "board/level/MapData.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Gallery.h"
#include "gallery/MapToolSample.h"
#include "maptool/MapToolLevelStore.h"
#include "maptool/MapToolLevelStoreService.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolOptionMenu.h"
#include "maptool/MapToolTopMenu.h"
#include "ui/UIManager.h"

namespace {

using vantrel::qm::maptool::MapToolManager;

// Runs once the editor's tables have loaded.
class MapToolStoreGalleryAfterLoad : public engine::Behaviour {
public:
    // May be empty: the waiter then only waits for the load and removes itself.
    std::function<void()> then;

protected:
    // Polls once a frame instead of waiting on a signal. A manager that does not exist yet, has
    // not loaded or is busy means another frame of waiting, so `then` meets an editor whose tables
    // are in and whose work is done.
    void Update() override {
        MapToolManager* m = MapToolManager::instance.Get();
        if (!m || !m->IsLoaded() || m->IsBusy()) return;
        if (then) then();
        engine::Object::Destroy(gameObject());
    }
};

// Opens the editor on a store seeded from the shipped tables; `beforeLoad` runs before the
// tables come, `then` after.
void MapToolStoreGalleryOpen(std::function<void()> beforeLoad, std::function<void()> then) {
    // The store is seeded and installed before the scene opens, so the editor finds it in place as
    // it starts. Each step that fails throws, which keeps an entry from going on with a half-built
    // editor.
    const std::string folder = engine::Paths::PersistentDataPath() + "/maptool/levels";
    if (!vantrel::qm::maptool::MapToolLevelStore::Seed(folder, engine::Paths::DataFolder() + "/table"))
        throw std::runtime_error("no level tables for the editor");
    if (!vantrel::qm::maptool::MapToolLevelStoreService::Install(folder))
        throw std::runtime_error("the level tables do not open");
    // The scene needs a level to build its grid on, and an empty one is enough here.
    if (!maptoolgallery::OpenEditorOn(std::make_shared<MapData>())) throw std::runtime_error("the editor scene did not load");
    // Runs in the same call that opened the scene, before the waiter exists, so what it sets is in
    // place before `then` can run.
    if (beforeLoad) beforeLoad();
    auto* waiter = engine::GameObject::Create("MapToolStoreGalleryAfterLoad")->AddComponent<MapToolStoreGalleryAfterLoad>();
    // Set after the component is added but still within this call, ahead of the waiter's first
    // Update.
    waiter->then = std::move(then);
}

}  // namespace

VEX_GALLERY_ENTRY_SIZED(ShowMapToolTopBar, "maptool:topbar",
                        "the top bar over the loaded tables: episode 1, level 3, its mode, moves, stars and goals",
                        1280, 720) {
    MapToolStoreGalleryOpen(nullptr, [] {
        // The dropdown counts from zero, so value 2 picks level 3, the one named in the entry's
        // description.
        MapToolManager::Instance()->topMenu->DropDownLevel->SetValue(2);
        // Sample lines written straight to the log; nothing is copied or saved by these two calls.
        MapToolManager::Instance()->topMenu->AddEditorLog("Level 2 copied to the clipboard.");
        MapToolManager::Instance()->topMenu->AddEditorLog("MapData Saved");
    });
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolOptions, "maptool:options", "the option panel out: build number, copy, paste, new episode",
                        1280, 720) {
    MapToolStoreGalleryOpen(nullptr, [] {
        // Without the menu or its toggle the editor simply stays as it is, with the panel in.
        auto* options = MapToolManager::Instance()->GetComponentInChildren<vantrel::qm::maptool::MapToolOptionMenu>(true);
        if (options && options->ToggleShowButton.Get()) options->ToggleShowButton->SetIsOn(true);
    });
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolSave, "maptool:save", "the save question (popup 0) over the editor", 1280, 720) {
    MapToolStoreGalleryOpen(nullptr, [] { MapToolManager::Instance()->topMenu->OnPressButtonSaveMobile(); });
}

VEX_GALLERY_ENTRY_SIZED(ShowMapToolLost, "maptool:lost",
                        "the remembered episode is gone from the tables: the notice, episode 1", 1280, 720) {
    // Goes in as `beforeLoad`, because the choice must stand when the tables come: set in `then`,
    // it would arrive after the load that has to miss episode 40.
    MapToolStoreGalleryOpen([] { MapToolManager::Instance()->CurrentSelectEpisodeIndex = 40; }, nullptr);
}

VEX_GALLERY_ENTRY_SIZED(ShowLevelTestTool, "leveltest", "the level test tool's form: first and last level, time scale, start",
                        1280, 720) {
    // The scene below is loaded additively and leaves the present screen in place, so the coin bar
    // has to be hidden by hand.
    if (UIManager* ui = UIManager::instance.Get()) ui->HideCoinCurrentMenuLayer();
    if (!engine::SceneManager::LoadScene("LevelTestTool", engine::LoadSceneMode::Additive))
        throw std::runtime_error("the level test scene did not load");
}
