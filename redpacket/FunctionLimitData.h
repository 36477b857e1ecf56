#pragma once
// The reward server's limits for the reward features, with defaults until its replies fill
// them.
#include <map>
#include <memory>
#include <string>
#include <string_view>

class FunctionLimitData {
public:
    // Daily watch limit per ad source; null until the ad-rules reply has arrived.
    // Reward views show their normal close button when a draw from [0, 1] is at most this.
    static inline float normalCloseRate = 1;
    static std::unique_ptr<std::map<std::string, int, std::less<>>> adpWatchCountLimitDic;

    static void SetAdWatchCountLimit(const std::map<std::string, int, std::less<>>& limits);
    // The limit of the source; 100000 when the map does not exist yet or lacks the source.
    static int GetPerAdWatchTimes(std::string_view adKey);
};
