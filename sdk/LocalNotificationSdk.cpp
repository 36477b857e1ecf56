/*
 * Keeps the notification plugin in use behind one function-local pointer, and carries the Java
 * plugin's two operations over to static methods of the Java class it was built with. A
 * JavaException ends as a log warning, so callers get no sign that a call failed.
 */
#include "sdk/LocalNotificationSdk.h"

#include "engine/Log.h"
#include "sdk/JavaBridge.h"

namespace sdk {

namespace {
std::shared_ptr<LocalNotificationSdk>& Installed() {
    static std::shared_ptr<LocalNotificationSdk> sdk = std::make_shared<NullLocalNotificationSdk>();
    return sdk;
}
}  // namespace

LocalNotificationSdk& LocalNotificationSdk::Current() { return *Installed(); }

void LocalNotificationSdk::Install(std::shared_ptr<LocalNotificationSdk> sdk) {
    // Null is turned into the null plugin because Current() dereferences the pointer without a
    // check.
    Installed() = sdk ? std::move(sdk) : std::make_shared<NullLocalNotificationSdk>();
}

bool JavaLocalNotificationSdk::IsReady() const { return !pluginClass_.empty() && JavaBridge::Current().IsReady(); }

void JavaLocalNotificationSdk::SetRepeatingNotification(const RepeatingNotification& n) {
    try {
        JavaValue bigIcon = n.bigIcon ? JavaValue(*n.bigIcon) : JavaValue();
        // The arguments are positional, so their order must match the Java method's. The closing
        // empty value fills the actions slot; n.actions is not read.
        JavaBridge::Current().CallStatic(pluginClass_, "SetRepeatingNotification", n.id, n.delayMs, n.title, n.message,
                                         n.ticker, n.repeatMs, n.sound, n.soundName, n.vibrate, n.lights, bigIcon,
                                         n.smallIcon, n.bgColor, n.bundle, n.channel, JavaValue());
    } catch (const JavaException& e) {
        engine::Log::Warning(std::string("LocalNotificationSdk: ") + e.what());
    }
}

void JavaLocalNotificationSdk::ClearShowingNotifications() {
    try {
        JavaBridge::Current().CallStatic(pluginClass_, "ClearShowingNotifications");
    } catch (const JavaException& e) {
        engine::Log::Warning(std::string("LocalNotificationSdk: ") + e.what());
    }
}

}  // namespace sdk
