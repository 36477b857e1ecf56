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
    // Cooldown of the red-packet sign-in; -1 until the ad rules set it.
    static inline int RedpackSignCooling = -1;
    static inline int AutoSynthesisCooling = 0;
    static inline int AutoSynthesisMax = 0;
    static inline int SpeedUpCooling = 0;
    static inline int SpeedUpMaxTime = 0;
    static inline int IllustrationCooling = 0;
    // The red-packet dial's daily cap of spins; 0 or less is no cap.
    static inline int RedpackDialMaxTimes = -1;
    // Seconds between level-up packet offers, from the level-prize replies.
    static inline int MinLevelUpRedTime = 60;
    static inline int MaxLevelUpRedTime = 60;

    // Says the value at error level: the cooldown shows in the log of every device.
    static void SetRedpackSignCooling(int seconds);
    static int GetRedpackSignCooling() { return RedpackSignCooling; }
    static void SetAutoSynthesisCooling(int v) { AutoSynthesisCooling = v; }
    static int GetAutoSynthesisCooling() { return AutoSynthesisCooling; }
    static void SetAutoSynthesisMax(int v) { AutoSynthesisMax = v; }
    static int GetAutoSynthesisMax() { return AutoSynthesisMax; }
    static void SetSpeedUpCooling(int v) { SpeedUpCooling = v; }
    static int GetSpeedUpCooling() { return SpeedUpCooling; }
    static void SetSpeedUpMaxTime(int v) { SpeedUpMaxTime = v; }
    static int GetSpeedUpMaxTime() { return SpeedUpMaxTime; }
    static void SetIllustrationCooling(int v) { IllustrationCooling = v; }
    static int GetIllustrationCooling() { return IllustrationCooling; }
    static void SetRedpackDialMaxTimes(int v) { RedpackDialMaxTimes = v; }
    static int GetRedpackDialMaxTimes() { return RedpackDialMaxTimes; }
    static void SetMinLevelUpRedTime(int v) { MinLevelUpRedTime = v; }
    static int GetMinLevelUpRedTime() { return MinLevelUpRedTime; }
    static void SetMaxLevelUpRedTime(int v) { MaxLevelUpRedTime = v; }
    static int GetMaxLevelUpRedTime() { return MaxLevelUpRedTime; }
    // A whole number of seconds from the minimum up to but not including the maximum; the
    // minimum when the maximum is not above it.
    static int GetLevelUpRedInterval();

    static void SetAdWatchCountLimit(const std::map<std::string, int, std::less<>>& limits);
    // The limit of the source; 100000 when the map does not exist yet or lacks the source.
    static int GetPerAdWatchTimes(std::string_view adKey);
};
