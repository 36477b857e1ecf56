/*
 * Keeps the level prizes in one static table, grouped by type, which UpdateLevelRedData fills and
 * the getters search from front to back. A complete list also calls the registered listeners,
 * which can then read the new records. Requests and claims are passed on to RedPacketData; sending
 * a claim changes no record here, so a status changes only with a later list.
 */
#include "redpacket/LevelRedData.h"

#include <algorithm>

#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SafeCall.h"

LevelRedData::Table& LevelRedData::table() {
    static Table t;
    // A fresh engine (a new run) starts without prizes.
    static const int hook = engine::Engine::AddResetHook([] {
        // nextHandle is left alone, so a handle from the previous run cannot remove a listener of
        // the new one.
        t.byType.clear();
        t.taken = false;
        t.listeners.clear();
    });
    (void)hook;
    return t;
}

void LevelRedData::UpdateLevelRedData(const engine::Json& data) {
    Table& t = table();
    // Every entry needs its five numbers; an entry without them ends the list there, keeps
    // what was read before it and raises nothing.
    bool complete = false;
    // A throw inside leaves complete false. Data that is not an array skips the loop and counts as
    // a complete, empty list.
    ReplyMap::Guard("LevelRedData.UpdateLevelRedData", [&] {
        if (data.is_array())
            for (size_t i = 0; i < data.size(); ++i) {
                ReplyMap entry(data[i]);
                LevelRedModule m;
                m.prizeId = entry.Int("prizeId");
                m.level = entry.Int("level");
                m.prize = entry.Int("prize");
                m.status = entry.Int("status");
                m.type = entry.Int("type");
                // Only the first entry's type is cleared. If a list starts with type 0 and also
                // holds a type 1 entry, that one is merged into the existing type 1 records.
                if (i == 0)
                    if (auto it = t.byType.find(m.type); it != t.byType.end()) it->second.clear();
                std::vector<LevelRedModule>& list = t.byType[m.type];
                // A repeated prize id keeps its place and takes the later values.
                auto same = std::find_if(list.begin(), list.end(),
                                         [&](const LevelRedModule& r) { return r.prizeId == m.prizeId; });
                if (same != list.end()) *same = m;
                else list.push_back(m);
            }
        complete = true;
    });
    // After a broken entry the records read so far stay, but taken is not set and no listener is
    // called.
    if (!complete) return;
    t.taken = true;
    // A copy: a listener may add or remove listeners.
    const auto listeners = t.listeners;
    for (const auto& [handle, fn] : listeners) engine::SafeCall("LevelRedData.ViewRefresh", fn);
}

// The pointer leads into the table's vector, so it must not be kept across an update or an engine
// reset.
const LevelRedModule* LevelRedData::GetLevelRedModule(int type, int level) {
    Table& t = table();
    auto it = t.byType.find(type);
    if (it == t.byType.end()) return nullptr;
    for (const LevelRedModule& m : it->second)
        if (m.level == level) return &m;
    return nullptr;
}

// Status 1 decides, in list order: with statuses 2, 1, 1 the second record's id is returned.
int LevelRedData::GetLevelRedprizeId(int type) {
    Table& t = table();
    auto it = t.byType.find(type);
    if (it == t.byType.end()) return -1;
    for (const LevelRedModule& m : it->second)
        if (m.status == 1) return m.prizeId;
    return -1;
}

// Accepts the -1 of GetLevelRedprizeId: with no record of that id the result is 0, so the two
// calls can be chained unchecked.
int LevelRedData::GetPrize(int type, int prizeid) {
    Table& t = table();
    auto it = t.byType.find(type);
    if (it == t.byType.end()) return 0;
    for (const LevelRedModule& m : it->second)
        if (m.prizeId == prizeid) return m.status == 1 ? m.prize : 0;
    return 0;
}

// Searches type 2 only. Its -1 sets "not claimable" apart from a claimable prize of 0, which
// GetPrize cannot do.
int LevelRedData::GetAchievementPrizeNumByPrizeId(int prizeId) {
    Table& t = table();
    auto it = t.byType.find(2);
    if (it == t.byType.end()) return -1;
    for (const LevelRedModule& m : it->second)
        if (m.prizeId == prizeId) return m.status == 1 ? m.prize : -1;
    return -1;
}

bool LevelRedData::IsContainerTypePack(int type) { return table().byType.count(type) > 0; }

bool LevelRedData::IsHaveLevelRedData() {
    Table& t = table();
    // Both tests count: an empty list sets taken without adding a type, and a list broken off
    // midway adds a type without setting taken.
    return !t.byType.empty() || t.taken;
}

void LevelRedData::SendGetLevePrizeRequest(int type) {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (data && data->GetRedPacketEntry()) data->SendGetLevePrizeRequest(type);
}

void LevelRedData::SendClaimLevelPrizeRequest(int prizeid, int type) {
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->SendClaimLevelPrizeRequest(prizeid, type);
    else engine::Log::Error("LevelRedData: no reward-server client for the claim of prize " + std::to_string(prizeid));
}

// Handles rise from 1 and are not reused; listeners are called in the order they were added, since
// the map is sorted by handle.
int LevelRedData::AddViewRefresh(std::function<void()> handler) {
    Table& t = table();
    const int handle = t.nextHandle++;
    t.listeners.emplace(handle, std::move(handler));
    return handle;
}

void LevelRedData::RemoveViewRefresh(int handle) { table().listeners.erase(handle); }
