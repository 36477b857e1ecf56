#pragma once
// The prize centre's store: the activity period and state, the bubble pools, the pieces held
// by type and the prize types, as the reward server's collect-data reply last said. The
// store lives for the run (a fresh engine starts it empty); readers refill its lists in
// place and accessors hand out its live records. OnDataBack is raised after every complete
// collect-data reply; the pool, wheel and redeem replies raise their own events, which the
// prize-centre view holds while it is shown.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ReplyMap.h"
#include "engine/Event.h"

struct PrizeCenterConst {
    static constexpr int PriceIdOff = 1000;    // icon of a prize type: type + 1000
    static constexpr int BubbleIdOff = 2000;   // icon of a bubble: its pool's piece type + 2000
    static constexpr int DefaultPiceId = 100;  // no particular prize: icon 100 itself
    static constexpr int DiamondPiceId = 10;   // redeeming it shows a coin pop-up
};

struct PiecePoolData {
    int poolId = 0;
    int typeId = 0;  // wire key "type"
    int count = 0;
};

struct PrizeTypeData {
    int typeId = 0;  // wire key "type"
    std::string descr;
    std::string mergeDescr;
    int mergeRequired = 0;
};

struct PrizeCenterData {
    std::string beginTime;
    std::string endTime;
    int activityStatus = 0;
    int activityId = 0;
    std::vector<PiecePoolData> piecePoolList;
    std::map<int, float> pieceList;
    // Prize types in the order the reply listed them.
    std::vector<PrizeTypeData> pieceTypeList;
};

class PrizeCenterMgr {
public:
    static PrizeCenterMgr& getInstance();

    PrizeCenterData _PrizeCenterData;
    // The last collect-data reply said the activity is running.
    bool isDataBack = false;

    // The collect-data reply ("getpiececollectdata.php").
    void AnalysisGetPrizeData(const ReplyMap& reply);
    // A bubble's pool reply: its lists, then the piece type and count it gave
    // (OnRefreshBubbleAction, then OnRefreshMyPrizeAction). Without "type" or "count" the
    // lists are kept and nothing is raised.
    void AnalysisGetPieceFromPool(const ReplyMap& reply);
    // The wheel's reply: the pieces, then the prize id and amount (OnRefreshPhoneWheelAction).
    void AnalysisRotateCollectWheel(const ReplyMap& reply);
    // The redeem reply: the pieces, then OnRefreshRedeemPieceAction with the type asked for.
    void AnalysisRedeemPiecePrize(const ReplyMap& reply, int typeid_);

    bool IsActivePrizeCenter() const { return _PrizeCenterData.activityStatus == 1; }
    const std::vector<PrizeTypeData>& GetPrizeTypeList() const { return _PrizeCenterData.pieceTypeList; }
    // The type's record, or an empty one when the store has no such type.
    PrizeTypeData GetPrizeTypeItem(int typeid_) const;
    float GetPrizeTypeCount(int typeid_) const;
    const std::vector<PiecePoolData>& GetPiecePoolList() const { return _PrizeCenterData.piecePoolList; }
    // The first pool of the id, or an empty one.
    PiecePoolData GetPiecePoolItem(int poolid) const;
    const std::string& GetBeginTime() const { return _PrizeCenterData.beginTime; }
    const std::string& GetEndTime() const { return _PrizeCenterData.endTime; }

    // OnDataBack; Add answers a handle for Remove.
    int AddOnDataBack(std::function<void()> handler);
    void RemoveOnDataBack(int handle);

    engine::Event<int, float> OnRefreshBubbleAction;      // piece type, count
    engine::Event<> OnRefreshMyPrizeAction;
    engine::Event<int, float> OnRefreshPhoneWheelAction;  // prize id, count
    engine::Event<int> OnRefreshRedeemPieceAction;        // the type redeemed

private:
    // Each answers false when the list repeats a type: reading stopped at that entry.
    bool ReadPools(const engine::Json& list);
    bool ReadPieces(const engine::Json& list);
    bool ReadPrizeTypes(const engine::Json& list);

    std::map<int, std::function<void()>> onDataBack_;
    int nextHandle_ = 1;
};
