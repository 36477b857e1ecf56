/*
 * Turns the reward server's replies into one shared store and tells listeners when it has changed.
 * Each Analysis method reads inside ReplyMap::Handle, refills the lists the reply carries and
 * raises its events last, so a listener finds the new data in place. A list the reply lacks stays
 * as it was; one it sends replaces the stored list. A repeated piece or prize type ends the
 * handling before any event.
 */
#include "redpacket/PrizeCenterMgr.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SafeCall.h"

PrizeCenterMgr& PrizeCenterMgr::getInstance() {
    // The hook is added once, on the first call. It assigns over the same object, so references
    // handed out earlier still point at the store.
    static PrizeCenterMgr store;
    // A fresh engine (a new run) starts with an empty store.
    static const int hook = engine::Engine::AddResetHook([] { store = PrizeCenterMgr(); });
    (void)hook;
    return store;
}

// Repeated pool ids are kept, so this reader has no failing case. A value that is no array empties
// the list and still counts as read.
bool PrizeCenterMgr::ReadPools(const engine::Json& list) {
    auto& pools = _PrizeCenterData.piecePoolList;
    pools.clear();
    if (!list.is_array()) return true;
    for (const auto& item : list) {
        ReplyMap e(item);
        PiecePoolData pool;
        if (e.Has("poolId")) pool.poolId = e.Int("poolId");
        if (e.Has("type")) pool.typeId = e.Int("type");
        if (e.Has("count")) pool.count = e.Int("count");
        pools.push_back(pool);
    }
    return true;
}

// An entry without a type goes under -1, so two of them count as a repeat. Types 1, 2, 1 leave the
// first 1 and the 2 stored and answer false.
bool PrizeCenterMgr::ReadPieces(const engine::Json& list) {
    auto& pieces = _PrizeCenterData.pieceList;
    pieces.clear();
    if (!list.is_array()) return true;
    for (const auto& item : list) {
        ReplyMap e(item);
        const int type = e.Has("type") ? e.Int("type") : -1;
        const float count = e.Has("count") ? e.Float("count") : 0.0f;
        if (!pieces.emplace(type, count).second) {
            engine::Log::Error("PrizeCenterMgr: piece type " + std::to_string(type) + " is listed twice; the rest is skipped");
            return false;
        }
    }
    return true;
}

// A missing type reads as 0 here, not -1, and two such entries are a repeat too.
bool PrizeCenterMgr::ReadPrizeTypes(const engine::Json& list) {
    auto& types = _PrizeCenterData.pieceTypeList;
    types.clear();
    if (!list.is_array()) return true;
    for (const auto& item : list) {
        ReplyMap e(item);
        PrizeTypeData type;
        if (e.Has("type")) type.typeId = e.Int("type");
        if (e.Has("mergeRequired")) type.mergeRequired = e.Int("mergeRequired");
        if (e.Has("descr")) type.descr = e.Text("descr");
        if (e.Has("mergeDescr")) type.mergeDescr = e.Text("mergeDescr");
        if (std::any_of(types.begin(), types.end(), [&](const PrizeTypeData& t) { return t.typeId == type.typeId; })) {
            engine::Log::Error("PrizeCenterMgr: prize type " + std::to_string(type.typeId) + " is listed twice; the rest is skipped");
            return false;
        }
        types.push_back(type);
    }
    return true;
}

void PrizeCenterMgr::AnalysisGetPrizeData(const ReplyMap& reply) {
    ReplyMap::Handle("PrizeCenterMgr collect data", reply, [this](const ReplyMap& r) {
        PrizeCenterData& d = _PrizeCenterData;
        if (r.Has("beginTime")) d.beginTime = r.Text("beginTime");
        if (r.Has("endTime")) d.endTime = r.Text("endTime");
        if (r.Has("activityStatus")) d.activityStatus = r.Int("activityStatus");
        if (r.Has("activityId")) d.activityId = r.Int("activityId");
        if (r.Has("piecePoolList") && !ReadPools(r.List("piecePoolList"))) return;
        if (r.Has("pieceList") && !ReadPieces(r.List("pieceList"))) return;
        if (r.Has("pieceTypeList") && !ReadPrizeTypes(r.List("pieceTypeList"))) return;
        // Reached only when the lists were read to their end; after a repeat isDataBack keeps its
        // earlier value.
        isDataBack = IsActivePrizeCenter();
        // The loop runs over a copy, so a handler may add or remove handlers without breaking the
        // iteration.
        const auto listeners = onDataBack_;
        for (const auto& [handle, fn] : listeners) engine::SafeCall("PrizeCenterMgr.OnDataBack", fn);
    });
}

void PrizeCenterMgr::AnalysisGetPieceFromPool(const ReplyMap& reply) {
    ReplyMap::Handle("PrizeCenterMgr pool", reply, [this](const ReplyMap& r) {
        PrizeCenterData& d = _PrizeCenterData;
        if (r.Has("beginTime")) d.beginTime = r.Text("beginTime");
        if (r.Has("endTime")) d.endTime = r.Text("endTime");
        if (r.Has("piecePoolList") && !ReadPools(r.List("piecePoolList"))) return;
        if (r.Has("pieceList") && !ReadPieces(r.List("pieceList"))) return;
        // Both values are read before the first Raise, so an incomplete reply cannot raise one
        // event without the other.
        const int type = r.Int("type");
        const float count = r.Float("count");
        OnRefreshBubbleAction.Raise(type, count);
        OnRefreshMyPrizeAction.Raise();
    });
}

void PrizeCenterMgr::AnalysisRotateCollectWheel(const ReplyMap& reply) {
    ReplyMap::Handle("PrizeCenterMgr wheel", reply, [this](const ReplyMap& r) {
        if (r.Has("pieceList") && !ReadPieces(r.List("pieceList"))) return;
        const int prizeId = r.Int("type");
        const float count = r.Float("count");
        OnRefreshPhoneWheelAction.Raise(prizeId, count);
    });
}

// The type comes from the request, not from the reply, and is captured by value.
void PrizeCenterMgr::AnalysisRedeemPiecePrize(const ReplyMap& reply, int typeid_) {
    ReplyMap::Handle("PrizeCenterMgr redeem", reply, [this, typeid_](const ReplyMap& r) {
        if (r.Has("pieceList") && !ReadPieces(r.List("pieceList"))) return;
        OnRefreshRedeemPieceAction.Raise(typeid_);
    });
}

// Answers a copy, which stays valid when a later reply refills the list.
PrizeTypeData PrizeCenterMgr::GetPrizeTypeItem(int typeid_) const {
    for (const PrizeTypeData& t : _PrizeCenterData.pieceTypeList)
        if (t.typeId == typeid_) return t;
    return PrizeTypeData{};
}

// A type the server did not list counts as 0 pieces held.
float PrizeCenterMgr::GetPrizeTypeCount(int typeid_) const {
    auto it = _PrizeCenterData.pieceList.find(typeid_);
    return it == _PrizeCenterData.pieceList.end() ? 0.0f : it->second;
}

PiecePoolData PrizeCenterMgr::GetPiecePoolItem(int poolid) const {
    for (const PiecePoolData& p : _PrizeCenterData.piecePoolList)
        if (p.poolId == poolid) return p;
    return PiecePoolData{};
}

int PrizeCenterMgr::AddOnDataBack(std::function<void()> handler) {
    const int handle = nextHandle_++;
    onDataBack_.emplace(handle, std::move(handler));
    return handle;
}

void PrizeCenterMgr::RemoveOnDataBack(int handle) { onDataBack_.erase(handle); }
