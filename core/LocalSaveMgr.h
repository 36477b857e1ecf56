#pragma once
// The reward layer's first-login flag, plain-store int "IS_FIRST_LOGIN": 0 or missing no
// first-login reward, 1 the reward is pending, 2 it was shown.
class LocalSaveMgr {
public:
    static constexpr const char* IsFirstLoginKey = "IS_FIRST_LOGIN";

    // The login reply has arrived (or the red-packet launcher has its data back).
    static bool isDataBack;

    static void UpdateFirstLogin(bool isFirstLogin);
    static bool IsFirstLogin();
    static void FinishFirstLogin();
};
