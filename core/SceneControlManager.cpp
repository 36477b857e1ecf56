/*
 * Runs each scene change as one coroutine. LoadScene filters the request, turns input off,
 * remembers the old scene and starts SwitchScene, which hides the old root, wakes a kept root or
 * loads a new one, shows it and lifts the fade. A newly loaded scene reports itself by setting
 * CurrentScene in its Awake, so nothing is returned from LoadByType. RemoveCurrentScene and
 * SetFirstMapToolSet change the same fields at once, without a coroutine.
 */
#include "core/SceneControlManager.h"

#include <string>

#include "core/UISceneLoading.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/platform/SoundManager.h"

namespace {

const char* TypeName(SceneType t) {
    switch (t) {
        case SceneType::None: return "None";
        case SceneType::FirstLoad: return "FirstLoad";
        case SceneType::Title: return "Title";
        case SceneType::Lobby: return "Lobby";
        case SceneType::Game: return "Game";
        case SceneType::MapTool: return "MapTool";
        case SceneType::LevelTestTool: return "LevelTestTool";
        case SceneType::Message: return "Message";
    }
    return "?";
}

}  // namespace

void SceneControlManager::LoadScene(SceneType newSceneType, SceneChangeEffect effect, engine::Color fadeColor) {
    if (newSceneType == CurrentSceneType) return;
    if (IsLoadingScene) {
        engine::Log::Error(std::string("SceneControlManager: switch to ") + TypeName(newSceneType) +
                           " refused while a scene switch is running");
        return;
    }
    if (engine::EventSystem* es = engine::EventSystem::current()) {
        // Remembered so that the end of the switch enables this same event system again.
        MainEventSystem = es;
        es->SetEnabled(false);
    }
    // Saved before anything loads, because the Awake of the new root overwrites CurrentScene.
    OldScene = CurrentScene;
    OldSceneType = CurrentSceneType;
    StartCoroutine(SwitchScene(newSceneType, effect, fadeColor));
}

engine::Routine SceneControlManager::SwitchScene(SceneType newSceneType, SceneChangeEffect effect,
                                                 engine::Color fadeColor) {
    IsLoadingScene = true;
    // Leaving FirstLoad skips the event, the fade-in and OnSceneHideStart; the hide end and the
    // fade-out below still run.
    if (CurrentSceneType != SceneType::FirstLoad) {
        SceneChanging.Raise();
        if (fadeColor.r == 0.0f && fadeColor.g == 0.0f && fadeColor.b == 0.0f && fadeColor.a == 0.0f)
            fadeColor.a = 1.0f;
        if (effect == SceneChangeEffect::None) {
            co_await engine::NextFrame{};
        } else if (UISceneLoading* fade = sceneChangeLoading.Get()) {
            co_await fade->FadeIn(newSceneType, effect, nullptr, fadeColor);
            // The reference is tested again on every pass, since the fade object may be destroyed
            // between frames; the loop then ends instead of waiting for a state that cannot
            // change.
            while (sceneChangeLoading && sceneChangeLoading->CurFadeState == FadeState::FadeIn)
                co_await engine::NextFrame{};
            co_await engine::NextFrame{};
        }
        if (SceneClass* old = OldScene.Get()) old->OnSceneHideStart();
    }

    // Hide end.
    if (SceneClass* old = OldScene.Get()) {
        old->OnSceneHideEnd();
        if (old->DontDestroyAtSceneChange) {
            old->gameObject()->SetActive(false);
        } else {
            // The entry goes with the root, so the next switch to this type loads it again. A root
            // with DontDestroyAtSceneChange keeps its entry and is found by the look-up below.
            dicAllSceneClass.erase(OldSceneType);
            engine::Object::Destroy(old->gameObject());
            OldScene.Reset();
        }
    }
    if (effect != SceneChangeEffect::None) co_await engine::NextFrame{};

    // Comes after the old root is let go and before the next load; any earlier, the old scene
    // would still be using its assets.
    engine::Resources::UnloadUnusedAssets();

    // A kept root that was destroyed meanwhile counts as not kept.
    auto kept = dicAllSceneClass.find(newSceneType);
    if (kept != dicAllSceneClass.end() && !kept->second) {
        dicAllSceneClass.erase(kept);
        kept = dicAllSceneClass.end();
    }
    if (kept != dicAllSceneClass.end()) {
        // A reactivated root is not created again, so its Awake does not do this.
        CurrentScene = kept->second;
        CurrentSceneType = newSceneType;
        CurrentScene->gameObject()->SetActive(true);
        co_await engine::NextFrame{};
    } else {
        co_await LoadByType(newSceneType);
        co_await engine::NextFrame{};
    }

    // Show.
    if (SceneClass* scene = CurrentScene.Get()) {
        // A freshly loaded root enters the map here; a reactivated one is already in it.
        if (!dicAllSceneClass.count(newSceneType)) dicAllSceneClass[newSceneType] = scene;
        CurrentSceneType = newSceneType;
        co_await scene->OnSceneShow();
    }

    // Fade out.
    if (effect != SceneChangeEffect::None) {
        if (UISceneLoading* fade = sceneChangeLoading.Get()) {
            fade->FadeOut(nullptr);
            while (sceneChangeLoading && sceneChangeLoading->CurFadeState == FadeState::FadeOut)
                co_await engine::NextFrame{};
        }
    }

    if (engine::EventSystem* es = MainEventSystem.Get()) es->SetEnabled(true);
    // Cleared before the event is raised, so that a listener may ask for the next switch at once
    // without being refused.
    IsLoadingScene = false;
    SceneChanged.Raise();
    engine::Log::Info(std::string("SceneControlManager: switch to ") + TypeName(newSceneType) + " done");
}

