/*
 * Stores the game's notification switch and runs the component that turns app pauses into
 * reminders. The device's permission answer arrives later through AuthorizationBack, which sets
 * the static flag that OnApplicationPause reads, so a pause before an answer schedules nothing.
 * CreatePushMessage then pairs each slot with a text and gets its delay from DelaySeconds.
 */
#include "monetization/LocalPush.h"

#include <cstdlib>

#include "core/DeviceID.h"
#include "core/LocalizeUtil.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/JavaBridge.h"
#include "sdk/LocalNotificationSdk.h"

bool LocalPush::IsLocalPushEnabled() { return engine::PlayerPrefs::GetInt(LOCAL_PUSH_ENABLED, 0) == 1; }

void LocalPush::SwitchOnLocalPush(bool flag) {
    engine::PlayerPrefs::SetInt(LOCAL_PUSH_ENABLED, flag ? 1 : 0);
    engine::PlayerPrefs::Save();
}

IOSLocalPushManager* IOSLocalPushManager::Create() {
    if (IOSLocalPushManager* m = mInstance.Get()) return m;
    engine::GameObject* host = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(host);
    return host->AddComponent<IOSLocalPushManager>();
}

namespace {
// Without a Java runtime there is nobody to ask (and the answer would never come).
void AskPermission() {
    if (sdk::JavaBridge::Current().IsReady()) DeviceID::UpdatePushEnabled();
}
}  // namespace

void IOSLocalPushManager::Awake() {
    // The first live manager keeps the reference; a second one does not replace it.
    if (!mInstance.Get()) mInstance = this;
    AskPermission();
    CleanNotification();
}

void IOSLocalPushManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (isDevicePushEnabled && LocalPush::IsLocalPushEnabled()) CreatePushMessage();
        return;
    }
    CleanNotification();
    AskPermission();
}

void IOSLocalPushManager::AuthorizationBack(const std::string& value) {
    isDevicePushEnabled = value == "1";
    // Later answers change only the device flag, leaving the player's own choice alone. The marker
    // is set before SwitchOnLocalPush because that call saves the preferences, marker included.
    if (engine::PlayerPrefs::GetInt(FirstInstallKey, 0) == 0) {
        engine::PlayerPrefs::SetInt(FirstInstallKey, 1);
        LocalPush::SwitchOnLocalPush(isDevicePushEnabled);
    }
}

// The slot needs two-digit hours and minutes after its leading spaces; blank text makes substr
// throw. At 10:00 (36000), the 13:00 slot gives 46800 - 36000 = 10800, and the 09:00 slot, already
// past, gives 32400 + 86400 - 36000 = 82800.
int IOSLocalPushManager::DelaySeconds(const std::string& slot, int now) {
    // " 09:00:00": hours and minutes count.
    const std::string t = slot.substr(slot.find_first_not_of(' '));
    const int target = std::atoi(t.substr(0, 2).c_str()) * 3600 + std::atoi(t.substr(3, 2).c_str()) * 60;
    return now < target ? target - now : target + 86400 - now;
}

// Packs red, green and blue into one number and ignores alpha: 255, 68, 68 gives 16711680 + 17408
// + 68 = 16729156.
int IOSLocalPushManager::ToInt(int r, int g, int b, int /*a*/) { return r * 65536 + g * 256 + b; }

void IOSLocalPushManager::CreatePushMessage() {
    sdk::LocalNotificationSdk& plugin = sdk::LocalNotificationSdk::Current();
    if (!plugin.IsReady()) return;
    std::vector<int> left{1, 2, 3, 4, 5}, order;
    while (!left.empty()) {
        // Drawing without replacement keeps two slots from sharing a text. If the first draw is
        // index 2, text 3 is taken and 1, 2, 4, 5 remain. Four of the five are used.
        const int i = engine::Random::Range(0, static_cast<int>(left.size()));
        order.push_back(left[i]);
        left.erase(left.begin() + i);
    }
    const engine::DateTime now = engine::DateTime::Now();
    const int nowSeconds = now.Hour() * 3600 + now.Minute() * 60 + now.Second();
    for (int k = 1; k <= 4; ++k) {
        // The text is looked up now, so the notification keeps the language in use when it was
        // scheduled.
        const std::string text = LocalizeUtil::GetText("push_tip" + std::to_string(order[k - 1]));
        sdk::RepeatingNotification n;
        n.id = k;
        n.delayMs = static_cast<int64_t>(DelaySeconds(Slots[k - 1], nowSeconds)) * 1000;
        n.title = text;
        n.message = text;
        n.ticker = text;
        // One day in milliseconds.
        n.repeatMs = 86400000;
        n.sound = 1;
        n.soundName = "boing";
        n.vibrate = 1;
        n.lights = 1;
        n.smallIcon = "notify_icon_small";
        n.bgColor = ToInt(255, 68, 68, 255);
        n.bundle = engine::Device::AppId();
        n.channel = "default";
        plugin.SetRepeatingNotification(n);
    }
}

void IOSLocalPushManager::CleanNotification() { sdk::LocalNotificationSdk::Current().ClearShowingNotifications(); }
