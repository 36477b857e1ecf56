/*
 * Drives the form that starts a level test run and shows how it goes. Start fills the input fields
 * from the static values and hooks up the listeners; each edit is parsed straight back into those
 * statics, with 0 standing for unusable text. OnPressTestStart checks them, registers the scene
 * root with the scene switcher and hands the values to LevelTestRun. Update then polls the current
 * run each frame, since the run does not call back into this form.
 */
#include "maptool/SceneLevelTestToolStart.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/Utils.h"
#include "core/Format.h"
#include "engine/platform/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "maptool/LevelTestRun.h"
#include "maptool/SceneLevelTestTool.h"
#include "core/SceneControlManager.h"
#include "ui/UIManager.h"

namespace {

// The whole text as a whole number, else 0.
int LevelTestParseInt(const std::string& text) {
    int value = 0;
    // from_chars stops at the first character that does not fit, so "12a" leaves end short of the
    // text and gives 0; a number too large for int sets ec and gives 0 as well.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

// The whole text as a decimal number (invariant "."), else 0.
float LevelTestParseFloat(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // An overflowing input such as "1e999" comes back infinite and is turned into 0, as is text
    // with a tail such as "1.5x".
    return end == text.c_str() + text.size() && std::isfinite(value) ? value : 0;
}

}  // namespace

void SceneLevelTestToolStart::Awake() {
    TestPlayCount = 1;
    PrefabDoingLevelTestText = ObjDoingLevelTestText;
}

void SceneLevelTestToolStart::Start() {
    if (auto* f = InputStartLevel.Get()) {
        // The text is set without notifying and before the listener is added, so filling the form
        // does not write the value back through the parser.
        f->SetTextWithoutNotify(std::to_string(TestStartLevel));
        f->onValueChanged.AddListener([this](std::string s) { OnValueChangedInputStartLevel(s); });
    }
    if (auto* f = InputEndLevel.Get()) {
        f->SetTextWithoutNotify(std::to_string(TestEndLevel));
        f->onValueChanged.AddListener([this](std::string s) { OnValueChangedInputEndLevel(s); });
    }
    if (auto* f = InputTimeScale.Get()) {
        f->SetTextWithoutNotify(Format("{0}", TestTimeScale));
        f->onValueChanged.AddListener([this](std::string s) { OnValueChangedInputTimeScale(s); });
    }
    if (auto* b = ButtonTestStart.Get()) b->onClick.AddListener([this] { OnPressTestStart(); });
    if (engine::GameObject* text = ObjDoingLevelTestText.Get()) text->SetActive(false);
}

void SceneLevelTestToolStart::OnValueChangedInputStartLevel(const std::string& recvString) {
    // Unusable text stores 0 rather than keeping the previous level, so OnPressTestStart refuses
    // until the field is valid again.
    TestStartLevel = LevelTestParseInt(recvString);
}

void SceneLevelTestToolStart::OnValueChangedInputEndLevel(const std::string& recvString) {
    TestEndLevel = LevelTestParseInt(recvString);
}

void SceneLevelTestToolStart::OnValueChangedInputTimeScale(const std::string& recvString) {
    TestTimeScale = LevelTestParseFloat(recvString);
}

void SceneLevelTestToolStart::Update() {
    const LevelTestRun* run = LevelTestRun::current.Get();
    // Before a first run there is nothing to show, and the labels stay as Start left them.
    if (!run) return;
    if (engine::GameObject* text = ObjDoingLevelTestText.Get()) {
        text->SetActive(run->Running());
        if (auto* label = text->GetComponent<engine::Text>(); label && run->Running())
            label->text = "Level test running: " + run->ProgressText();
    }
    if (engine::Text* result = TextLevelTestResult.Get()) {
        // The text is built anew each frame, and the note about the file is added only once the
        // run has stopped.
        std::string shown = run->ResultText();
        // The file by its place in the home folder: the whole path does not fit the panel.
        const std::string file = "leveltest/" + std::filesystem::path(run->ResultPath()).filename().string();
        if (!run->Running() && run->WriteFailed()) shown += "\nCould not write " + file + " in the home folder.\n";
        else if (!run->Running()) shown += "\nA line per play in " + file + " in the home folder.\n";
        // Assigned only on a change, so an unchanged result does not touch the label each frame.
        if (result->text != shown) result->text = shown;
    }
}

bool SceneLevelTestToolStart::OnPressTestStart() {
    // Equal levels are allowed: 5 to 5 tests one level, while 5 to 4 is refused. The zeros left by
    // failed parsing end here too.
    if (TestStartLevel <= 0 || TestEndLevel < TestStartLevel || TestTimeScale <= 0) return false;
    if (LevelTestRun::current && LevelTestRun::current->Running()) return false;
    TestStartUnixTime = Utils::ConvertToTimestampDouble(engine::DateTime::Now());
    if (UIManager* ui = UIManager::instance.Get()) ui->ShowLoading();
    if (engine::GameObject* text = ObjDoingLevelTestText.Get()) text->SetActive(true);
    engine::Log::Info("Level test: levels " + std::to_string(TestStartLevel) + " to " + std::to_string(TestEndLevel) +
                      " at time scale " + Format("{0}", TestTimeScale));
    // The scene switcher brings the form back between plays: it must know this scene's root.
    SceneControlManager* scenes = SceneControlManager::Instance();
    // The root is looked up by its object name; if it is not found, the registration is skipped
    // and the run still starts.
    if (engine::GameObject* root = engine::GameObject::Find("SceneLevelTestTool")) {
        if (auto* scene = root->GetComponent<SceneLevelTestTool>()) {
            scene->DontDestroyAtSceneChange = true;
            scenes->dicAllSceneClass[SceneType::LevelTestTool] = scene;
            scenes->CurrentScene = scene;
            scenes->CurrentSceneType = SceneType::LevelTestTool;
        }
    }
    // The braces fill the settings by position, so their order must follow the struct that Begin
    // takes.
    LevelTestRun::Begin({TestStartLevel, TestEndLevel, TestPlayCount, TestTimeScale, TestStartUnixTime}, gameObject());
    return true;
}
