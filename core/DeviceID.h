#pragma once
// Calls into the app's Java classes on Android. Without a Java runtime every call fails
// quietly: one log line, an empty answer.
#include <string>

class DeviceID {
public:
    static constexpr const char* AndroidIdClass = "com.brindo.GetAID.AndroidID";
    static constexpr const char* VersionConfigClass = "com.tamblewick.config.VersionConfig";

    // The Android id; "" when the bridge cannot answer.
    static std::string Get();
    static void UpdatePushEnabled();
    // Opens the system's notification settings.
    static void OpenPushSetting();
    static void SetSwitchOpen(bool /*open*/) {}
};