engine::Routine SceneControlManager::LoadByType(SceneType newSceneType) {
    switch (newSceneType) {
        case SceneType::Title: engine::SceneManager::LoadScene(1, engine::LoadSceneMode::Additive); break;
        case SceneType::Lobby: {
            engine::SoundManager::StopAllSFX();
            auto op = engine::SceneManager::LoadSceneAsync(LobbySceneName, engine::LoadSceneMode::Additive);
            if (op) co_await op;
            break;
        }
        case SceneType::Game: {
            // The pool scene is loaded ahead of the first game scene only; the flag stays set for
            // later games.
            if (!isLoadGamePool) {
                auto pool = engine::SceneManager::LoadSceneAsync(GamePoolSceneName, engine::LoadSceneMode::Additive);
                if (pool) co_await pool;
                isLoadGamePool = true;
            }
            auto op = engine::SceneManager::LoadSceneAsync(GameSceneName, engine::LoadSceneMode::Additive);
            if (op) co_await op;
            break;
        }
        case SceneType::Message:
            engine::SceneManager::LoadScene(MessageSceneName, engine::LoadSceneMode::Additive);
            break;
        default: break;  // the editor scenes are started directly
    }
}

// Steps back by one scene without loading: with Lobby as the old scene and Game as the current
// one, Lobby becomes current, and LoadScene(Game) is no longer ignored as the current type. A kept
// root is only deactivated and stays in the map, so that next load wakes it again. The previous
// root is not activated here.
void SceneControlManager::RemoveCurrentScene() {
    SceneClass* current = CurrentScene.Get();
    if (current) {
        current->OnSceneHideStart();
        current->OnSceneHideEnd();
        if (current->DontDestroyAtSceneChange) {
            current->gameObject()->SetActive(false);
            CurrentScene = OldScene;
            CurrentSceneType = OldSceneType;
            return;
        }
    }
    dicAllSceneClass.erase(CurrentSceneType);
    if (current) engine::Object::Destroy(current->gameObject());
    CurrentScene = OldScene;
    CurrentSceneType = OldSceneType;
}

void SceneControlManager::SetFirstMapToolSet(SceneClass* mapToolScene) {
    dicAllSceneClass[SceneType::MapTool] = mapToolScene;
    CurrentScene = mapToolScene;
    CurrentSceneType = SceneType::MapTool;
}
