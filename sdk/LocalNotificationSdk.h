#pragma once
// The local-notification plugin: schedules repeating notifications and clears the ones on
// display. The null plugin (installed by default) is never ready and does nothing, as on a
// platform without it; FakeLocalNotificationSdk records what was scheduled for tests and the
// desktop demo.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// One notification button (the game schedules none).
struct NotificationAction {
    std::string Identifier, Title, Icon;
    bool Foreground = true;
    std::string GameObjectName, HandlerMethod;
};

// The values of the plugin's "SetRepeatingNotification", in its order.
struct RepeatingNotification {
    int id = 0;
    int64_t delayMs = 0;
    std::string title;
    std::string message;
    std::string ticker;
    int64_t repeatMs = 0;
    int sound = 0;
    std::string soundName;
    int vibrate = 0;
    int lights = 0;
    std::optional<std::string> bigIcon;
    std::string smallIcon;
    int bgColor = 0;
    std::string bundle;
    std::string channel;
    std::vector<NotificationAction> actions;
};

class LocalNotificationSdk {
public:
    virtual ~LocalNotificationSdk() = default;
    virtual bool IsReady() const = 0;
    // Replaces a notification of the same id.
    virtual void SetRepeatingNotification(const RepeatingNotification& n) = 0;
    virtual void ClearShowingNotifications() = 0;

    static LocalNotificationSdk& Current();
    // Null puts the null plugin back.
    static void Install(std::shared_ptr<LocalNotificationSdk> sdk);
};

class NullLocalNotificationSdk : public LocalNotificationSdk {
public:
    bool IsReady() const override { return false; }
    void SetRepeatingNotification(const RepeatingNotification&) override {}
    void ClearShowingNotifications() override {}
};

// The plugin on the Java side: its class's static "SetRepeatingNotification" with the sixteen
// values and "ClearShowingNotifications". Ready while the bridge is; a failed Java call is
// logged and changes nothing. Notifications with buttons are not scheduled through it (the
// game schedules none): their actions are passed as null.
class JavaLocalNotificationSdk : public LocalNotificationSdk {
public:
    explicit JavaLocalNotificationSdk(std::string pluginClass) : pluginClass_(std::move(pluginClass)) {}
    bool IsReady() const override;
    void SetRepeatingNotification(const RepeatingNotification& n) override;
    void ClearShowingNotifications() override;

private:
    std::string pluginClass_;
};

class FakeLocalNotificationSdk : public LocalNotificationSdk {
public:
    bool IsReady() const override { return true; }
    void SetRepeatingNotification(const RepeatingNotification& n) override {
        scheduled[n.id] = n;
        calls.push_back(n);
    }
    void ClearShowingNotifications() override { ++clears; }

    std::map<int, RepeatingNotification> scheduled;  // what stands, by id
    std::vector<RepeatingNotification> calls;         // every call, in order
    int clears = 0;
};

}  // namespace sdk
