#pragma once
// The profit (dividend) store, one object for the run: the values of the last profit reply,
// the fragments held, and the rows of the rankings by kind. A reply overwrites only the keys
// it carries. ViewRefresh is raised after every profit reply that was read whole; ranking
// replies do not raise it.
#include <map>
#include <vector>

#include "core/ReplyMap.h"
#include "core/model/RankItem.h"
#include "engine/Event.h"

// The fragment kinds.
enum PieceType : int { PICECETYPE_1 = 1, PICECETYPE_2, PICECETYPE_3, PICECETYPE_4, PICECETYPE_5 };

class ProfitDataMgr {
public:
    static ProfitDataMgr& getInstance();

    // Five kinds, six of each, make a merge.
    static constexpr int kMergeKinds = 5;
    static constexpr int kMergeCount = 6;

    bool isPointClaimed = false;
    float activeProgress = 0;
    int point = 0;
    float amount = 0;
    int totalPoint = 0;
    int todayProduceCount = 0;
    int preProduceCount = 0;
    float gainsPerPoint = 0;
    float platformGains = 0;
    float totalPlatformGains = 0;
    // Fragment kind -> count.
    std::map<int, int> pieceList;
    int myRanking = 0;
    int myScore = 0;
    std::map<int, int> myRankingDic;
    std::map<int, int> myScoreDic;
    // The rows of the last ranking reply of any kind, in the reply's order.
    std::vector<RankItem> rankList;
    // The rows per ranking kind, each in its reply's order.
    std::map<int, std::vector<RankItem>> rankListDic;

    engine::Event<> ViewRefresh;

    // A profit reply. With claimDuePoint (the bonus data and the daily claim replies), a
    // reply that reports full progress with the point unclaimed sends the point claim. False
    // when the reply lists a fragment kind twice: reading stopped there, nothing after it ran.
    bool AnalysisData(const ReplyMap& reply, bool claimDuePoint = false);
    // A ranking reply of that kind. False when it lists a place twice: reading stopped there
    // and the rows of that kind are as they were.
    bool AnalysisRank(const ReplyMap& reply, int type);

    // The row of that place in rankList, or null.
    const RankItem* GetRankItem(int ranking) const;
    // The player's own row: place 999 until a ranking reply gives one, level 100.
    RankItem GetMyRank() const;
    int GetMyScore(int type) const;
    // Five kinds or more, each at least six.
    bool IsCountEnough() const;
};
