/*
 * Fills the bounds and weights from the option table, then draws rewards from them in two steps:
 * first the kind by weight, then the amount within that kind's range. The options have to be read
 * before a draw, since every bound and weight starts at 0.
 */
#include "core/LiteDailyBonusTable.h"

#include "core/ServerDataTable.h"
#include "engine/Random.h"

namespace {
// Inclusive range; a reversed range gives its lower bound.
int Draw(int min, int max) { return max < min ? min : engine::Random::Range(min, max + 1); }
}  // namespace

void LiteDailyBonusTable::SetTableFromOptionTable() { SetTableFromOptionTable(*ServerDataTable::Instance()); }

void LiteDailyBonusTable::SetTableFromOptionTable(const ServerDataTable& table) {
    table.SetOptionValue("DailyBonusCoinMin", coinValueMin);
    table.SetOptionValue("DailyBonusCoinMax", coinValueMax);
    table.SetOptionValue("DailyBonusHammerMin", boosterHammerValueMin);
    table.SetOptionValue("DailyBonusHammerMax", boosterHammerValueMax);
    table.SetOptionValue("DailyBonusCandyPackMin", boosterCandyPackValueMin);
    table.SetOptionValue("DailyBonusCandyPackMax", boosterCandyPackValueMax);
    table.SetOptionValue("DailyBonusPriorityCoin", priorityCoin);
    table.SetOptionValue("DailyBonusPriorityHammer", prioriyBoosterHammer);
    table.SetOptionValue("DailyBonusPriorityCandyPack", priorityBoosterCandyPack);
}

RewardItemData LiteDailyBonusTable::GetRandRewardItemData() const {
    int total = priorityCoin + prioriyBoosterHammer + priorityBoosterCandyPack;
    int r = engine::Random::Range(0, total);
    // The weights are laid end to end and r falls into one of them. With weights 5, 3 and 2, r
    // runs from 0 to 9: 0 to 4 gives coins, 5 to 7 hammers, 8 and 9 candy packs.
    if (r < priorityCoin) return RewardItemData(ServerItemIndex::Coin, Draw(coinValueMin, coinValueMax));
    if (r < priorityCoin + prioriyBoosterHammer) {
        return RewardItemData(ServerItemIndex::BoosterHammer, Draw(boosterHammerValueMin, boosterHammerValueMax));
    }
    return RewardItemData(ServerItemIndex::BoosterCandyPack, Draw(boosterCandyPackValueMin, boosterCandyPackValueMax));
}
