#pragma once
// Timed buffs: named countdowns in whole seconds that reward features use as cooldowns and
// rest periods, at most one per kind, counted down once a second by a countdown timer
// (NTimerItem). The manager is kept across restarts in a file of the persistent folder, written
// when the app loses focus (SaveMgr) and read at its first use; the time spent away (at most a
// day) is taken off every buff by InitWorking. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/BuffTimeEnum.h"
#include "core/model/BuffTimeItem.h"

class BuffTimeMgr {
public:
    // The key-value key of the local time of the last save.
    static constexpr const char* timeSaveKey = "LAST_LOGIN_TIME";
    static constexpr int MaxOfflineSeconds = 86400;

    // The running buffs by kind.
    std::map<BuffTimeEnum, std::shared_ptr<BuffTimeItem>> itemList;

    // What a feature does again when its rest ends (the flying red packet, the flying box);
    // a kind without one only leaves the map.
    static inline std::map<BuffTimeEnum, std::function<void()>> restartActions;

    // The one manager: read from its file at the first use, else empty.
    static BuffTimeMgr& GetInstance();
    static std::string savePath();

    // Stores now under timeSaveKey and writes the manager to its file.
    void SaveMgr();
    // A running kind gets `time` more seconds on its own countdown; a new one starts one.
    void AddBuffTime(BuffTimeEnum buffEnum, int time);
    void StartFunction(const std::shared_ptr<BuffTimeItem>& buffItem);
    void RemoveBuffItem(BuffTimeEnum buffEnum);
    std::shared_ptr<BuffTimeItem> GetBuffItem(BuffTimeEnum buffEnum) const;
    bool IsBuffClear(BuffTimeEnum buffEnum) const;
    // Takes the time away off every buff; a buff at 0 or below leaves the map (its timer stops
    // and its feature starts again), the others get a countdown started when isInit and they
    // have none.
    void InitWorking(bool isInit);
    // Whole seconds since the last save, at most a day (negative when the clock went back);
    // with no save yet, now is stored and the answer is 0.
    double GetOffLineTime();
    // The fewest seconds left among the listed kinds that run (1 s or more) and still have ad
    // watches today; -1 when none does.
    int GetAdCoolDown(const std::vector<BuffTimeEnum>& buffEnums) const;

    // The file's text, and the manager a text gives back (empty when it does not read).
    std::string ToText() const;
    static std::unique_ptr<BuffTimeMgr> FromText(const std::string& text);

private:
    static std::unique_ptr<BuffTimeMgr> LoadMgr();
    // A timer's end: its own item leaves the map (a newer buff of the kind stays), then the
    // kind's feature starts again.
    void OnBuffEnd(const std::shared_ptr<BuffTimeItem>& ended);
    static bool HasTimer(const std::shared_ptr<BuffTimeItem>& item);
    static void StopTimerOf(const std::shared_ptr<BuffTimeItem>& item);
};
