#pragma once
// The WeChat account manager (a scene component kept across scenes). Its account state is
// static: the red-packet screens read the bound account from here.
#include <string>

#include "engine/Behaviour.h"

class WechatManager : public engine::Behaviour {
public:
    static inline std::string userName;
    static inline std::string headimgurl;
    static inline std::string openid;
    static inline std::string unionid;
    // The share page address; the reward-server login reply sets it.
    static inline std::string openPublicUrlString;

    // Stores the account's union id, name, head image address and open id.
    static void SetUserInfo(const std::string& uid, const std::string& name, const std::string& headurl,
                            const std::string& openId);
};
