/*
 * Holds the native-ad SDK in use and its one listener under a shared mutex, and carries load
 * results to that listener through the main-thread queue. The listener is kept apart from the SDK,
 * so it survives an Install.
 */
#include "sdk/NativeAdSdk.h"

#include <mutex>

#include "engine/platform/MainThread.h"

namespace sdk {
namespace {

struct NativeAdState {
    std::mutex mutex;
    std::shared_ptr<NativeAdSdk> current = std::make_shared<NullNativeAdSdk>();
    NativeAdSdk::Listener listener;
};

NativeAdState& NativeAds() {
    static NativeAdState state;
    return state;
}

// Returns a copy so that handlers run after the lock is released; a handler may then call
// SetListener or Install without deadlocking on this non-recursive mutex.
NativeAdSdk::Listener CurrentListener() {
    auto& s = NativeAds();
    std::lock_guard lock(s.mutex);
    return s.listener;
}

}  // namespace

NativeAdSdk& NativeAdSdk::Current() {
    auto& s = NativeAds();
    std::lock_guard lock(s.mutex);
    return *s.current;
}

void NativeAdSdk::Install(std::shared_ptr<NativeAdSdk> sdk) {
    auto& s = NativeAds();
    std::lock_guard lock(s.mutex);
    s.current = sdk ? std::move(sdk) : std::make_shared<NullNativeAdSdk>();
}

void NativeAdSdk::SetListener(Listener listener) {
    auto& s = NativeAds();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void NativeAdSdk::RaiseLoaded(std::shared_ptr<const NativeAd> ad) {
    // The listener is looked up when the task runs, so one set after the post still gets the
    // event.
    engine::MainThread::Post([ad] {
        if (auto handler = CurrentListener().loaded) handler(ad);
    });
}

void NativeAdSdk::RaiseFailed(std::string error) {
    engine::MainThread::Post([error] {
        if (auto handler = CurrentListener().failed) handler(error);
    });
}

void FakeNativeAdSdk::LoadAd(const std::string& unitId) {
    loads_.push_back(unitId);
    if (ad)
        RaiseLoaded(std::make_shared<const NativeAd>(*ad));
    else
        RaiseFailed("no fill");
}

}  // namespace sdk
