#pragma once
// One ranking row of the profit and scratch-card rankings, and the kinds of ranking.
#include <string>

#include "core/ReplyMap.h"

enum RankingType : int {
    RANKINGTYPE_POINT = 1,
    RANKINGTYPE_SCRATCH_YESTODAY = 2,
    RANKINGTYPE_SCRATCH_TODAY = 3,
    RANKINGTYPE_CUSTOM = 100,
};

// The withdrawal amounts of the profit cash: 20, 30, 50 and 100.
enum RedeemBonusType : int {
    REDEEMBONUSTYPE_AMOUNT20 = 1,
    REDEEMBONUSTYPE_AMOUNT30 = 2,
    REDEEMBONUSTYPE_AMOUNT50 = 3,
    REDEEMBONUSTYPE_AMOUNT100 = 4,
};

struct RankItem {
    int playerid = 0;
    int score = 0;
    int ranking = 0;
    std::string nickname;
    std::string headImgUrl;
    // The player's own row shows 100.
    int lv = 30;

    RankItem() = default;
    // Each field only when the row holds its key.
    explicit RankItem(const ReplyMap& row) {
        if (row.Has("playerId")) playerid = row.Int("playerId");
        if (row.Has("score")) score = row.Int("score");
        if (row.Has("ranking")) ranking = row.Int("ranking");
        if (row.Has("nickname")) nickname = row.Text("nickname");
        if (row.Has("headImgUrl")) headImgUrl = row.Text("headImgUrl");
    }
};
