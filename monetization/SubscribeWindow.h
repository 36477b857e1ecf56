#pragma once
// The VIP subscription window.
class SubscribeWindow {
public:
    // Refreshes the open window's button; nothing when no window is open.
    static void UpdateButtonState();
    // Runs the open window's day check; nothing when no window is open.
    static void SynTimeLegal();
};
