#pragma once
// The level-prize table: the reward server's red packets of type 0 (the level-up packet), 1
// (packets on the level balls) and 2 (achievement prizes), each kept in the order the server
// sent them. It is empty until the first level-prize reply, so the view layer's poll keeps
// asking until then; every list taken raises ViewRefresh. The table lives for the run (a
// fresh engine starts it empty) and is never stored on the device.
#include <functional>
#include <map>
#include <vector>

#include "engine/platform/Json.h"

struct LevelRedModule {
    int type = 0;
    int prizeId = 0;
    int level = 0;
    int prize = 0;
    // 1: may be claimed now (0 pending, 2 claimed).
    int status = 0;
};

class LevelRedData {
public:
    // Takes a "prizeList": it replaces the records of the type of its first entry (the server
    // sends one type per list); an empty list keeps the records but counts as taken.
    static void UpdateLevelRedData(const engine::Json& data);
    // The first record of the type for the level, or null.
    static const LevelRedModule* GetLevelRedModule(int type, int level);
    // The first claimable prize id of the type; -1 when none.
    static int GetLevelRedprizeId(int type);
    // The prize of a claimable record, else 0.
    static int GetPrize(int type, int prizeid);
    // The prize of a claimable achievement record, else -1.
    static int GetAchievementPrizeNumByPrizeId(int prizeId);
    static bool IsContainerTypePack(int type);
    static bool IsHaveLevelRedData();
    // Asks the reward server for the prizes of a type while the red-packet feature is open.
    static void SendGetLevePrizeRequest(int type);
    // Claims a prize (the sender's gate applies, not the feature's).
    static void SendClaimLevelPrizeRequest(int prizeid, int type);

    // ViewRefresh: raised after every list taken. Add answers a handle for Remove.
    static int AddViewRefresh(std::function<void()> handler);
    static void RemoveViewRefresh(int handle);

private:
    struct Table {
        std::map<int, std::vector<LevelRedModule>> byType;
        bool taken = false;
        std::map<int, std::function<void()>> listeners;
        int nextHandle = 1;
    };
    static Table& table();
};
