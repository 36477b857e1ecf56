#pragma once
// The app's network-reachability check; it reports a verified connection unless a test
// says otherwise.
#include "core/MonoSingleton.h"

class IRVManager : public MonoSingleton<IRVManager> {
public:
    enum NetStatus { Offline = 0, VerificationPending = 1, Error = 2, Mismatch = 3, NetworkVerified = 4 };

    static inline int status = NetworkVerified;
    int CurrentNetStatus() const { return status; }
    void CheckCurrentNetStatus() {}
};
