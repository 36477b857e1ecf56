#pragma once
// Network-time sync with the public daytime servers on a background thread; the result
// reaches the main thread through the main-thread queue.
class InternetSyn {
public:
    // Starts the sync.
    void synTimeLegal();
};
