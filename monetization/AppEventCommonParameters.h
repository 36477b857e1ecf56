#pragma once
// Parameters shared by the analytics events.
#include "engine/platform/DateTime.h"

class AppEventCommonParameters {
public:
    // False when `old` is not before now; otherwise whether its calendar day differs from
    // today's (the local now).
    static bool IsDifferentDay(const engine::DateTime& old);
};
