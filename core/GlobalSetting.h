#pragma once
// App-wide settings: the configuration read from "config.json.android", the frame rates
// and the store this build is for.
#include <string>

#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Json.h"

enum class StoreMarket { Unknown = 0, GooglePlay = 1, AppStore = 2, AmazonStore = 3, OneStore = 4 };

// The configuration record. The file holds AppVersion ("a.b.c"); the other three are
// computed from it by LoadConfigData.
struct ConfigJson {
    std::string AppVersion = "1.0.0";
    std::string AppContentVersion = "1.0.0";
    int AppVersionCode = 0;
    int AppVersionNumber = 100000;
};
ENGINE_JSON_RECORD(ConfigJson, AppVersion, AppContentVersion, AppVersionCode, AppVersionNumber)

class GlobalSetting {
public:
    static inline ConfigJson ConfigData;
    static inline int FPS = 50;      // the normal target frame rate
    static inline int LOW_FPS = 30;  // a level at rest
    static inline StoreMarket storeMarket = StoreMarket::GooglePlay;

    // Reads "config.json.android"; without it (or when it does not parse) the defaults stand.
    // A version that is not three dot-separated integers keeps the previous configuration.
    static void LoadConfigData();
    // Parses a configuration text into ConfigData; false (one log line) when it is unusable.
    static bool ApplyConfigText(const std::string& text);

    static engine::SystemLanguage GetSystemLanguage();
};
