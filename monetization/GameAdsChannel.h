#pragma once
// The native ad sources as the reward server's native order names them.
class GameAdsChannel {
public:
    static constexpr const char* Facebook = "Facebook";
    static constexpr const char* Admob = "Admob";
};
