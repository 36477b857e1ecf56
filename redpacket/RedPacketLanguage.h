#pragma once
// Money as the red-packet screens write it: points / 10000 through the invariant formatter.
#include <string>

class RedPacketLanguage {
public:
    static constexpr const char* BindTipKey = "Text_bind_tip";
    static constexpr const char* BindContentKey = "Text_bind_content";
    static constexpr int PointsPerUnit = 10000;

    // The money of points as default float text: 12345 gives "1.2345".
    static std::string GetMoneyText(int points);
    // The short form of the lottery and quiz screens: up to 9999 the plain number, else the
    // money "{0:#.##}" followed by the unit text "wheel_quize_16".
    static std::string GetMoneToTenThousand(int money);
};
