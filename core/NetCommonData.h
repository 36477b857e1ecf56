#pragma once
// Values every game-server request carries.
#include <string>

#include "core/GlobalSetting.h"

class NetCommonData {
public:
    // Declared for the game server's session token; nothing sets it.
    static inline std::string CurrentGameToken;

    // The store name of the configured store: "ios", "amazon", "onestore", else "android".
    static std::string GetStoreMarket();
    static std::string GetStoreMarket(StoreMarket market);
};
