#pragma once
// The daily spin's eight slots, its weighted draw and the turns that stop a slot under the
// pointer. The wheel draws and pays on the device; no server takes part.
#include <array>

#include "core/ServerItemIndex.h"

struct dailySpinItemData {
    ServerItemIndex rewardIndex = ServerItemIndex::None;
    int rewardCount = 0;
    int prob = 0;
};

namespace dailyspin {

inline constexpr int MaxItem = 8;
inline constexpr int RetryCoinCount = 5;
inline constexpr int kSlotDegrees = 45;
inline constexpr int kPointerTickDegrees = 36;

// In wheel order: slot i sits at i x 45 degrees. The weights add up to 1000.
const std::array<dailySpinItemData, MaxItem>& Slots();
int TotalWeight();
// The first slot whose running sum of weights (its own included) is above r, r in [0, total).
int SlotAt(int r);
// The stopping turn of a slot, added to the reset rotation.
int StopDegrees(int slot, int numOfRotation);
// The pointer's ticks during the stopping turn.
int TickCount(int slot, int numOfRotation);

}  // namespace dailyspin
