#pragma once
// The spec tables the game ships (coin shop, in-game shop, options, level and map tables,
// language table) and their look-ups.
#include <string>

#include "core/ServerItemIndex.h"
#include "engine/platform/Device.h"

class ServerDataTable {
public:
    static inline int MAX_LEVEL = 700;

    // File code of a language's table ("EN" for every language without one of its own).
    static std::string GetLangCode(engine::SystemLanguage language);
};
