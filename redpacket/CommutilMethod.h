#pragma once
// Helpers of the red-packet screens, over the shared time and text helpers.
#include <functional>
#include <string>

#include "core/CommonHelper.h"

class CommutilMethod : public CommonHelper {
public:
    // The red-packet feature is open: a client exists, not switched off by the server, login
    // not banned, no maintenance.
    static bool GetRedPacketEntry();
    static void MethodInvoke(const std::function<void()>& action) {
        if (action) action();
    }
    static std::string ParseTimeSeconds(int t, int type = 0) { return CommonHelper::ParseTimeSeconds(t, type); }
};
