#pragma once
// Local notifications. LocalPush is the empty facade the UI manager calls; it also keeps the
// game's own notification switch (the settings popup's check box), off until set. IOSLocalPushManager
// (the Android manager despite its name) schedules the four daily reminders (09:00, 13:00,
// 19:00, 22:00 local time, repeating daily, texts "push_tip1".."push_tip5" in a random order)
// through the notification plugin when the app pauses, if the device and the game's setting
// allow it; on resume it clears the notifications on display and asks for the permission
// again. Main thread only.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class LocalPush {
public:
    static constexpr const char* LOCAL_PUSH_ENABLED = "LOCAL_PUSH_ENABLED";
    static bool IsLocalPushEnabled();
    // Stores the switch and saves the preferences at once.
    static void SwitchOnLocalPush(bool flag);

    static inline bool isInit = false;
    static inline std::vector<int> ID;
    static void Init() {}
    static void Init_Notification() {}
    static void SetNotification(int, const std::string&, const std::string&, const std::string&, int) {}
    static void DeleteNotification(int) {}
    static void DeleteAllNotifications() {}
    static void DeleteAllNotification() {}
    static void CheckLocalPushOpend() {}
};

class IOSLocalPushManager : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "IOSLocalPushManager";
    static constexpr const char* FirstInstallKey = "IS_FIRST_INSTALL";
    static constexpr const char* Slots[4] = {" 09:00:00", " 13:00:00", " 19:00:00", " 22:00:00"};

    // The device allows notifications for the app (its answer arrives by message).
    static inline bool isDevicePushEnabled = false;
    static inline engine::Ref<IOSLocalPushManager> mInstance;

    // The manager on its persistent object, made on first use.
    static IOSLocalPushManager* Create();

    // The device's permission answer: "1" allows. The first answer also sets the game's switch.
    static void AuthorizationBack(const std::string& value);
    void CreatePushMessage();
    void CleanNotification();
    // Seconds from `nowSecondsOfDay` to the next hh:mm of the slot text (a full day when equal).
    static int DelaySeconds(const std::string& slot, int nowSecondsOfDay);
    static int ToInt(int r, int g, int b, int a);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
};
