#include "sdk/LocalNotificationSdk.h"

namespace sdk {

namespace {
std::shared_ptr<LocalNotificationSdk>& Installed() {
    static std::shared_ptr<LocalNotificationSdk> sdk = std::make_shared<NullLocalNotificationSdk>();
    return sdk;
}
}  // namespace

LocalNotificationSdk& LocalNotificationSdk::Current() { return *Installed(); }

void LocalNotificationSdk::Install(std::shared_ptr<LocalNotificationSdk> sdk) {
    Installed() = sdk ? std::move(sdk) : std::make_shared<NullLocalNotificationSdk>();
}

}  // namespace sdk
