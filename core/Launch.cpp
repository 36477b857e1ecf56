/*
 * Starts one coroutine that loads the next scene with activation held back, then releases it once
 * the wait is over.
 */
#include "core/Launch.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"

void Launch::Start() { StartCoroutine(LoadFirstScene()); }

engine::Routine Launch::LoadFirstScene() {
    auto op = engine::SceneManager::LoadSceneAsync(FirstLoadSceneName, engine::LoadSceneMode::Single);
    if (!op) co_return;
    op->allowSceneActivation = false;
    co_await engine::WaitSeconds{1.0f};
    op->allowSceneActivation = true;
}
