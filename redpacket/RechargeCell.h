#pragma once
// One row of the withdrawal records: the time, the amount in money and the outcome.
#include "core/model/RecordItem.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Text;
}

class RechargeCell : public engine::Behaviour {
public:
    engine::Ref<engine::Text> labTime;
    engine::Ref<engine::Text> labNum;
    engine::Ref<engine::Text> labState;

    // Only "FAIL" is a failed withdrawal; every other code shows as successful.
    void InitData(const RecordItem& record);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labTime", &RechargeCell::labTime);
        f.Field("labNum", &RechargeCell::labNum);
        f.Field("labState", &RechargeCell::labState);
    }
};
