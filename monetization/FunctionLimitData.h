#pragma once
// The reward server's limits for the reward features, with defaults until its replies fill
// them: the ad rules' reply sets most of them, the level-prize replies the level-up times.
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

    // The red-packet rain's score rate; -1 until the ad rules set it.
    static inline int autoRainScoreRate = -1;
    static inline int redpackSignCooling = 0;
    static inline int AutoSynthesisCooling = 0;
    static inline int AutoSynthesisMax = 0;
    static inline int SpeedUpCooling = 0;
    static inline int SpeedUpMaxTime = 0;
    static inline int IllustrationCooling = 0;
    static void SetRedpackSignCooling(int seconds) { redpackSignCooling = seconds; }
    // Seconds between level-up packet offers, from the level-prize replies.
    static inline int MinLevelUpRedTime = 60;
    static inline int MaxLevelUpRedTime = 60;

    static void SetAdWatchCountLimit(const std::map<std::string, int, std::less<>>& limits);
    // The limit of the source; 100000 when the map does not exist yet or lacks the source.
    static int GetPerAdWatchTimes(std::string_view adKey);
};
