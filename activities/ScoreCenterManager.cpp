#include "activities/ScoreCenterManager.h"

#include "engine/Log.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ScoreCenterManager);

void ScoreCenterManager::Awake() { Instance = this; }

void ScoreCenterManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void ScoreCenterManager::OpenMainView() {
    if (engine::GameObject* main = _TransformMain.Get()) {
        main->SetActive(true);
        return;
    }
    engine::Log::Info("ScoreCenterManager: the activity hub has no main panel yet");
}
