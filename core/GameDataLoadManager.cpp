/*
 * Carries the boot over to the first scene: the previous start time decides on the daily status
 * event, the present one then takes its place, and a stored flag picks the scene to load.
 */
#include "core/GameDataLoadManager.h"

#include <limits>

#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/Utils.h"
#include "engine/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppEventCommonParameters.h"
#include "monetization/AppEventManager.h"

void GameDataLoadManager::MoveToLobbyScene() {
    // Must be read before SetInt below overwrites the key. A missing key gives 0, so a first start
    // sends no daily status.
    int last = engine::PlayerPrefs::GetInt("LastLoginTime", 0);
    if (last > 0 && AppEventCommonParameters::IsDifferentDay(Utils::UnixTimeStampToDateTime(last)))
        AppEventManager::Instance()->SendAppEventDailyPlayerStatus();

    int64_t now = Utils::ConvertToTimestamp(engine::DateTime::Now());
    // The key holds an int, so seconds above 2147483647 (early 2038) would not survive the cast.
    // The old value then stays stored and the scene change still goes ahead.
    if (now > std::numeric_limits<int>::max() || now < 0)
        engine::Log::Error("GameDataLoadManager: the clock is outside the range of \"LastLoginTime\"");
    else
        engine::PlayerPrefs::SetInt("LastLoginTime", static_cast<int>(now));
    PlayerDataManager::SetSessionStartDateTimeString();
    engine::PlayerPrefs::Save();

    SceneType next = engine::EncryptedPrefs::GetBool("IsDoneMessage", false) ? SceneType::Lobby : SceneType::Message;
    engine::Log::Info(next == SceneType::Lobby ? "Boot: to the lobby" : "Boot: to the intro texts");
    SceneControlManager::Instance()->LoadScene(next, SceneChangeEffect::Color);
}

void GameDataLoadManager::StartLoadData() {}
