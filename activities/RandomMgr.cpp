/*
 * Picks a reward kind by weight from a small table that is shared class-wide. GetRandomSelectType
 * fills the table if needed, draws a value up to the sum of the eligible rates and lets SelectAt
 * walk the rows to find its owner.
 */
#include "activities/RandomMgr.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"

namespace {

const char* RandomMgrKindName(ServerItemIndex kind) {
    switch (kind) {
        case ServerItemIndex::None: return "None";
        case ServerItemIndex::Coin: return "Coin";
        case ServerItemIndex::BoosterHammer: return "BoosterHammer";
        case ServerItemIndex::BoosterCandyPack: return "BoosterCandyPack";
        case ServerItemIndex::BoosterShuffle: return "BoosterShuffle";
        case ServerItemIndex::BoosterHBomb: return "BoosterHBomb";
        case ServerItemIndex::BoosterVBomb: return "BoosterVBomb";
        case ServerItemIndex::RedpackScore: return "RedpackScore";
        case ServerItemIndex::Max: return "Max";
    }
    return "?";
}

}  // namespace

std::string RangeConfig::ToString() const {
    engine::Log::Error(std::string("rewardType:") + RandomMgrKindName(rewardType) + " rate:" + std::to_string(rate));
    return "RangeConfig";
}

void RandomMgr::InitConfig() {
    // The red-packet row must stay at index 0, because a draw without it simply starts at index 1.
    flyBoxRates = {
        {0.4f, ServerItemIndex::RedpackScore},   {0.05f, ServerItemIndex::BoosterHBomb},
        {0.05f, ServerItemIndex::BoosterVBomb},  {0.05f, ServerItemIndex::BoosterHammer},
        {0.05f, ServerItemIndex::BoosterCandyPack}, {0.4f, ServerItemIndex::Coin},
    };
}

RangeConfig RandomMgr::GetRandomSelectType(RandomType /*randomType*/, bool isNotPack) {
    if (flyBoxRates.empty()) InitConfig();
    const size_t first = isNotPack ? 1 : 0;
    float sum = 0;
    // Sums just the rows SelectAt will walk, so the rates need not add up to 1. Without the red
    // packet the sum is 0.6, and Coin's share rises from 0.4 to two thirds.
    for (size_t i = first; i < flyBoxRates.size(); ++i) sum += flyBoxRates[i].rate;
    const float r = engine::Random::Range(0.0f, sum);
    // A normal draw: said as information, not as a fault.
    engine::Log::Info("resultRate:" + std::to_string(r));
    return SelectAt(r, isNotPack);
}

RangeConfig RandomMgr::SelectAt(float r, bool isNotPack) {
    // The red-packet row stays in the table; the walk starts past it.
    const size_t first = isNotPack ? 1 : 0;
    float t = 0;
    for (size_t i = first; i < flyBoxRates.size(); ++i) {
        const RangeConfig& row = flyBoxRates[i];
        // t is where the row's span begins. With r = 0.42 the full walk stops at BoosterHBomb (0.4
        // to 0.45), while the walk without the red packet reaches Coin (0.2 to 0.6).
        if (t <= r && r <= t + row.rate) return row;
        t += row.rate;
    }
    // Rounding of the running sum: the last row holds the top end.
    return first < flyBoxRates.size() ? flyBoxRates.back() : RangeConfig{};
}
