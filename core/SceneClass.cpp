/*
 * Makes a waking root current and supplies the one-frame default show.
 */
#include "core/SceneClass.h"

#include "core/SceneControlManager.h"

void SceneClass::Awake() { SceneControlManager::Instance()->CurrentScene = this; }

engine::Routine SceneClass::OnSceneShow() { co_await engine::NextFrame{}; }
