#include "monetization/WechatManager.h"

void WechatManager::SetUserInfo(const std::string& uid, const std::string& name, const std::string& headurl,
                                const std::string& openId) {
    unionid = uid;
    userName = name;
    headimgurl = headurl;
    openid = openId;
}
