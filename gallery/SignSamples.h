#pragma once
// A day of the timed sign-in with one slot of each status, for the screens that show the
// sign panel.
#include "activities/SignData.h"
#include "engine/platform/Json.h"

namespace signgallery {

inline void FillSampleDay() {
    engine::Json slots = engine::Json::array();
    struct SlotSample {
        int signId, beginHour, prize, repPrize, status;
    };
    for (const SlotSample& s : {SlotSample{1, 0, 5000, 3000, 3}, SlotSample{2, 8, 5000, 3000, 4},
                                SlotSample{3, 12, 5000, 3000, 2}, SlotSample{4, 18, 8000, 4000, 1},
                                SlotSample{5, 21, 10000, 5000, 0}})
        slots.push_back({{"signId", s.signId}, {"beginHour", s.beginHour}, {"intervalHour", 2},
                         {"prize", s.prize}, {"repPrize", s.repPrize}, {"status", s.status}});
    SignData::UpdateSignData(slots);
}

}  // namespace signgallery
