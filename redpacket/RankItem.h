#pragma once
// One ranking row of the profit and scratch-card rankings.
#include <string>

#include "core/ReplyMap.h"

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
