/*
 * Handles two jobs of the app's start: moving on from the boot scene, and bringing the game tables
 * up to date. The table work is a chain of replies: StartLoadData asks for versions, the first
 * handler requests the outdated tables, the second applies them and starts waitLobbyScene. That
 * coroutine holds back the level data and the popup until the lobby is the current scene.
 * waitOpenPopupNewLevel carries the decision from the second handler to the coroutine.
 */
#include "screens/lobby/GameDataLoadManager.h"

#include <limits>

#include "core/GlobalSetting.h"
#include "core/LocalDataManager.h"
#include "core/NetRequest.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "core/Utils.h"
#include "engine/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppEventCommonParameters.h"
#include "monetization/AppEventManager.h"
#include "screens/lobby/LobbyManager.h"
#include "ui/PopupManager.h"

void GameDataLoadManager::MoveToLobbyScene() {
    // Read before the new time is stored below, as the day comparison needs the previous login. On
    // a first run it is 0 and no daily status is sent.
    int last = engine::PlayerPrefs::GetInt("LastLoginTime", 0);
    if (last > 0 && AppEventCommonParameters::IsDifferentDay(Utils::UnixTimeStampToDateTime(last)))
        AppEventManager::Instance()->SendAppEventDailyPlayerStatus();

    int64_t now = Utils::ConvertToTimestamp(engine::DateTime::Now());
    // The time is stored as an int, so a clock past 2,147,483,647 seconds (in 2038) or before 1970
    // is logged and the old value stays.
    if (now > std::numeric_limits<int>::max() || now < 0)
        engine::Log::Error("GameDataLoadManager: the clock is outside the range of \"LastLoginTime\"");
    else
        engine::PlayerPrefs::SetInt("LastLoginTime", static_cast<int>(now));
    // The app's start: the boot scene (or a title scene) moves on to the lobby.
    const SceneType from = SceneControlManager::Instance()->CurrentSceneType;
    // Coming from any other scene does not count as a new launch.
    if (from == SceneType::FirstLoad || from == SceneType::Title) AppEventManager::Instance()->SendLaunchSessionStart();
    PlayerDataManager::SetSessionStartDateTimeString();
    engine::PlayerPrefs::Save();

    // Until IsDoneMessage is set, the player sees the intro texts before the lobby.
    SceneType next = engine::EncryptedPrefs::GetBool("IsDoneMessage", false) ? SceneType::Lobby : SceneType::Message;
    engine::Log::Info(next == SceneType::Lobby ? "Boot: to the lobby" : "Boot: to the intro texts");
    SceneControlManager::Instance()->LoadScene(next, SceneChangeEffect::Color);
}

void GameDataLoadManager::StartLoadData() {
    NetRequestLoadGameTable::RequestCheckTableVersion(
        {this, [this](std::shared_ptr<ResPacketCheckTableVersion> reply) { WaitNetworkCheckTableVersion(reply); }});
}

void GameDataLoadManager::WaitNetworkCheckTableVersion(std::shared_ptr<ResPacketCheckTableVersion> reply) {
    // With no stored versions the list is empty, so every table the server names is requested.
    ResPacketCheckTableVersion local = LocalDataManager::GetTableVersion().value_or(ResPacketCheckTableVersion{});
    // Runs before the reply is checked, so the tables are also set up when the server gives no
    // answer.
    ServerDataTable::Instance()->InitTable();
    engine::PlayerPrefs::SetInt("LastVer", GlobalSetting::ConfigData.AppVersionNumber);
    engine::PlayerPrefs::Save();
    if (!reply || reply->m_DATA_VERSION.empty()) return;

    std::string names;
    for (const auto& entry : reply->m_DATA_VERSION) {
        bool current = false;
        for (const auto& mine : local.m_DATA_VERSION) {
            // A local version equal to or above the server's is current: 5 against 4 is kept, 4
            // against 5 is fetched.
            if (mine.table_name == entry.table_name && mine.table_version >= entry.table_version) current = true;
        }
        // A matching version is not enough; a table whose file is missing is fetched again.
        if (current && LocalDataManager::ExistLocalTableFile(entry.table_name)) continue;
        if (!names.empty()) names += ",";
        names += entry.table_name;
    }
    if (names.empty()) return;
    LocalDataManager::SaveTableVersion(*reply);
    // The names go out as one quoted string: tables a and b are sent as "a,b" with the quotes
    // included.
    NetRequestLoadGameTable::Request(
        {this, [this](std::shared_ptr<ResPacketLoadGameTable> tables) { WaitNetworkLoadSpecCommonTable(tables); }},
        "\"" + names + "\"");
}

