/*
 * Copies profit and ranking replies into one store and answers questions about what they left
 * there. AnalysisData and AnalysisRank read a reply key by key and return false when a list
 * repeats an entry. After a whole profit reply, AnalysisData can send the point claim and then
 * raises ViewRefresh. A whole ranking reply with rows is passed on to ScratchCardData. The getters
 * read the stored values and send nothing.
 */
#include "redpacket/ProfitDataMgr.h"

#include "core/RedPacketData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "monetization/WechatManager.h"
#include "redpacket/CommutilMethod.h"
#include "activities/ScratchCardData.h"

ProfitDataMgr& ProfitDataMgr::getInstance() {
    // The hook is a function static, so it is added once, at the first call, however often the
    // store is rebuilt. A reset deletes the store and the next call makes a new one, so a
    // reference must not be kept across a reset.
    static ProfitDataMgr* instance = nullptr;
    // A new run starts with an empty store.
    static const int hook = engine::Engine::AddResetHook([] {
        delete instance;
        instance = nullptr;
    });
    (void)hook;
    if (!instance) instance = new ProfitDataMgr();
    return *instance;
}

bool ProfitDataMgr::AnalysisData(const ReplyMap& reply, bool claimDuePoint) {
    // Turns true on the handler's last line, so an early return counts as a reply not read whole.
    bool whole = false;
    ReplyMap::Handle("ProfitDataMgr profit data", reply, [&](const ReplyMap& r) {
        if (r.Has("isPointClaimed")) isPointClaimed = r.Bool("isPointClaimed");
        if (r.Has("activeProgress")) activeProgress = r.Float("activeProgress");
        if (r.Has("point")) point = r.Int("point");
        if (r.Has("amount")) amount = r.Float("amount");
        if (r.Has("totalPoint")) totalPoint = r.Int("totalPoint");
        if (r.Has("todayProduceCount")) todayProduceCount = r.Int("todayProduceCount");
        if (r.Has("preProduceCount")) preProduceCount = r.Int("preProduceCount");
        if (r.Has("gainsPerPoint")) gainsPerPoint = r.Float("gainsPerPoint");
        if (r.Has("platformGains")) platformGains = r.Float("platformGains");
        if (r.Has("totalPlatformGains")) totalPlatformGains = r.Float("totalPlatformGains");
        if (r.Has("pieceList")) {
            // The new list replaces the old one, so a kind it leaves out is gone. If kinds 1, 2, 2
            // arrive, kind 1 and the first count of kind 2 stay in the store.
            pieceList.clear();
            const engine::Json& list = r.List("pieceList");
            if (list.is_array()) {
                for (const auto& item : list) {
                    ReplyMap e(item);
                    if (!e.Has("type") || !e.Has("count")) continue;
                    const int type = e.Int("type");
                    if (!pieceList.emplace(type, e.Int("count")).second) {
                        engine::Log::Error("ProfitDataMgr: fragment kind " + std::to_string(type) +
                                           " is listed twice; the rest is skipped");
                        return;
                    }
                }
            }
        }
        whole = true;
    });
    if (!whole) return false;
    // Tests the stored values, so a key missing from this reply counts with its earlier value.
    if (claimDuePoint && activeProgress >= 1 && !isPointClaimed)
        if (RedPacketData* data = RedPacketData::Instance.Get()) data->ClaimDuePoint();
    // Raised once the reply's values are in place, so a listener such as ProfitMainView reads them
    // together.
    ViewRefresh.Raise();
    return true;
}

bool ProfitDataMgr::AnalysisRank(const ReplyMap& reply, int type) {
    bool whole = false, rows = false;
    ReplyMap::Handle("ProfitDataMgr ranking", reply, [&](const ReplyMap& r) {
        if (r.Has("myRanking")) myRankingDic[type] = myRanking = r.Int("myRanking");
        if (r.Has("myScore")) myScoreDic[type] = myScore = r.Int("myScore");
        if (!r.Has("rankingList")) {
            // Without rows the reply is still whole: the place and score are taken and the earlier
            // rows stay.
            whole = true;
            return;
        }
        rows = true;
        rankList.clear();
        // rankList fills during the reading, while these rows replace rankListDic[type] after the
        // last entry. A repeated place leaves rankList with the rows before it.
        std::vector<RankItem> made;
        const engine::Json& list = r.List("rankingList");
        if (list.is_array()) {
            for (const auto& entry : list) {
                ReplyMap e(entry);
                if (!e.Has("ranking")) continue;
                RankItem item(e);
                for (const RankItem& seen : made) {
                    if (seen.ranking != item.ranking) continue;
                    engine::Log::Error("ProfitDataMgr: ranking place " + std::to_string(item.ranking) +
                                       " is listed twice; the rest is skipped");
                    return;
                }
                made.push_back(item);
                rankList.push_back(item);
            }
        }
        rankListDic[type] = std::move(made);
        whole = true;
    });
    if (!whole) return false;
    if (rows) ScratchCardData::SetScratchRankItem(type, rankListDic[type]);
    return true;
}

// The pointer leads into rankList, so the next ranking reply with rows makes it invalid.
const RankItem* ProfitDataMgr::GetRankItem(int ranking) const {
    for (const RankItem& item : rankList)
        if (item.ranking == ranking) return &item;
    return nullptr;
}

RankItem ProfitDataMgr::GetMyRank() const {
    RankItem mine;
    mine.ranking = myRanking == 0 ? 999 : myRanking;
    mine.score = myScore;
    mine.headImgUrl = WechatManager::GetHeadImgUrl();
    mine.nickname = CommutilMethod::GetMyName();
    mine.lv = 100;
    return mine;
}

int ProfitDataMgr::GetMyScore(int type) const {
    auto it = myScoreDic.find(type);
    return it == myScoreDic.end() ? 0 : it->second;
}

// Counts of 6, 6, 6, 6, 5 fail, and so does a sixth kind held fewer than six times.
bool ProfitDataMgr::IsCountEnough() const {
    if (static_cast<int>(pieceList.size()) < kMergeKinds) return false;
    for (const auto& [type, count] : pieceList)
        if (count < kMergeCount) return false;
    return true;
}
