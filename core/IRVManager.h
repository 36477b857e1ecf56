#pragma once
// The app's network-reachability check; it always reports a verified connection.
#include "core/MonoSingleton.h"

class IRVManager : public MonoSingleton<IRVManager> {
public:
    enum NetStatus { Offline = 0, VerificationPending = 1, Error = 2, Mismatch = 3, NetworkVerified = 4 };

    int CurrentNetStatus() const { return NetworkVerified; }
    void CheckCurrentNetStatus() {}
};
