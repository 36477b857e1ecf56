#pragma once
// The social-network login manager.
#include <string>

#include "core/MonoSingleton.h"

class FacebookManager : public MonoSingleton<FacebookManager> {
public:
    // The social-login access token; empty while nobody is logged in.
    static inline std::string fbAccessToken;
    // Nobody logs in to the social network in this build.
    bool IsLogin = false;
    void Login(int /*accessedBy*/) {}
    void Logout() {}
};
