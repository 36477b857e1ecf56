#pragma once
// Helpers of the red-packet screens: forwards into the reward-server client, the duration
// text and the draw between a reward view's two close buttons.
#include <functional>
#include <map>
#include <string>

#include "core/CommonHelper.h"
#include "core/model/SignInfo.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class CommutilMethod : public CommonHelper {
public:
    // The red-packet feature is open: a client exists, not switched off by the server, login
    // not banned, no maintenance.
    static bool GetRedPacketEntry();
    // The balance in points; 0 without a client.
    static int GetAP();
    static std::string GetInviteCode();
    static bool CheckAPIsEnough(int index);
    static bool IsRedpacketDataContainKey(int type);
    static bool CheckExchangeCondition();
    // The bound WeChat name in the Chinese mode; "" overseas.
    static std::string GetMyName();
    // The timed sign-in slots; empty without a client.
    static const std::map<int, SignInfo>& GetAllSignData();
    static void SendSignDataRequest(bool bIsUpdate);
    static void ShowRewardedAd(std::function<void()> rewardFinishCall, const std::string& eventKey);
    static void SetPlayerIcon(engine::Image*) {}
    static void MethodInvoke(const std::function<void()>& action) {
        if (action) action();
    }
    static std::string ParseTimeSeconds(int t, int type = 0) { return CommonHelper::ParseTimeSeconds(t, type); }

    // A reward view shows its first close button when a draw in [0, 1] (both ends in) is at
    // most FunctionLimitData::normalCloseRate, its second otherwise.
    static bool IsFirstCloseButton(float draw);
    // Draws once and shows exactly one of the two buttons (either may be missing); true when
    // the first shows.
    static bool ShowCloseButton(engine::GameObject* closeBtn1, engine::GameObject* closeBtn2);
};
