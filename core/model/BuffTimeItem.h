#pragma once
// One running buff of the buff manager. Its countdown timer lowers remainSeconds once a
// second, so the manager and its views read the live value.
#include "core/model/BuffTimeEnum.h"

struct BuffTimeItem {
    BuffTimeItem() = default;
    BuffTimeItem(BuffTimeEnum kind, int seconds) : remainSeconds(seconds), buffEnum(kind) {}

    int remainSeconds = 0;
    BuffTimeEnum buffEnum = BuffTimeEnum::SuppleSign;
    int level = 0;  // kept with the buff, read by nothing
};
