#include "monetization/AppEventCommonParameters.h"

bool AppEventCommonParameters::IsDifferentDay(const engine::DateTime& old) {
    engine::DateTime now = engine::DateTime::Now();
    if (!(old < now)) return false;
    return old.Year() != now.Year() || old.Month() != now.Month() || old.Day() != now.Day();
}
