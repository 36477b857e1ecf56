#pragma once
// Switches the game between its scenes. It keeps the current and the previous scene root,
// loads the next scene additively (the loaded scenes stay loaded) or reactivates one kept
// loaded, runs the hide steps of the old scene and the show routine of the new one, and
// covers the change with the colour fade of UISceneLoading. While a switch runs,
// IsLoadingScene is true and UI input is off.
//
// A request for the current scene type is ignored. A request made while a switch is running
// is refused with a log line, so two switches never interleave.
#include <map>

#include "core/MonoSingleton.h"
#include "core/SceneClass.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"

enum class SceneType { None = -1, FirstLoad = 0, Title = 1, Lobby = 2, Game = 3, MapTool = 4, LevelTestTool = 5, Message = 6 };

// Indexes the fade panels of UISceneLoading.
enum class SceneChangeEffect { None = -1, Color = 0 };

class UISceneLoading;

class SceneControlManager : public MonoSingleton<SceneControlManager> {
public:
    engine::Ref<SceneClass> CurrentScene;
    SceneType CurrentSceneType = SceneType::None;
    std::map<SceneType, engine::Ref<SceneClass>> dicAllSceneClass;
    bool isLoadGamePool = false;
    bool IsLoadingScene = false;
    engine::Ref<engine::EventSystem> MainEventSystem;
    engine::Ref<SceneClass> OldScene;
    SceneType OldSceneType = SceneType::None;
    engine::Ref<UISceneLoading> sceneChangeLoading;

    // A switch away from a shown scene starts (popups close on it).
    static inline engine::Event<> SceneChanging;
    // A switch has ended and input is on again (the marquee takes its place on it).
    static inline engine::Event<> SceneChanged;

    // Requests a switch; returns at once, the switch runs as a routine of this manager. A
    // colour of (0, 0, 0, 0) fades through opaque black.
    void LoadScene(SceneType newSceneType, SceneChangeEffect effect = SceneChangeEffect::Color,
                   engine::Color fadeColor = engine::Color(0, 0, 0, 0));
    // Hides and drops the current scene at once and makes the previous one current again,
    // so that the type just dropped can be loaded afresh.
    void RemoveCurrentScene();
    // The map tool scene, started directly, registers itself as the current scene.
    void SetFirstMapToolSet(SceneClass* mapToolScene);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("sceneChangeLoading", &SceneControlManager::sceneChangeLoading);
    }

    // Scene names as registered with the engine.
    static constexpr const char* LobbySceneName = "Lobby";
    static constexpr const char* GamePoolSceneName = "GamePool";
    static constexpr const char* GameSceneName = "Game";
    static constexpr const char* MessageSceneName = "Message";

private:
    engine::Routine SwitchScene(SceneType newSceneType, SceneChangeEffect effect, engine::Color fadeColor);
    engine::Routine LoadByType(SceneType newSceneType);
};
