#include "maptool/SceneMapTool.h"

#include "core/SceneControlManager.h"
#include "engine/GameObject.h"
#include "maptool/MapToolManager.h"

using vantrel::qm::maptool::MapToolManager;

void SceneMapTool::Start() { SceneControlManager::Instance()->SetFirstMapToolSet(this); }

engine::Routine SceneMapTool::OnSceneShow() {
    if (MapToolManager* m = MapToolManager::instance.Get()) m->gameObject()->SetActive(true);
    co_await engine::NextFrame{};
}

void SceneMapTool::OnSceneHideEnd() {
    // The editor's canvas and camera are a root of their own: they leave with the scene.
    if (MapToolManager* m = MapToolManager::instance.Get()) m->gameObject()->SetActive(false);
}
