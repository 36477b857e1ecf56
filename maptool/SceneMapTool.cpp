#include "maptool/SceneMapTool.h"

#include "core/SceneControlManager.h"

void SceneMapTool::Start() { SceneControlManager::Instance()->SetFirstMapToolSet(this); }
