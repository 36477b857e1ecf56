#pragma once
// Plain-store key names of the attribution tracking and one cash view.
class GameSaveKey {
public:
    static constexpr const char* _PLAYER_INSTALL_TIME_NEW = "_PLAYER_INSTALL_TIME_NEW";
    static constexpr const char* _WATCH_AD_COUNT = "_WATCH_AD_COUNT";
    static constexpr const char* _DAY2 = "_DAY2";
    static constexpr const char* _DAY_2_VIDEO = "_DAY_2_VIDEO";
    static constexpr const char* _MONEY_REWARD_AD_COUNT = "_MONEY_REWARD_AD_COUNT";
};