void GameDataLoadManager::WaitNetworkLoadSpecCommonTable(std::shared_ptr<ResPacketLoadGameTable> reply) {
    // Kept from before SetTable and LoadTableFromLocalFile, because the test for new levels
    // compares the old maximum with the new one.
    const int oldMaxLevel = ServerDataTable::MAX_LEVEL;
    ServerDataTable* tables = ServerDataTable::Instance();
    tables->SetTable(std::move(reply));
    tables->LoadTableFromLocalFile();
    waitOpenPopupNewLevel = false;

    PlayerDataManager* profile = PlayerDataManager::Instance();
    // The player had finished everything and there are levels again: from level 100 with a new
    // maximum of 120, they move to 101 and this is saved at once.
    if (profile->AllLevelCleared && profile->CurrentLevelNo < ServerDataTable::MAX_LEVEL) {
        profile->AllLevelCleared = false;
        ++profile->CurrentLevelNo;
        profile->SaveCurrentLevel();
        engine::EncryptedPrefs::Save();
        waitOpenPopupNewLevel = true;
    } else if (oldMaxLevel < ServerDataTable::MAX_LEVEL && profile->CurrentLevelNo >= oldMaxLevel - 20) {
        // Others are told just when they are near the old end: with an old maximum of 100, level
        // 80 gets the popup and level 79 does not.
        waitOpenPopupNewLevel = true;
    }
    // Started with or without a popup, since the lobby has to receive the level data either way.
    StartCoroutine([this] { return waitLobbyScene(); });
}

engine::Routine GameDataLoadManager::waitLobbyScene() {
    co_await engine::WaitUntil{[] {
        // The manager is looked up again at each check and may be null, which simply means waiting
        // on.
        SceneControlManager* scenes = SceneControlManager::instance.Get();
        return scenes && scenes->CurrentSceneType == SceneType::Lobby;
    }};
    // Gives the lobby one more frame after it becomes the current scene before LobbyManager is
    // called.
    co_await engine::NextFrame{};
    LobbyManager::Instance()->OnEventRecvLevelData();
    if (waitOpenPopupNewLevel) {
        // The popup may outlive this object, so its callbacks hold a Ref and do nothing once the
        // object is gone.
        engine::Ref<GameDataLoadManager> self = this;
        auto closed = [self] {
            if (GameDataLoadManager* manager = self.Get()) manager->OnEventCloseNewLevelPopup();
        };
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonInfo, "Enjoy", "New Level Updated.", closed,
                                                  closed, nullptr, true, false);
        waitOpenPopupNewLevel = false;
    }
}

void GameDataLoadManager::OnEventCloseNewLevelPopup() {
    // Reloading is needed only if the lobby was built with fewer balls than there are levels now:
    // 100 against 120 reloads, 120 against 120 does not.
    if (LobbyLoadedLevelBallCount >= ServerDataTable::MAX_LEVEL) return;
    PopupManager::Instance()->CloseAllPopup(false);
    SceneControlManager* scenes = SceneControlManager::Instance();
    scenes->RemoveCurrentScene();
    scenes->LoadScene(SceneType::Lobby, SceneChangeEffect::None);
}
