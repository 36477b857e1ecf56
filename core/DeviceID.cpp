/*
 * Forwards requests to static Java methods through sdk::JavaBridge; a JavaException is caught and
 * logged in the method that met it, so callers see at most an empty result.
 */
#include "core/DeviceID.h"

#include "engine/Log.h"
#include "sdk/JavaBridge.h"

std::string DeviceID::Get() {
    try {
        sdk::JavaBridge& java = sdk::JavaBridge::Current();
        // The activity is fetched first because GetID takes it as its argument; a JavaException
        // from either step ends in the catch below.
        auto activity = java.GetStatic<sdk::JavaObjectPtr>(sdk::JavaBridge::PlayerClass, "currentActivity");
        return java.CallStatic<std::string>(AndroidIdClass, "GetID", activity);
    } catch (const sdk::JavaException& e) {
        engine::Log::Error(std::string("DeviceID.Get: ") + e.what());
        return "";
    }
}

void DeviceID::UpdatePushEnabled() {
    try {
        sdk::JavaBridge::Current().CallStatic(VersionConfigClass, "CheckPushEnabled");
    } catch (const sdk::JavaException& e) {
        engine::Log::Error(std::string("DeviceID.UpdatePushEnabled: ") + e.what());
    }
}

void DeviceID::OpenPushSetting() {
    try {
        sdk::JavaBridge::Current().CallStatic(VersionConfigClass, "ClickPushSetting");
    } catch (const sdk::JavaException& e) {
        engine::Log::Error(std::string("DeviceID.OpenPushSetting: ") + e.what());
    }
}
