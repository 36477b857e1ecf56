#pragma once
// Draw weights of the lobby's flying reward box: which kind of reward a tapped box gives.
#include <string>
#include <vector>

#include "core/ServerItemIndex.h"

// One row of a weighted draw.
struct RangeConfig {
    float rate = 0;
    ServerItemIndex rewardType = ServerItemIndex::None;

    // Logs the row at error level (the draw's trace) and answers the plain object text.
    std::string ToString() const;
};

enum class RandomType : int { FlyBox = 0 };

class RandomMgr {
public:
    // Red packet first: a draw without it takes that row out.
    static inline std::vector<RangeConfig> flyBoxRates;

    // Fills the draw weights (the boot calls it once; again, it builds the same table).
    static void InitConfig();
    // One draw over the rates, in [0, sum] with both ends in; a value on a boundary goes to
    // the earlier row. isNotPack leaves the red-packet row out of this draw. An empty table
    // answers a row of kind None.
    static RangeConfig GetRandomSelectType(RandomType randomType, bool isNotPack);
    // The row a draw of r lands on.
    static RangeConfig SelectAt(float r, bool isNotPack);
};
