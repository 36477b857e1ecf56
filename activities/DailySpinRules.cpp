/*
 * Holds the spin's prize table, draws a slot by weight and turns that slot into a wheel angle and
 * a tick count.
 */
#include "activities/DailySpinRules.h"

namespace dailyspin {

const std::array<dailySpinItemData, MaxItem>& Slots() {
    static const std::array<dailySpinItemData, MaxItem> slots = {{
        {ServerItemIndex::Coin, 50, 1},
        {ServerItemIndex::BoosterCandyPack, 1, 2},
        {ServerItemIndex::Coin, 7, 120},
        {ServerItemIndex::BoosterVBomb, 1, 30},
        {ServerItemIndex::Coin, 4, 220},
        {ServerItemIndex::BoosterHBomb, 1, 30},
        {ServerItemIndex::Coin, 2, 517},
        {ServerItemIndex::BoosterHammer, 1, 80},
    }};
    return slots;
}

int TotalWeight() {
    int total = 0;
    for (const dailySpinItemData& s : Slots()) total += s.prob;
    return total;
}

// The running sums are 1, 3, 123, 153, 373, 403, 920 and 1000, so r = 3 passes slots 0 and 1 and
// gives slot 2.
int SlotAt(int r) {
    int sum = 0;
    for (int i = 0; i < MaxItem; ++i) {
        sum += Slots()[i].prob;
        if (sum > r) return i;
    }
    // Reached only when r is not below the total; the index stays in range.
    return MaxItem - 1;
}

int StopDegrees(int slot, int numOfRotation) { return numOfRotation * 360 + slot * kSlotDegrees; }

int TickCount(int slot, int numOfRotation) { return slot + numOfRotation * MaxItem; }

}  // namespace dailyspin
