#pragma once
// A reward draw configured by options: coins, hammers or candy packs by weight, each within
// its own range.
#include "core/RewardItemData.h"

class ServerDataTable;

class LiteDailyBonusTable {
public:
    int coinValueMin = 0;
    int coinValueMax = 0;
    int boosterHammerValueMin = 0;
    int boosterHammerValueMax = 0;
    int boosterCandyPackValueMin = 0;
    int boosterCandyPackValueMax = 0;
    int priorityCoin = 0;
    int prioriyBoosterHammer = 0;
    int priorityBoosterCandyPack = 0;

    // Reads the nine "DailyBonus..." options of the loaded option table.
    void SetTableFromOptionTable();
    void SetTableFromOptionTable(const ServerDataTable& table);
    // One draw from the engine's random source; both value bounds are inclusive.
    RewardItemData GetRandRewardItemData() const;
};
