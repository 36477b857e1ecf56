// The level test tool's form after a real run: levels 1 and 2 played once each by the bot.
#include <stdexcept>

#include "core/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Gallery.h"
#include "maptool/LevelTestRun.h"
#include "maptool/SceneLevelTestToolStart.h"
#include "ui/UIManager.h"

// Drives the real tool instead of faking its form, and each stage that fails throws with its own
// message, so a picture is taken only of a finished run.
VEX_GALLERY_ENTRY_SIZED(ShowLevelTestToolDone, "leveltest:done",
                        "the level test tool's form after a run over levels 1 and 2: a result per level", 1280, 720) {
    if (UIManager* ui = UIManager::instance.Get()) ui->HideCoinCurrentMenuLayer();
    ServerDataTable* tables = ServerDataTable::Instance();
    if (!tables->LoadGameLevelDataFromLocalFile() || !tables->LoadGameMapDataFromLocalFile())
        throw std::runtime_error("the level tables did not load");
    SceneLevelTestToolStart::TestStartLevel = 1;
    SceneLevelTestToolStart::TestEndLevel = 2;
    SceneLevelTestToolStart::TestTimeScale = 3;
    if (!engine::SceneManager::LoadScene("LevelTestTool", engine::LoadSceneMode::Additive))
        throw std::runtime_error("the level test scene did not load");
    // The scene was only just loaded, so the engine runs briefly before its root object and form
    // are looked up.
    engine::Engine::RunFor(0.1);
    engine::GameObject* root = engine::GameObject::Find("LevelTestTool");
    SceneLevelTestToolStart* form = root ? root->GetComponent<SceneLevelTestToolStart>() : nullptr;
    if (!form) throw std::runtime_error("the level test form is missing");
    if (!form->OnPressTestStart()) throw std::runtime_error("the level test run did not start");
    // A run that does not exist yet counts as unfinished: the test needs both a current run and
    // Running() false. Reaching the limit of 900 makes RunUntil return false, which throws.
    if (!engine::Engine::RunUntil([] { return LevelTestRun::current && !LevelTestRun::current->Running(); }, 900))
        throw std::runtime_error("the level test run did not end");
}
