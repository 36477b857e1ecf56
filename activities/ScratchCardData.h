#pragma once
// The scratch-card store. Here: the marquee texts it cuts out of the reward server's notice
// list, whether the scratch cards are open (the lobby's button follows it), and the ranking
// rows per ranking kind, rebuilt from every ranking reply.
#include <map>
#include <string>
#include <vector>

#include "core/model/RankItem.h"

#include "engine/Event.h"
#include "engine/platform/Json.h"

class ScratchCardData {
public:
    // The notice title that marks a scratch-card marquee text.
    static constexpr const char* MATCH_HORSE = "获得刮卡";

    static inline std::vector<std::string> hourseList;
    // The scratch-card activity is open; ScratchRefresh is raised when the store changes.
    static inline bool scratchEnabled = false;
    static inline engine::Event<> ScratchRefresh;

    // Empties hourseList, moves the "content" of every notice titled MATCH_HORSE into it and
    // returns the other notices in their order.
    static engine::Json FilterStratch(const engine::Json& list);

    // One row of a scratch-card ranking.
    struct ScratchRankItem {
        int rankIndex = 0;
        std::string rankName;
        std::string headUrl;
        std::string money;
        int firecracker = 0;
    };
    // Rebuilds the rows of one ranking kind from the profit store's rows of that kind, in the
    // reply's order (the store hands them in: it sits above this layer).
    static void SetScratchRankItem(int type, const std::vector<RankItem>& rows);
    // The rows of that kind, or null when none were built.
    static const std::vector<ScratchRankItem>* GetScratchRankData(int type);
    // "￥100" for the first place, "￥10" up to the tenth, the no-reward text below that.
    static std::string GetRewardString(int rankIndex);

private:
    static std::map<int, std::vector<ScratchRankItem>>& RankRows();
};
