/*
 * Moves the stored flag between its states and saves after each change.
 */
#include "core/LocalSaveMgr.h"

#include "engine/platform/PlayerPrefs.h"

bool LocalSaveMgr::isDataBack = false;

// A pending 1 survives a later reply that is not a first login; any other value then becomes 2.
void LocalSaveMgr::UpdateFirstLogin(bool isFirstLogin) {
    isDataBack = true;
    if (isFirstLogin) {
        engine::PlayerPrefs::SetInt(IsFirstLoginKey, 1);
        engine::PlayerPrefs::Save();
    } else if (engine::PlayerPrefs::GetInt(IsFirstLoginKey, 0) != 1) {
        FinishFirstLogin();
    }
}

bool LocalSaveMgr::IsFirstLogin() { return isDataBack && engine::PlayerPrefs::GetInt(IsFirstLoginKey, 0) == 1; }

void LocalSaveMgr::FinishFirstLogin() {
    engine::PlayerPrefs::SetInt(IsFirstLoginKey, 2);
    engine::PlayerPrefs::Save();
}
