#include "activities/ScratchCardData.h"

#include "core/LocalizeUtil.h"
#include "engine/Engine.h"

engine::Json ScratchCardData::FilterStratch(const engine::Json& list) {
    hourseList.clear();
    engine::Json others = engine::Json::array();
    if (!list.is_array()) return others;
    for (const engine::Json& notice : list) {
        auto title = notice.is_object() ? notice.find("title") : notice.end();
        if (notice.is_object() && title != notice.end() && title->is_string() &&
            title->get<std::string>() == MATCH_HORSE) {
            auto content = notice.find("content");
            hourseList.push_back(content != notice.end() && content->is_string() ? content->get<std::string>() : "");
        } else {
            others.push_back(notice);
        }
    }
    return others;
}

std::map<int, std::vector<ScratchCardData::ScratchRankItem>>& ScratchCardData::RankRows() {
    static std::map<int, std::vector<ScratchRankItem>> rows;
    // A new run starts without rows.
    static const int hook = engine::Engine::AddResetHook([] { rows.clear(); });
    (void)hook;
    return rows;
}

void ScratchCardData::SetScratchRankItem(int type, const std::vector<RankItem>& rows) {
    std::vector<ScratchRankItem> made;
    made.reserve(rows.size());
    for (const RankItem& row : rows)
        made.push_back({row.ranking, row.nickname, row.headImgUrl, GetRewardString(row.ranking), row.score});
    RankRows()[type] = std::move(made);
}

const std::vector<ScratchCardData::ScratchRankItem>* ScratchCardData::GetScratchRankData(int type) {
    auto& rows = RankRows();
    auto it = rows.find(type);
    return it == rows.end() ? nullptr : &it->second;
}

std::string ScratchCardData::GetRewardString(int rankIndex) {
    if (rankIndex == 1) return "￥100";
    if (rankIndex > 10) return LocalizeUtil::GetText("rankNoReward");
    return "￥10";
}
