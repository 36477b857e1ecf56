#include "ui/MessageManager.h"

#include "core/SceneControlManager.h"
#include "engine/platform/EncryptedPrefs.h"

void MessageManager::Start() { StartCoroutine(ShowMessages()); }

engine::Routine MessageManager::ShowMessages() {
    co_await engine::WaitWhile{[] { return SceneControlManager::Instance()->IsLoadingScene; }};
    engine::EncryptedPrefs::SetBool("IsDoneMessage", true);
    engine::EncryptedPrefs::Save();
    SceneControlManager::Instance()->LoadScene(SceneType::Lobby, SceneChangeEffect::Color);
}
