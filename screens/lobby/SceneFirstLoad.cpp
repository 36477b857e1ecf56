/*
 * Runs the boot steps in a fixed order, then asks for the next scene and starts the table-version
 * check. No step's result is tested here; the log line after each step shows how far a boot has
 * come.
 */
#include "screens/lobby/SceneFirstLoad.h"

#include <memory>

#include "activities/RandomMgr.h"
#include "core/CsvUtil.h"
#include "core/GlobalSetting.h"
#include "core/InternetSyn.h"
#include "core/RuntimeHelper.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "screens/lobby/GameDataLoadManager.h"
#include "ui/UIManager.h"

void SceneFirstLoad::Start() {
    // The engine logs at all times; the line marks the start of the boot steps.
    engine::Log::Info("Boot: logging on");
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    engine::Log::Info("Boot: target frame rate " + std::to_string(GlobalSetting::FPS));
    RuntimeHelper::Init();
    engine::Log::Info("Boot: main-thread queue ready");
    RandomMgr::InitConfig();
    engine::Log::Info("Boot: flying reward box weights set");
    CsvUtil::Init();
    engine::Log::Info("Boot: CSV tables loaded");
    std::make_shared<InternetSyn>()->synTimeLegal();
    engine::Log::Info("Boot: network-time sync started");
    // Has to come before the move to the lobby, which stores AppVersion from this configuration on
    // a first start.
    GlobalSetting::LoadConfigData();
    engine::Log::Info("Boot: configuration " + GlobalSetting::ConfigData.AppVersion + " (" +
                      std::to_string(GlobalSetting::ConfigData.AppVersionNumber) + ")");
    SceneControlManager* scenes = SceneControlManager::Instance();
    // The boot scene is registered as the current one before the next scene is asked for.
    scenes->CurrentScene = this;
    scenes->CurrentSceneType = SceneType::FirstLoad;
    engine::Log::Info("Boot: first-load scene registered");
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    engine::Log::Info("Boot: coin menu layer hidden");
    ServerDataTable::Instance()->LoadLangTableFromLocalFile();
    engine::Log::Info("Boot: language table loaded");
    GameDataLoadManager::Instance()->MoveToLobbyScene();
    // Sent after the scene request, so the check does not hold up the move; a new-level notice
    // waits for the lobby.
    GameDataLoadManager::Instance()->StartLoadData();
    engine::Log::Info("Boot: table-version check sent");
}
