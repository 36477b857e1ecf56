#pragma once
// The local-notification facade. No notification is scheduled in this build, so clearing
// them has nothing to do.
class LocalPush {
public:
    static void Init() {}
    static void DeleteAllNotifications() {}
};

// Whether the device lets the app post notifications.
class IOSLocalPushManager {
public:
    static inline bool isDevicePushEnabled = true;
};
